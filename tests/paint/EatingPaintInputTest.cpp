// The canvas component's pointer and touch painting: one bite per press, the offset, misses,
// fills at a press (the fill the threshold and mask-layer flags choose), fingers with their own
// strokes, lines joining far touch points and the lock area chosen at the start of a stroke.
#include "paint/EatingPaint.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CanvasFixture.h"
#include "PaintRig.h"
#include "paint/CircleBrush.h"
#include "ui/TweenScale.h"

namespace paint::testing {
namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr Color32 kRed{255, 0, 0, 255};

// A canvas of the rig's size with discs stamped where the component should have stamped them.
Canvas Expected(const EatingPaint& p, std::initializer_list<Pixel> centres) {
    Canvas c(p.texWidth, p.texHeight);
    const CircleBrush brush{p.brushSize, p.paintColor, p.useAdditiveColors, p.brushAlphaStrength,
                            false};
    for (auto [x, y] : centres) DrawCircle(c.View(), x, y, brush);
    return c;
}

Canvas Current(const EatingPaint& p) {
    Canvas c;
    c.width = p.texWidth;
    c.height = p.texHeight;
    c.bytes = p.pixels;
    return c;
}

// A started canvas with a small overwriting brush, ready for input from the next frame on.
void Ready(PaintRig& rig, int brushSize = 3) {
    rig.Activate();
    rig.Frames(1);  // the start hook sets the brush to twice the screen height
    rig.paint->brushSize = brushSize;
    rig.paint->useAdditiveColors = false;
}

TEST(EatingPaintInputTest, OnePressPaintsOneBite) {
    PaintRig rig;
    Ready(rig);
    EatingPaint& p = *rig.paint;
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueDown(f, {10.5f, 20.5f});
    rig.script.QueueMove(f + 1, {30.5f, 20.5f});  // held and moved: nothing more
    rig.script.QueueMove(f + 2, {70.5f, 50.5f});
    rig.script.QueueUp(f + 3, {70.5f, 50.5f});
    rig.Frames(2);
    EXPECT_FALSE(p.isPaintEnable);  // biting until the release
    rig.Frames(3);
    EXPECT_TRUE(p.isPaintEnable);
    EXPECT_EQ(p.pixels, Expected(p, {{10, 20}}).bytes);

    // The next press bites again; the first one is not joined to it.
    p.brushSize = 2;
    rig.script.QueueDown(rig.script.NextFrame(), {60.5f, 40.5f});
    rig.script.QueueUp(rig.script.NextFrame() + 1, {60.5f, 40.5f});
    rig.Frames(3);
    Canvas expected = Expected(p, {{60, 40}});
    DrawCircle(expected.View(), 10, 20, CircleBrush{3, kRed, false, 0.5f, false});
    EXPECT_EQ(p.pixels, expected.bytes);
}

TEST(EatingPaintInputTest, EachBitePlaysThePopupTweenBackwardsOnce) {
    PaintRig rig;
    engine::GameObject* hint = rig.engine.scene().CreateObject("Popup");
    auto* tween = hint->AddComponent<ui::TweenScale>();
    tween->from = {1, 1, 1};
    tween->to = {2, 2, 2};
    tween->delay = 5;
    tween->SetEnabled(false);
    rig.paint->popup = hint;
    Ready(rig);
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueDown(f, {10.5f, 20.5f});
    rig.Frames(1);
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(tween->direction(), -1);
    EXPECT_EQ(tween->delay, 0);

    tween->SetEnabled(false);
    rig.script.QueueMove(f + 1, {30.5f, 20.5f});  // still the same press
    rig.script.QueueUp(f + 2, {30.5f, 20.5f});
    rig.Frames(2);
    EXPECT_FALSE(tween->enabled());

    rig.script.QueueDown(rig.script.NextFrame(), {95.5f, 20.5f});  // a press that misses
    rig.Frames(1);
    EXPECT_FALSE(tween->enabled());
}

TEST(EatingPaintInputTest, EachBiteIsReportedOnce) {
    PaintRig rig;
    size_t bites = 0;
    rig.paint->onBite = [&] { ++bites; };
    Ready(rig);
    auto eats = [&] { return bites; };
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueDown(f, {10.5f, 20.5f});
    rig.script.QueueMove(f + 1, {30.5f, 20.5f});
    rig.script.QueueMove(f + 2, {50.5f, 20.5f});
    rig.script.QueueUp(f + 3, {50.5f, 20.5f});
    rig.Frames(5);
    EXPECT_EQ(eats(), 1u);
    rig.script.QueueTap(rig.script.NextFrame(), {95.5f, 20.5f});  // a miss: silent
    rig.Frames(3);
    EXPECT_EQ(eats(), 1u);
    rig.script.QueueTap(rig.script.NextFrame(), {40.5f, 20.5f});
    rig.Frames(3);
    EXPECT_EQ(eats(), 2u);
}

TEST(EatingPaintInputTest, TheOffsetMovesTheBite) {
    PaintRig rig;
    rig.paint->paintErazerOffset = {0, 10, 0};
    Ready(rig);
    rig.script.QueueTap(rig.script.NextFrame(), {10.5f, 20.5f});
    rig.Frames(3);
    EXPECT_EQ(rig.paint->pixels, Expected(*rig.paint, {{10, 30}}).bytes);
}

TEST(EatingPaintInputTest, APressOutsideTheCanvasPaintsNothingAndKeepsPaintingOn) {
    PaintRig rig;
    Ready(rig);
    EatingPaint& p = *rig.paint;
    const std::vector<uint8_t> white = p.pixels;
    // The quad ends at screen x 94 on a 96 pixel wide screen.
    rig.script.QueueDown(rig.script.NextFrame(), {95.5f, 20.5f});
    rig.Frames(1);
    EXPECT_EQ(p.pixels, white);
    EXPECT_TRUE(p.isPaintEnable);
    EXPECT_TRUE(p.wentOutside);
    // Sliding onto the canvas while held paints there: it is still the same press.
    rig.script.QueueMove(rig.script.NextFrame(), {40.5f, 20.5f});
    rig.Frames(1);
    EXPECT_EQ(p.pixels, Expected(p, {{40, 20}}).bytes);
    EXPECT_FALSE(p.wentOutside);
}

TEST(EatingPaintInputTest, FillModeFillsAtAPressUnlessThePointDidNotMove) {
    PaintRig rig;
    Ready(rig);
    EatingPaint& p = *rig.paint;
    p.drawMode = DrawMode1::FloodFill;
    rig.script.QueueTap(rig.script.NextFrame(), {20.5f, 20.5f});
    rig.Frames(3);
    EXPECT_EQ(Current(p).WithColor(kRed).size(), 94u * 64u);

    p.ClearImage();
    rig.script.QueueTap(rig.script.NextFrame(), {20.5f, 20.5f});  // the same point again
    rig.Frames(3);
    EXPECT_TRUE(Current(p).WithColor(kRed).empty());

    rig.script.QueueTap(rig.script.NextFrame(), {50.5f, 20.5f});
    rig.Frames(3);
    EXPECT_EQ(Current(p).WithColor(kRed).size(), 94u * 64u);
}

std::vector<uint8_t> TextureBytes(const EatingPaint& p) {
    const auto raw = std::as_const(*p.tex).GetRawTextureData();
    return {raw.begin(), raw.end()};
}

// The texture shows the canvas after each bite, told only the part a brush stamp painted (a
// fill may change any pixel, and the texture then takes all of it).
TEST(EatingPaintInputTest, TheTextureTakesOnlyThePartABiteOrStrokePainted) {
    PaintRig rig;
    Ready(rig);
    EatingPaint& p = *rig.paint;
    struct Step {
        std::string name;
        DrawMode1 mode;
        std::vector<Vec2> path;                 // tapped at the first point
        std::optional<engine::RectInt> within;  // none: the whole texture is handed over
    };
    const std::vector<Step> steps = {
        {"a bite", DrawMode1::Default, {{10.5f, 20.5f}}, engine::RectInt{7, 17, 7, 7}},
        {"a fill", DrawMode1::FloodFill, {{50.5f, 30.5f}}, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        p.drawMode = step.mode;
        const uint64_t before = p.tex->Revision();
        rig.script.QueueTap(rig.script.NextFrame(), step.path[0]);
        rig.Frames(3);
        EXPECT_EQ(TextureBytes(p), p.pixels);
        const std::optional<engine::RectInt> changed = p.tex->ChangedSince(before);
        ASSERT_EQ(changed.has_value(), step.within.has_value());
        if (!changed) continue;
        const engine::RectInt& w = *step.within;
        EXPECT_GE(changed->x, w.x - 1);
        EXPECT_GE(changed->y, w.y - 1);
        EXPECT_LE(changed->x + changed->width, w.x + w.width + 1);
        EXPECT_LE(changed->y + changed->height, w.y + w.height + 1);
        EXPECT_GT(changed->width * changed->height, 0);
    }
}

// The threshold and mask-layer flags choose the fill: a press in the FloodFill mode runs the
// flood fill they name, and the lock area of a stroke comes from the lock-area fill they name.
// On this picture the four fills of each kind leave four different canvases and lock masks, so
// a wrong choice shows.
TEST(EatingPaintInputTest, TheThresholdAndMaskFlagsChooseTheFill) {
    PaintRig rig;
    rig.paint->useLockArea = true;  // the canvas keeps a lock mask
    Ready(rig);
    EatingPaint& p = *rig.paint;
    rig.paint->useLockArea = false;  // a press fills without choosing a lock area first
    // The canvas: white, grey (within the threshold of white) from x 30, black from x 60. The
    // mask layer: white, grey from y 20, transparent from y 40. Every fill starts on white.
    Canvas picture(94, 64), mask(94, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 94; ++x) {
            if (x >= 30)
                picture.Set(x, y, x >= 60 ? Color32{0, 0, 0, 255} : Color32{200, 200, 200, 255});
            if (y < 40)
                mask.Set(x, y, y >= 20 ? Color32{200, 200, 200, 255} : Color32{255, 255, 255, 255});
        }
    const std::vector<uint8_t> noLock(p.lockMaskPixels.size(), 0);
    auto restore = [&] {
        p.pixels = picture.bytes;
        p.maskPixels = mask.bytes;
        p.lockMaskPixels = noLock;
    };
    using Fill = void (EatingPaint::*)(int32_t, int32_t);
    struct Case {
        bool threshold, maskOnly;
        Fill flood, lockArea;
    };
    const Case cases[] = {
        {false, false, &EatingPaint::FloodFill, &EatingPaint::LockAreaFill},
        {true, false, &EatingPaint::FloodFillWithTreshold, &EatingPaint::LockMaskFillWithThreshold},
        {false, true, &EatingPaint::FloodFillMaskOnly, &EatingPaint::LockAreaFillMaskOnly},
        {true, true, &EatingPaint::FloodFillMaskOnlyWithThreshold,
         &EatingPaint::LockAreaFillWithThresholdMaskOnly},
    };
    using Outcome = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;  // pixels, lock mask
    auto outcomeOf = [&](Fill fill) {
        restore();
        (p.*fill)(10, 10);
        return Outcome{p.pixels, p.lockMaskPixels};
    };
    std::set<Outcome> floods, lockAreas;
    p.drawMode = DrawMode1::FloodFill;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.threshold ? "threshold" : "exact") +
                     (c.maskOnly ? ", mask layer" : ", canvas"));
        p.useThreshold = c.threshold;
        p.useMaskLayerOnly = c.maskOnly;
        const Outcome flood = outcomeOf(c.flood);
        const Outcome lockArea = outcomeOf(c.lockArea);
        floods.insert(flood);
        lockAreas.insert(lockArea);

        restore();
        // Each press lands on a new point of the white corner: a fill needs the point to move.
        rig.script.QueueTap(rig.script.NextFrame(), {10.5f + static_cast<float>(i), 10.5f});
        rig.Frames(3);
        EXPECT_TRUE((Outcome{p.pixels, p.lockMaskPixels} == flood)) << "flood fill";

        restore();
        p.CreateAreaLockMask(10, 10);
        EXPECT_TRUE((Outcome{p.pixels, p.lockMaskPixels} == lockArea)) << "lock-area fill";
    }
    EXPECT_EQ(floods.size(), 4u);
    EXPECT_EQ(lockAreas.size(), 4u);
}

TEST(EatingPaintInputTest, CustomBrushBiteCutsABrushShapedHole) {
    PaintRig rig;
    Canvas plus(5, 5, {0, 0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        plus.Set(2, i, {0, 0, 0, 255});
        plus.Set(i, 2, {0, 0, 0, 255});
    }
    engine::TexturePtr brush = engine::Texture::Create(5, 5);
    brush->LoadRawTextureData(plus.bytes);
    rig.paint->customBrushes = {brush};
    rig.paint->drawMode = DrawMode1::CustomBrush;
    rig.paint->useCustomBrushAlpha = false;
    rig.paint->useAdditiveColors = false;
    rig.Activate();
    rig.paint->ReadCurrentCustomBrush();
    EXPECT_EQ(rig.paint->customBrushWidthHalf, 2);
    EXPECT_EQ(rig.paint->texWidthMinusCustomBrushWidth, 89);
    rig.Frames(1);
    rig.script.QueueTap(rig.script.NextFrame(), {30.5f, 30.5f});
    rig.Frames(3);
    PixelSet hole;
    for (int i = 0; i < 5; ++i) {
        hole.insert({30, 28 + i});
        hole.insert({28 + i, 30});
    }
    EXPECT_EQ(Current(*rig.paint).Changed(Canvas(94, 64)), hole);
    EXPECT_EQ(Current(*rig.paint).Get(30, 30), (Color32{0, 0, 0, 0}));
}

TEST(EatingPaintInputTest, LockAreaKeepsThePressInsideItsRegion) {
    PaintRig rig;
    rig.paint->useLockArea = true;
    Ready(rig, 20);
    EatingPaint& p = *rig.paint;
    p.paintColor = {0, 0, 0, 255};
    for (int y = 0; y < 64; ++y) p.DrawPoint(40, y);  // a black wall
    p.paintColor = kRed;
    rig.script.QueueTap(rig.script.NextFrame(), {30.5f, 20.5f});
    rig.Frames(3);
    const PixelSet red = Current(p).WithColor(kRed);
    EXPECT_FALSE(red.empty());
    for (auto [x, y] : red) EXPECT_LT(x, 40);
    EXPECT_EQ(MarkedIn(p.lockMaskPixels, 94, 64).size(), 40u * 64u);
}

TEST(EatingPaintInputTest, FingersPaintTheirOwnStrokes) {
    PaintRig rig;
    rig.paint->enableMouse = false;
    rig.paint->enableTouch = true;
    rig.paint->undoEnabled = true;
    Ready(rig, 2);
    EatingPaint& p = *rig.paint;
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueTouch(f, 0, TouchPhase::Began, {10.5f, 10.5f});
    rig.script.QueueTouch(f, 25, TouchPhase::Began, {70.5f, 20.5f});  // no slot for it: skipped
    rig.script.QueueTouch(f, 1, TouchPhase::Began, {50.5f, 40.5f});
    rig.Frames(1);
    EXPECT_EQ(p.pixels, Expected(p, {{10, 10}, {50, 40}}).bytes);
    // The second finger's snapshot was taken after the first finger painted.
    EXPECT_EQ(p.undoPixels, Expected(p, {{10, 10}}).bytes);

    rig.script.QueueTouch(f + 1, 1, TouchPhase::Moved, {51.5f, 40.5f});
    rig.Frames(1);
    EXPECT_EQ(p.pixels, Expected(p, {{10, 10}, {50, 40}, {51, 40}}).bytes);
    EXPECT_NEAR(p.pixelUVs[0].x, 10.5f, 1e-3);
    EXPECT_NEAR(p.pixelUVOlds[1].x, 50.5f, 1e-3);
}

TEST(EatingPaintInputTest, AFarTouchMoveIsJoinedByStampsAlongTheLine) {
    PaintRig rig;
    rig.paint->enableMouse = false;
    rig.paint->enableTouch = true;
    Ready(rig, 4);  // h = 2: a stamp on every third point
    EatingPaint& p = *rig.paint;
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueTouch(f, 3, TouchPhase::Began, {10.5f, 30.5f});
    rig.script.QueueTouch(f + 1, 3, TouchPhase::Moved, {40.5f, 30.5f});
    rig.Frames(2);
    Canvas expected = Expected(p, {{10, 30}, {40, 30}});
    for (int x = 12; x <= 39; x += 3) {
        DrawCircle(expected.View(), x, 30, CircleBrush{4, kRed, false, 0.5f, false});
    }
    EXPECT_EQ(p.pixels, expected.bytes);
    EXPECT_EQ(p.pixelUVOlds[3], p.pixelUVs[3]);
}

TEST(EatingPaintInputTest, TheTextureIsUploadedOncePerFrameAfterPainting) {
    PaintRig rig;
    Ready(rig);
    EatingPaint& p = *rig.paint;
    const uint64_t before = p.tex->Revision();
    rig.script.QueueTap(rig.script.NextFrame(), {10.5f, 20.5f});
    rig.Frames(1);
    EXPECT_EQ(p.tex->Revision(), before + 1);
    EXPECT_FALSE(p.textureNeedsUpdate);
    auto raw = p.tex->GetRawTextureData();
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), p.pixels.begin(), p.pixels.end()));
    rig.Frames(3);  // held, released, idle: nothing painted, nothing uploaded
    EXPECT_EQ(p.tex->Revision(), before + 1);
}

}  // namespace
}  // namespace paint::testing
