// What the canvas does where its rules leave the edges open: ray hits exactly on the right or
// top edge (texture coordinate 1) in every paint and fill path, a canvas of size zero, and
// brushes larger than the canvas. Run under the sanitizers, these also prove that nothing
// reads or writes outside a buffer.
#include "paint/EatingPaint.h"

#include <gtest/gtest.h>

#include <string>

#include "CanvasFixture.h"
#include "PaintRig.h"
#include "engine/base/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"

namespace paint::testing {
namespace {

using engine::TexturePtr;
using engine::Vec2;

TexturePtr Solid(int w, int h, Color32 c) {
    TexturePtr t = engine::Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
    t->Apply();
    return t;
}

// Replaces the quad by a screen-covering mesh whose every texture coordinate is `uv`, so that
// every ray hits the canvas at exactly that coordinate.
void EveryHitAt(PaintRig& rig, Vec2 uv) {
    rig.paint->createCanvasMesh = false;
    auto* filter = rig.canvasObject->AddComponent<engine::MeshFilter>();
    filter->mesh = engine::Mesh::Quad(8, 8);
    for (Vec2& t : filter->mesh->uv) t = uv;
    rig.canvasObject->AddComponent<engine::MeshCollider>();
}

struct Path {
    DrawMode1 mode;
    bool lockArea, threshold, maskOnly;
    std::string Name() const {
        return "mode " + std::to_string(static_cast<int>(mode)) + (lockArea ? " lock" : "") +
               (threshold ? " threshold" : "") + (maskOnly ? " mask" : "");
    }
};

std::vector<Path> EveryPath() {
    std::vector<Path> out;
    for (DrawMode1 mode : {DrawMode1::Default, DrawMode1::CustomBrush, DrawMode1::FloodFill,
                           DrawMode1::Pattern, static_cast<DrawMode1>(7)})
        for (bool lock : {false, true})
            for (bool threshold : {false, true})
                for (bool mask : {false, true}) out.push_back({mode, lock, threshold, mask});
    return out;
}

void SetUpPath(PaintRig& rig, const Path& path) {
    EatingPaint& p = *rig.paint;
    rig.material->SetShader("Unlit/Masked");
    p.useMaskImage = true;
    p.maskTex = Solid(94, 64, {255, 255, 255, 255});
    p.drawMode = path.mode;
    p.useLockArea = path.lockArea;
    p.useThreshold = path.threshold;
    p.useMaskLayerOnly = path.maskOnly;
    p.useAdditiveColors = false;
    p.customBrushes = {Solid(7, 5, {0, 0, 255, 255})};
    p.customPatterns = {Solid(4, 4, {0, 255, 0, 255})};
}

TEST(EatingPaintSafetyTest, HitsOnTheRightAndTopEdgesStayInsideTheBuffers) {
    struct Edge {
        const char* name;
        Vec2 uv;
        Pixel corner;  // the canvas pixel nearest to the hit
    };
    const Edge edges[] = {{"top right", {1, 1}, {93, 63}},
                          {"right", {1, 0.5f}, {93, 32}},
                          {"top", {0.5f, 1}, {47, 63}}};
    for (const Edge& edge : edges) {
        for (const Path& path : EveryPath()) {
            for (bool touch : {false, true}) {
                PaintRig rig;
                EveryHitAt(rig, edge.uv);
                SetUpPath(rig, path);
                rig.paint->enableMouse = !touch;
                rig.paint->enableTouch = touch;
                rig.Activate();
                rig.paint->ReadCurrentCustomBrush();
                rig.Frames(1);
                rig.paint->brushSize = 3;
                const int64_t f = rig.script.NextFrame();
                if (touch) {
                    rig.script.QueueTouch(f, 0, engine::TouchPhase::Began, {40, 30});
                    rig.script.QueueTouch(f + 1, 0, engine::TouchPhase::Moved, {41, 30});
                } else {
                    rig.script.QueueTap(f, {40, 30});
                }
                rig.Frames(3);

                const std::string name =
                    std::string(edge.name) + ", " + path.Name() + (touch ? ", touch" : ", pointer");
                const Vec2 point = touch ? rig.paint->pixelUVs[0] : rig.paint->pixelUV;
                EXPECT_EQ(point, (Vec2{edge.uv.x * 94, edge.uv.y * 64})) << name;
                Canvas now;
                now.width = 94, now.height = 64, now.bytes = rig.paint->pixels;
                const bool changed = !(now.Get(edge.corner.first, edge.corner.second) ==
                                       Color32{255, 255, 255, 255});
                // Unlocked brushes and fills reach the pixel next to the edge; a lock area
                // chosen on the edge holds the same white region, so it does too.
                const bool paints = path.mode != static_cast<DrawMode1>(7);
                EXPECT_EQ(changed, paints) << name;
            }
        }
    }
}

TEST(EatingPaintSafetyTest, CanvasOfSizeZeroDoesNothing) {
    PaintRig rig;
    // A mask that is asked for but missing leaves the first canvas without a size.
    rig.paint->useMaskImage = true;
    rig.paint->undoEnabled = true;
    rig.paint->useLockArea = true;
    rig.paint->enableTouch = true;
    rig.paint->customBrushes = {Solid(5, 5, {0, 0, 0, 255})};
    rig.paint->customPatterns = {Solid(2, 2, {0, 0, 0, 255})};
    engine::LogCapture log;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    EXPECT_EQ(p.texWidth, 0);
    EXPECT_EQ(p.texHeight, 0);
    EXPECT_TRUE(p.pixels.empty());
    ASSERT_TRUE(p.tex);
    EXPECT_EQ(p.tex->width(), 0);
    p.ReadCurrentCustomBrush();
    rig.Frames(1);
    p.brushSize = 3;
    for (DrawMode1 mode :
         {DrawMode1::Default, DrawMode1::CustomBrush, DrawMode1::FloodFill, DrawMode1::Pattern}) {
        p.drawMode = mode;
        rig.script.QueueTap(rig.script.NextFrame(), {40, 30});
        rig.script.QueueTouch(rig.script.NextFrame(), 2, engine::TouchPhase::Began, {10, 10});
        rig.Frames(3);
    }
    p.DrawCircle(0, 0);
    p.DrawPoint(0);
    p.DrawPoint(0, 0);
    p.DrawPatternCircle(0, 0);
    p.DrawLine({0, 0}, {10, 10});
    p.FloodFill(0, 0);
    p.FloodFillWithTreshold(0, 0);
    p.LockAreaFill(0, 0);
    p.ClearImage();
    p.DoUndo();
    p.ReassignFogImage();
    TexturePtr copy = p.GetCanvasAsTexture();
    EXPECT_EQ(copy->width(), 0);
    TexturePtr shot = p.GetScreenshot();
    EXPECT_EQ(shot->width(), 0);
    EXPECT_TRUE(p.pixels.empty());
    EXPECT_TRUE(p.lockMaskPixels.empty());
}

TEST(EatingPaintSafetyTest, BrushLargerThanTheCanvasIsClipped) {
    PaintRig rig;
    rig.paint->drawMode = DrawMode1::CustomBrush;
    rig.paint->useAdditiveColors = false;
    rig.paint->customBrushes = {Solid(200, 150, {0, 0, 255, 255})};
    rig.Activate();
    rig.paint->ReadCurrentCustomBrush();
    rig.Frames(1);
    for (Vec2 at : {Vec2{40.5f, 30.5f}, Vec2{1.5f, 1.5f}, Vec2{93.5f, 63.5f}}) {
        rig.paint->ClearImage();
        rig.script.QueueTap(rig.script.NextFrame(), at);
        rig.Frames(3);
        Canvas now;
        now.width = 94, now.height = 64, now.bytes = rig.paint->pixels;
        EXPECT_FALSE(now.WithColor({0, 0, 255, 255}).empty());
        EXPECT_EQ(rig.paint->pixels.size(), 94u * 64u * 4u);
    }
}

}  // namespace
}  // namespace paint::testing
