// The canvas component's set-up: sizes from the screen and from a picture, the compounding size
// correction, the quad, clearing, undo, export and the configuration log lines.
#include "paint/EatingPaint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CanvasFixture.h"
#include "PaintRig.h"
#include "engine/base/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"

namespace paint::testing {
namespace {

using engine::LogCapture;
using engine::TexturePtr;

// An empty buffer passes too, since std::all_of holds for an empty range, so a test that could
// meet an empty canvas has to check the size separately.
bool AllBytes(const std::vector<uint8_t>& bytes, uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t b) { return b == value; });
}

// Returns a copy, not a view: the bytes taken before a texture is written, cleared or replaced can
// still be compared with it afterwards.
std::vector<uint8_t> RawBytes(const TexturePtr& t) {
    auto span = t->GetRawTextureData();
    return {span.begin(), span.end()};
}

// A picture whose every pixel differs: (x * 6, y * 8, 100, 255 - x).
TexturePtr Gradient(int w, int h, engine::TextureFormat format = engine::TextureFormat::RGBA32) {
    TexturePtr t = engine::Texture::Create(w, h, format);
    // The casts wrap above 255, from x = 43 in red and y = 32 in green. The largest picture used
    // here is 40 x 30, where red ends at 39 * 6 = 234 and green at 29 * 8 = 232, so no two pixels
    // are alike.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y,
                          {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 100,
                           static_cast<uint8_t>(255 - x)});
    t->Apply();
    return t;
}

// The canvas bytes expected for Gradient(w, h): four per pixel in the order red, green, blue,
// alpha, row 0 first, whatever format the picture itself has. The formulas repeat those in
// Gradient, so a change to one must be made in the other.
std::vector<uint8_t> GradientBytes(int w, int h) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.insert(out.end(), {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 100,
                                   static_cast<uint8_t>(255 - x)});
    return out;
}

TEST(EatingPaintSetupTest, CanvasFromTheScreenSize) {
    PaintRig rig(1920, 1080);
    rig.Activate();
    EatingPaint& p = *rig.paint;
    EXPECT_EQ(p.texWidth, 1886);
    EXPECT_EQ(p.texHeight, 1080);
    // The correction is -32 scaled by the screen height over 1024: -32 * 1080 / 1024 = -33.75. The
    // canvas is 1920 - 33.75 = 1886.25 wide, cut to 1886 whole pixels. On the 96 x 64 screen of
    // the other tests the same sum gives -2, hence their width of 94.
    EXPECT_EQ(p.canvasSizeAdjust, (engine::Vec2{-33.75f, 0}));
    EXPECT_EQ(p.pixels.size(), 1886u * 1080u * 4u);
    EXPECT_TRUE(AllBytes(p.pixels, 255));  // cleared to white
    ASSERT_TRUE(p.tex);
    EXPECT_EQ(p.tex->width(), 1886);
    EXPECT_EQ(p.tex->height(), 1080);
    EXPECT_EQ(p.tex->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(p.tex->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(p.tex->wrapMode, engine::TextureWrapMode::Clamp);
    // Initialization also uploads: the texture already matches the pixel buffer before the first
    // frame runs.
    EXPECT_EQ(RawBytes(p.tex), p.pixels);
    EXPECT_EQ(rig.material->GetTexture("_MainTex"), p.tex);
    EXPECT_FALSE(p.usingClearingImage);
    // Neither undo nor the lock area is switched on here, so their buffers are not allocated.
    EXPECT_TRUE(p.undoPixels.empty());
    EXPECT_TRUE(p.lockMaskPixels.empty());
    // One slot per finger index, 0 to 19.
    EXPECT_EQ(p.pixelUVs.size(), 20u);
    EXPECT_EQ(p.paintCamera.Get(), rig.camera);

    // The quad: left edge at screen x 0, right edge moved by the correction.
    auto* filter = rig.canvasObject->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const auto& v = filter->mesh->vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(rig.camera->WorldToScreenPoint(v[0]).x, 0, 1e-2);
    // The quad keeps the fraction that the texture width drops: its right edge lies at 1886.25
    // while the texture has 1886 columns. Vertex 0 is the bottom left corner and vertex 2 the top
    // right.
    EXPECT_NEAR(rig.camera->WorldToScreenPoint(v[2]).x, 1886.25, 1e-2);
    EXPECT_NEAR(rig.camera->WorldToScreenPoint(v[2]).y, 1080, 1e-2);
    EXPECT_EQ(filter->mesh->uv[2], (engine::Vec2{1, 1}));
    EXPECT_EQ(filter->mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

TEST(EatingPaintSetupTest, SizeCorrectionCompoundsAtEveryInitialization) {
    PaintRig rig(1920, 1080);
    rig.Activate();
    // 1080 / 1024 = 1.0546875 per initialization.
    struct Step {
        float adjust;
        int width;
    };
    // Each adjustment is the previous one times 1.0546875, not a fresh start from -32: -33.75
    // becomes -35.5957, and 1920 - 35.5957 = 1884.40 gives 1884. The third step gives 1920 -
    // 37.5423 = 1882.46, so 1882.
    const Step steps[] = {{-33.75f, 1886}, {-35.595703125f, 1884}, {-37.54234314f, 1882}};
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            // After the first pass this slot holds the canvas's own texture. Left there, it would
            // be taken as the picture and would set the size, and the screen width would not be
            // used.
            rig.material->SetTexture("_MainTex", nullptr);  // size from the screen again
            rig.paint->InitializeEverything();
        }
        EXPECT_FLOAT_EQ(rig.paint->canvasSizeAdjust.x, steps[i].adjust) << i;
        EXPECT_EQ(rig.paint->texWidth, steps[i].width) << i;
        EXPECT_EQ(rig.paint->texHeight, 1080) << i;
        // One more collider for every quad built.
        EXPECT_EQ(rig.canvasObject->GetComponents<engine::MeshCollider>().size(), i + 1);
    }
}

TEST(EatingPaintSetupTest, CanvasFromThePictureOnTheMaterial) {
    // Both channel orders must end in the same RGBA canvas, so the expected bytes come from
    // GradientBytes and not from the raw bytes of the picture.
    for (auto format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32}) {
        PaintRig rig;
        TexturePtr picture = Gradient(40, 30, format);
        // Taken before the canvas exists, to show later that painting has left the source picture
        // alone.
        const std::vector<uint8_t> pictureRaw = RawBytes(picture);
        rig.material->SetTexture("_MainTex", picture);
        rig.Activate();
        EatingPaint& p = *rig.paint;
        EXPECT_EQ(p.texWidth, 40);
        EXPECT_EQ(p.texHeight, 30);
        EXPECT_TRUE(p.usingClearingImage);
        EXPECT_EQ(p.pixels, GradientBytes(40, 30));
        EXPECT_EQ(p.clearPixels.Bytes(), GradientBytes(40, 30));
        EXPECT_EQ(RawBytes(p.tex), GradientBytes(40, 30));
        EXPECT_EQ(rig.material->GetTexture("_MainTex"), p.tex);  // the canvas replaces the picture

        // Painting never writes the picture, and clearing brings the picture back.
        p.useAdditiveColors = false;
        p.DrawCircle(20, 15);
        EXPECT_NE(p.pixels, GradientBytes(40, 30));
        EXPECT_EQ(RawBytes(picture), pictureRaw);
        p.ClearImage();
        EXPECT_EQ(p.pixels, GradientBytes(40, 30));
        EXPECT_EQ(RawBytes(p.tex), GradientBytes(40, 30));
    }
}

TEST(EatingPaintSetupTest, ACanvasBuiltAheadIsTheCanvasInitializationWouldBuild) {
    // Built a step a call for the picture then put on the material, for another picture, or for
    // a picture whose pixels changed since: the same canvas as one built at once.
    struct Case {
        const char* what;
        bool samePicture, changedSince;
    };
    for (const Case& c : {Case{"that picture", true, false}, Case{"another picture", false, false},
                          Case{"pixels changed since", true, true}}) {
        SCOPED_TRACE(c.what);
        PaintRig rig;
        rig.Activate();
        EatingPaint& p = *rig.paint;
        TexturePtr picture = Gradient(40, 30, engine::TextureFormat::ARGB32);
        // The other picture is a separate texture object with the same size and gradient, but in
        // RGBA32, so what was prepared belongs to a texture that never reaches the material.
        TexturePtr prepared = c.samePicture ? picture : Gradient(40, 30);
        // Counts calls, including the one that returns true: two calls return false and the third
        // finishes, giving 3. The limit of 10 ends the loop if preparation never completes.
        int steps = 1;
        while (!p.PrepareCanvasStep(prepared) && steps < 10) ++steps;
        EXPECT_EQ(steps, 3) << "the texture, the clearing image and pixels, the upload";
        if (c.changedSince) {
            // Changes one pixel after the canvas was prepared from this very texture. Recognising
            // the texture object alone would bring back the old pixel, so initialization has to
            // notice the new content as well.
            picture->SetPixel32(3, 4, {1, 2, 3, 4});
            picture->Apply();
        }
        rig.material->SetTexture("_MainTex", picture);
        p.InitializeEverything();

        // The reference is a second rig that gets the picture before activation and builds its
        // canvas in one go, with no preparation steps.
        PaintRig fresh;
        fresh.material->SetTexture("_MainTex", picture);
        fresh.Activate();
        EXPECT_EQ(p.pixels, fresh.paint->pixels);
        EXPECT_EQ(p.clearPixels.Bytes(), fresh.paint->clearPixels.Bytes());
        EXPECT_EQ(RawBytes(p.tex), RawBytes(fresh.paint->tex));
        EXPECT_EQ(p.tex->filterMode, fresh.paint->tex->filterMode);
        EXPECT_EQ(rig.material->GetTexture("_MainTex"), p.tex);
    }
}

TEST(EatingPaintSetupTest, TheClearingImageStaysWhateverBecomesOfThePicture) {
    // The clearing image keeps the picture's own bytes: a later write to the picture or its
    // destruction must not reach it, and clearing after bites still gives the picture back.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; each
        // receives the picture after the canvas has been built from it.
        void (*change)(engine::Texture&);
    };
    const Case cases[] = {
        {"a pixel written",
         [](engine::Texture& t) {
             t.SetPixel32(3, 4, {1, 2, 3, 4});
         }},
        {"all bytes loaded",
         [](engine::Texture& t) {
             // The new data has exactly the size of the old, so every byte of the picture is
             // replaced while its dimensions stay the same.
             t.LoadRawTextureData(std::vector<uint8_t>(t.GetRawTextureData().size(), 7));
         }},
        {"the raw view written", [](engine::Texture& t) { t.GetRawTextureData()[0] = 9; }},
        {"destroyed", [](engine::Texture& t) { t.Destroy(); }},
    };
    for (auto format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PaintRig rig;
            TexturePtr picture = Gradient(40, 30, format);
            rig.material->SetTexture("_MainTex", picture);
            rig.Activate();
            EatingPaint& p = *rig.paint;
            p.useAdditiveColors = false;
            p.DrawCircle(20, 15);
            // The order matters: the canvas has taken its clearing image and been painted on
            // before the picture changes, so the clear below can get the gradient only from bytes
            // the canvas kept itself.
            c.change(*picture);
            picture->Apply();
            p.ClearImage();
            // Compared with freshly computed bytes, since the picture no longer holds the gradient
            // or has been destroyed.
            EXPECT_EQ(p.pixels, GradientBytes(40, 30));
            EXPECT_EQ(RawBytes(p.tex), GradientBytes(40, 30));
            EXPECT_EQ(p.clearPixels.Bytes(), GradientBytes(40, 30));
        }
}

TEST(EatingPaintSetupTest, ACanvasOfClearColorLetsItsPixelsGoOnceTheNextIsBeingMade) {
    // The first canvas, of clearColor, is only replaced: its pixels go when the canvas for a
    // picture starts being made, and presses meanwhile paint nothing. A canvas built from a
    // picture keeps its own until it is replaced.
    for (bool fromPicture : {false, true}) {
        SCOPED_TRACE(fromPicture ? "built from a picture" : "of clearColor");
        PaintRig rig;
        if (fromPicture) rig.material->SetTexture("_MainTex", Gradient(20, 10));
        rig.Activate();
        EatingPaint& p = *rig.paint;
        const std::vector<uint8_t> before = p.pixels;
        TexturePtr picture = Gradient(40, 30, engine::TextureFormat::ARGB32);
        // One call is enough to release the old pixels. It returns false because further steps
        // remain, which leaves the component between two canvases for the calls that follow.
        EXPECT_FALSE(p.PrepareCanvasStep(picture));
        EXPECT_EQ(p.pixels.empty(), !fromPicture);
        p.DrawCircle(5, 5);
        // Set by hand so that an upload is pending. In the clearColor case both the circle and the
        // upload then meet an empty pixel buffer and must cope with it.
        p.textureNeedsUpdate = true;
        p.UpdateTexture();
        if (fromPicture) {
            EXPECT_NE(p.pixels, before);
        }
        // Finishes the preparation begun above. There is no limit on the calls, so the loop relies
        // on PrepareCanvasStep returning true in the end.
        while (!p.PrepareCanvasStep(picture)) {
        }
        rig.material->SetTexture("_MainTex", picture);
        p.InitializeEverything();
        EXPECT_EQ(p.pixels, GradientBytes(40, 30));
        EXPECT_EQ(RawBytes(p.tex), GradientBytes(40, 30));
    }
}

// The material slot holds the canvas's own texture after the first initialization, so a second one
// treats that texture as the picture. What it shows becomes the clearing image, and strokes that
// exist only in the pixel buffer are lost.
TEST(EatingPaintSetupTest, InitializingAgainAdoptsTheLastUploadedCanvas) {
    PaintRig rig;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    p.useAdditiveColors = false;
    p.DrawCircle(30, 30);
    // DrawCircle changes only the pixel buffer. Raising the flag and calling UpdateTexture puts
    // the first circle into the texture, which the next initialization reads.
    p.textureNeedsUpdate = true;
    p.UpdateTexture();
    const std::vector<uint8_t> painted = p.pixels;
    p.DrawCircle(60, 30);  // never uploaded
    p.InitializeEverything();
    EXPECT_TRUE(p.usingClearingImage);
    EXPECT_EQ(p.clearPixels.Bytes(), painted);
    EXPECT_EQ(p.pixels, painted);
    p.DrawCircle(10, 10);
    p.ClearImage();
    // Clearing now goes back to the first circle, not to white, because the adopted texture has
    // become the clearing image.
    EXPECT_EQ(p.pixels, painted);
}

TEST(EatingPaintSetupTest, UndoAroundClearAndStrokes) {
    PaintRig rig;
    rig.paint->undoEnabled = true;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    // With undo on, initialization takes the first snapshot itself, so an undo before any stroke
    // has something to restore.
    EXPECT_EQ(p.undoPixels, p.pixels);
    const std::vector<uint8_t> white = p.pixels;
    p.useAdditiveColors = false;
    p.DrawCircle(20, 20);
    const std::vector<uint8_t> painted = p.pixels;

    // ClearImage saves the current pixels before it wipes them, which is what lets the next undo
    // bring the painting back.
    p.ClearImage();
    EXPECT_EQ(p.pixels, white);
    p.DoUndo();  // the painting from before the clear
    EXPECT_EQ(p.pixels, painted);
    EXPECT_EQ(RawBytes(p.tex), painted);
    p.DoUndo();  // one snapshot: the same state again
    EXPECT_EQ(p.pixels, painted);

    // A press takes the snapshot before it paints; the U key restores it.
    rig.Frames(1);
    // Set after the first frame because the start hook runs in it and would replace the value with
    // 128, twice the screen height of 64.
    p.brushSize = 3;
    const int64_t f = rig.script.NextFrame();
    rig.script.QueueDown(f, {60.5f, 40.5f});
    rig.script.QueueUp(f + 1, {60.5f, 40.5f});
    // Two frames cover the press and the release, so the stroke is over when the undo key arrives.
    rig.Frames(2);
    EXPECT_NE(p.pixels, painted);
    rig.script.QueueKey(rig.script.NextFrame(), engine::Key::U);
    rig.Frames(1);
    EXPECT_EQ(p.pixels, painted);
    EXPECT_EQ(RawBytes(p.tex), painted);
}

TEST(EatingPaintSetupTest, WithoutUndoThereIsNoSnapshot) {
    PaintRig rig;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    p.useAdditiveColors = false;
    p.DrawCircle(20, 20);
    const std::vector<uint8_t> painted = p.pixels;
    p.ClearImage();
    p.DoUndo();
    EXPECT_TRUE(p.undoPixels.empty());
    EXPECT_TRUE(AllBytes(p.pixels, 255));
    // Guards the test itself: if the circle had left the canvas white, the check above would pass
    // whether or not the undo restored it.
    EXPECT_NE(p.pixels, painted);
}

TEST(EatingPaintSetupTest, ClearingImageIsNeededToRestoreOne) {
    PaintRig rig;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    p.useAdditiveColors = false;
    p.DrawCircle(20, 20);
    const std::vector<uint8_t> painted = p.pixels;
    LogCapture log;
    p.ClearImageWithImage();  // built from the screen size: no clearing image
    EXPECT_EQ(p.pixels, painted);
    EXPECT_TRUE(log.Contains("paint: there is no clearing image"));
    p.ReassignFogImage();  // the restore does nothing, the clear clears
    EXPECT_TRUE(AllBytes(p.pixels, 255));
}

TEST(EatingPaintSetupTest, MaskImageSetsTheSizeAndTheMaskLayer) {
    PaintRig rig(96, 64, "MaskedCanvas");
    rig.material->SetShader("Unlit/Masked");
    TexturePtr mask = Gradient(20, 10);
    // The mask options are set before activation because initialization reads them then. The 20 x
    // 10 mask decides the canvas size, in place of the 96 x 64 screen.
    rig.paint->useMaskImage = true;
    rig.paint->maskTex = mask;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    EXPECT_EQ(p.texWidth, 20);
    EXPECT_EQ(p.texHeight, 10);
    EXPECT_EQ(p.maskPixels, GradientBytes(20, 10));
    EXPECT_EQ(rig.material->GetTexture("_MaskTex"), mask);
    // The mask goes into its own layer and leaves the canvas pixels at the clear colour.
    EXPECT_TRUE(AllBytes(p.pixels, 255));
}

// A canvas rebuilt without a mask layer keeps nothing of the earlier canvas's mask: the
// mask-layer fills find no mask and change nothing, instead of reading the old one.
TEST(EatingPaintSetupTest, RebuildingWithoutTheMaskDropsTheOldMaskLayer) {
    PaintRig rig(96, 64, "MaskedCanvas");
    rig.material->SetShader("Unlit/Masked");
    rig.paint->useMaskImage = true;
    rig.paint->maskTex = Gradient(20, 10);
    rig.paint->useLockArea = true;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    // Stops the test unless a mask layer of 20 * 10 * 4 = 800 bytes was really built; otherwise
    // finding it empty later would prove nothing.
    ASSERT_EQ(p.maskPixels.size(), BufferSize(20, 10));

    p.useMaskImage = false;
    p.maskTex = nullptr;
    // The new picture makes a canvas of 6 x 4, or 96 bytes. The point (2, 2) used below lies
    // inside both sizes, so a leftover mask would be readable there and a fill using it could
    // change the canvas.
    rig.material->SetTexture(p.targetTexture, Gradient(6, 4));
    p.InitializeEverything();
    EXPECT_TRUE(p.maskPixels.empty());

    const std::vector<uint8_t> before = p.pixels;
    const std::vector<uint8_t> lockBefore = p.lockMaskPixels;
    LogCapture log;
    p.FloodFillMaskOnly(2, 2);
    p.LockAreaFillMaskOnly(2, 2);
    EXPECT_EQ(p.pixels, before);
    EXPECT_EQ(p.lockMaskPixels, lockBefore);
    EXPECT_TRUE(log.Contains("paint: useMaskLayerOnly is on but there is no mask layer"));
}

TEST(EatingPaintSetupTest, CanvasAsTextureAndScreenshot) {
    PaintRig rig;
    // Set before activation, as the first canvas is filled with this colour during initialization.
    rig.paint->clearColor = {255, 0, 0, 255};
    rig.Activate();
    EatingPaint& p = *rig.paint;
    p.useAdditiveColors = false;
    p.paintColor = {0, 0, 255, 255};
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 20; ++x) p.DrawPoint(x, y);

    TexturePtr copy = p.GetCanvasAsTexture();
    EXPECT_EQ(copy->width(), 94);
    EXPECT_EQ(copy->height(), 64);
    // The copy already contains the blue block although the test has not yet asked for an upload,
    // and it is a new texture, not the one on the material.
    EXPECT_EQ(RawBytes(copy), p.pixels);
    EXPECT_NE(copy, p.tex);

    // The points were drawn directly into the pixel buffer, so they are uploaded before the
    // screenshot is taken.
    p.textureNeedsUpdate = true;
    p.UpdateTexture();
    TexturePtr shot = p.GetScreenshot();
    EXPECT_EQ(shot->format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(shot->width(), 94);
    EXPECT_EQ(shot->height(), 64);
    // The block covers x 10 to 19 and y 20 to 29: (40, 30) lies outside it and keeps the clear
    // colour, while (15, 25) lies inside.
    EXPECT_EQ(shot->GetPixel32(40, 30), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(15, 25), (engine::Color32{0, 0, 255, 255}));
}

TEST(EatingPaintSetupTest, CanvasAsTextureAtAnotherResolutionSamplesTheCanvas) {
    PaintRig rig;
    rig.paint->resolutionScaler = 2;
    rig.Activate();
    EatingPaint& p = *rig.paint;
    // The scale applies to the screen size but not to the correction of -2.
    EXPECT_EQ(p.texWidth, 190);  // 2 x 96 - 2
    EXPECT_EQ(p.texHeight, 128);
    p.paintColor = {0, 0, 255, 255};
    p.DrawPoint(10, 20);
    TexturePtr copy = p.GetCanvasAsTexture();
    // The copy is divided by the scale again: 190 / 2 = 95 and 128 / 2 = 64.
    EXPECT_EQ(copy->width(), 95);
    EXPECT_EQ(copy->height(), 64);
    // Copy pixel (5, 10) comes from canvas pixel (10, 20). It is pure blue although the other
    // three pixels of that 2 x 2 block are white, so the copy picks one pixel and does not
    // average.
    EXPECT_EQ(copy->GetPixel32(5, 10), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(copy->GetPixel32(6, 10), (engine::Color32{255, 255, 255, 255}));
}

TEST(EatingPaintSetupTest, StartHookSetsTheBrushToTwiceTheScreenHeight) {
    PaintRig rig;
    rig.Activate();
    // Activation alone leaves the brush at 24; the start hook changes it only when the first frame
    // runs. Tests that want a particular size therefore set it after that frame.
    EXPECT_EQ(rig.paint->brushSize, 24);
    rig.Frames(1);
    EXPECT_EQ(rig.paint->brushSize, 128);
    LogCapture log;
    rig.paint->SetBrushSize(500);  // no clamping to 1..64
    EXPECT_EQ(rig.paint->brushSize, 500);
    // SetBrushSize logs the new size as bare text. The capture starts just before the call, so
    // this is the only line in it.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"500"});
}

TEST(EatingPaintSetupTest, ConfigurationProblemsAreLoggedAndInitializationGoesOn) {
    struct Case {
        const char* name;
        std::string materialName;
        std::function<void(PaintRig&)> setUp;
        std::vector<std::string> expected;
        engine::LogLevel level;
    };
    // Each setUp runs before activation, on a rig whose material has the given name. The expected
    // texts must match the logged lines in full, and the level belongs to the first of them.
    const Case cases[] = {
        {"mouse and touch",
         "EatingCanvas",
         [](PaintRig& r) { r.paint->enableTouch = true; },
         {"You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't "
          "work.."},
         engine::LogLevel::Warning},
        {"custom mesh checks",
         "EatingCanvas",
         [](PaintRig& r) { r.paint->createCanvasMesh = false; },
         {"Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the mesh "
          "borders wrapping",
          "MeshCollider is missing, won't be able to raycast to canvas object",
          "Mesh or MeshFilter is missing, won't be able to see the canvas object"},
         engine::LogLevel::Warning},
        {"missing property",
         "EatingCanvas",
         [](PaintRig& r) { r.paint->targetTexture = "_Paint"; },
         {"Fatal error: Current shader doesn't have a property: '_Paint'"},
         engine::LogLevel::Error},
        {"missing mask",
         "EatingCanvas",
         [](PaintRig& r) {
             r.paint->useMaskImage = true;
             r.material->SetTexture("_MainTex", Gradient(4, 4));  // keeps the canvas non-empty
         },
         {"maskImage is not assigned. Setting 'useMaskImage' to false"},
         engine::LogLevel::Warning},
        {"rejected material",
         "CanvasDefaultOpaque",
         [](PaintRig& r) {
             r.paint->useMaskImage = true;
             r.paint->useMaskLayerOnly = true;
             r.paint->maskTex = Gradient(4, 4);
         },
         {"CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
          "Disabling 'useMaskImage'",
          "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
          "Disabling 'useMaskLayerOnly'"},
         engine::LogLevel::Warning},
        {"missing pattern",
         "EatingCanvas",
         [](PaintRig& r) { r.paint->customPatterns = {nullptr}; },
         {"Problem: No custom patterns assigned on EatingCanvas"},
         engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        PaintRig rig(96, 64, c.materialName);
        c.setUp(rig);
        // Opened after setUp and before activation, so it holds what initialization logs.
        LogCapture log;
        rig.Activate();
        for (const std::string& text : c.expected) {
            // Exactly one, so a problem reported twice during a single initialization fails as
            // well.
            EXPECT_EQ(log.Count(text), 1u) << c.name << ": " << text;
        }
        for (const auto& line : log.Lines()) {
            if (line.text == c.expected.front()) {
                EXPECT_EQ(line.level, c.level) << c.name;
            }
        }
        EXPECT_TRUE(rig.paint->tex) << c.name;  // initialization went on
    }
    // The mask options are switched off as logged.
    PaintRig rig(96, 64, "CanvasWithAlphaSoft");
    // This material name differs from the one in the table and is longer than the name in the
    // message, so the rejection cannot depend on an exact match.
    rig.paint->useMaskImage = true;
    rig.paint->useMaskLayerOnly = true;
    rig.paint->maskTex = Gradient(4, 4);
    rig.Activate();
    EXPECT_FALSE(rig.paint->useMaskImage);
    EXPECT_FALSE(rig.paint->useMaskLayerOnly);
    // The mask texture is dropped along with both flags, so a later initialization does not find
    // it either.
    EXPECT_FALSE(rig.paint->maskTex);
    EXPECT_EQ(rig.paint->texWidth, 0);  // no size was chosen: a first canvas is empty
}

}  // namespace
}  // namespace paint::testing
