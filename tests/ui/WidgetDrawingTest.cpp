// Widgets drawn through the headless renderer: a picture of known colour lands on the expected
// pixels, alpha is inherited down the tree, depth decides what is on top, panels clip, labels
// put text on screen, a plain fill covers its rectangle. Checked on chosen pixels.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/base/Log.h"
#include "ui/PictureLibrary.h"
#include "ui/UIFill.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

namespace ui {
namespace {

using testing::UITestScene;

// Draws widgets into an off-screen picture and checks single pixels of it; two further tests query
// the picture library without drawing. A test builds its widgets first and then calls Pixel, which
// runs one frame and captures the screen on its first call and reads that same capture afterwards.
// Whatever a test wants to see must therefore be set up before its first Pixel call; later changes
// do not show.
struct Drawing : ::testing::Test {
    // The flag asks for the headless renderer; without it `renderer` stays null and Pixel has
    // nothing to capture from.
    UITestScene ui{true};

    // `at` is relative to the parent, or to the UI root when no parent is given.
    UISprite* Sprite(const char* picture, engine::Vec3 at, int depth = 0,
                     engine::GameObject* parent = nullptr) {
        engine::GameObject* object = ui.Create(picture, parent);
        object->transform().localPosition = at;
        auto* sprite = object->AddComponent<UISprite>();
        sprite->spriteName = picture;
        sprite->depth = depth;
        // Must follow the picture name, because the widget takes its size from the picture: 64 x
        // 64 for the red square.
        sprite->MakePixelPerfect();
        return sprite;
    }
    // The pixel at a UI position (1 unit = 1 pixel at 1280 x 720, origin at the centre).
    engine::Color32 Pixel(float x, float y) {
        if (!shot) {
            ui.Frames(1);
            shot = ui.renderer->CaptureScreen();
        }
        // Rows count from the bottom, so y is added: (100, -50) reads column 740, row 310.
        // Fractions are cut off by the cast.
        return shot->GetPixel32(static_cast<int>(640 + x), static_cast<int>(360 + y));
    }
    // Null until the first Pixel call. GoogleTest builds a new fixture for each test, so captures
    // are not shared between tests.
    engine::TexturePtr shot;
};

constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};
// Also the scene camera's background, so a black pixel means that nothing was drawn there.
constexpr engine::Color32 kBlack{0, 0, 0, 255};

TEST_F(Drawing, APictureLandsOnItsPixels) {
    UISprite* red = Sprite("test/red_square", {100, -50, 0});
    EXPECT_EQ(red->width, 64);
    EXPECT_EQ(red->height, 64);
    EXPECT_EQ(Pixel(100, -50), kRed);
    // The square reaches 32 pixels from its centre. Samples at 31 lie just inside and those at 34
    // just outside, which leaves the edge itself untested.
    EXPECT_EQ(Pixel(100 - 31, -50 - 31), kRed);
    EXPECT_EQ(Pixel(100 + 31, -50 + 31), kRed);
    EXPECT_EQ(Pixel(100 - 34, -50), kBlack);
    EXPECT_EQ(Pixel(100, -50 + 34), kBlack);
}

TEST_F(Drawing, ThePicturesRowsAreTheRightWayUp) {
    Sprite("test/quadrants", {0, 0, 0});  // red, green on top; blue, white below
    EXPECT_EQ(Pixel(-10, 5), kRed);
    EXPECT_EQ(Pixel(10, 5), (engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(-10, -5), kBlue);
    EXPECT_EQ(Pixel(10, -5), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(Drawing, AlphaIsInheritedDownTheTree) {
    engine::GameObject* fading = ui.Create("fading");
    fading->AddComponent<UIPanel>()->alpha = 0.5f;
    UISprite* parent = Sprite("test/blue_square", {-200, 0, 0}, 0, fading);
    parent->alpha = 0.5f;
    // The child sits at -200 + 100 = -100 on screen. It spans -132 to -68 and its parent -232 to
    // -168, so they do not overlap and each pixel shows one sprite over black.
    Sprite("test/red_square", {100, 0, 0}, 0, parent->gameObject());
    // panel 0.5 x parent 0.5 over black, for the parent and for its child
    engine::Color32 own = Pixel(-200, 0);
    EXPECT_NEAR(own.b, 255 * 0.25, 3);
    engine::Color32 child = Pixel(-100, 0);
    EXPECT_NEAR(child.r, 255 * 0.25, 3);
    EXPECT_EQ(child.b, 0);
}

TEST_F(Drawing, HigherDepthIsDrawnOnTop) {
    // The higher depth is created first in this pair and last in the next, so creation order alone
    // cannot pass both checks.
    Sprite("test/red_square", {0, 0, 0}, 5);
    Sprite("test/blue_square", {0, 0, 0}, 2);
    Sprite("test/red_square", {300, 0, 0}, 1);
    Sprite("test/blue_square", {300, 0, 0}, 4);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(300, 0), kBlue);
}

TEST_F(Drawing, APanelClipsWhatLiesOutsideItsWindow) {
    engine::GameObject* window = ui.Create("window");
    auto* panel = window->AddComponent<UIPanel>();
    panel->clipping = true;
    // The window reaches 20 pixels from the centre and the sprite 32, so a sample at 25 is black
    // only if the clipping works.
    panel->clipSize = {40, 40};
    Sprite("test/red_square", {0, 0, 0}, 0, window);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(18, 18), kRed);
    EXPECT_EQ(Pixel(25, 0), kBlack);
    EXPECT_EQ(Pixel(0, -25), kBlack);
}

TEST_F(Drawing, ATintAndATextureWidgetDraw) {
    engine::GameObject* object = ui.Create("texture");
    auto* texture = object->AddComponent<UITexture>();
    texture->mainTexture = engine::Texture::Create(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->mainTexture->SetPixel32(x, y, {255, 255, 255, 255});
    texture->mainTexture->Apply();
    texture->width = texture->height = 50;
    // White texels times this tint give pure green, so the result shows both the texture and the
    // colour at work.
    texture->color = {0, 1, 0, 1};
    EXPECT_EQ(Pixel(0, 0), (engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(30, 0), kBlack);
}

TEST_F(Drawing, AFillBlendsItsColourOverItsWholeRectangleAndAnEmptySpriteDrawsNothing) {
    Sprite("test/red_square", {0, 0, 0}, 0);  // 64 x 64
    auto* veil = ui.Create("veil")->AddComponent<UIFill>();
    veil->width = veil->height = 64;
    veil->depth = 1;
    // Half blue over opaque red leaves 255 x 0.5 = 127.5 of each, hence 128 with a tolerance of 2.
    veil->color = {0, 0, 1, 0.5f};
    UISprite* empty = Sprite("", {200, 0, 0}, 2);
    // Given a size by hand, so it has an area to fill and the black pixel below comes from the
    // missing picture name.
    empty->width = empty->height = 64;
    for (engine::Vec2 at : {engine::Vec2{0, 0}, engine::Vec2{-31, -31}, engine::Vec2{31, 31}}) {
        const engine::Color32 c = Pixel(at.x, at.y);
        EXPECT_NEAR(c.r, 128, 2) << at.x << "," << at.y;
        EXPECT_NEAR(c.b, 128, 2) << at.x << "," << at.y;
    }
    EXPECT_EQ(Pixel(0, 34), kBlack);
    EXPECT_EQ(Pixel(200, 0), kBlack);
}

TEST_F(Drawing, ALabelPutsItsTextOnScreen) {
    engine::GameObject* object = ui.Create("title");
    auto* label = object->AddComponent<UILabel>();
    label->text = "Breakfast";
    label->fontSize = 40;
    label->color = {1, 1, 0, 1};
    // Called by hand because the size is read below before any frame has run.
    label->Refresh();
    EXPECT_GT(label->width, 100);
    EXPECT_GT(label->height, 30);
    int lit = 0;
    for (int x = -label->width / 2; x < label->width / 2; ++x) {
        engine::Color32 c = Pixel(static_cast<float>(x), 0);
        // Counts clearly yellow pixels along the middle row. The low threshold of 10 leaves room
        // for glyph shapes and for softened edges.
        if (c.r > 200 && c.g > 200 && c.b < 50) ++lit;
    }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(Pixel(label->width / 2.0f + 20, 0), kBlack);
}

TEST(PictureLibrary, NamesAPictureByItsPathAndFallsBackVisibly) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    EXPECT_TRUE(library.Has("button_play"));
    EXPECT_EQ(library.Size("test/red_square"), (engine::Vec2{64, 64}));
    EXPECT_EQ(library.Get("button_play"), library.Get("button_play"));  // loaded once

    // Must exist before the first request for the missing picture, or the single log line would be
    // written uncaptured.
    engine::LogCapture log;
    engine::TexturePtr missing = library.Get("no_such_picture");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsPlaceholder());
    library.Get("no_such_picture");
    EXPECT_EQ(log.Count("no_such_picture"), 1u);  // remembered, one line
    EXPECT_TRUE(library.Get("../outside")->IsPlaceholder());
    EXPECT_TRUE(log.Contains("not a picture name"));
    // Get hands out a placeholder for a missing picture, while Size reports no value; this is how
    // a caller can tell the two cases apart.
    EXPECT_FALSE(library.Size("no_such_picture"));
}

TEST(PictureLibrary, EveryButtonPictureIsThere) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    for (const char* name :
         {"button_play", "button_next", "button_home", "button_back", "button_sound", "button_mute",
          "button_rate", "button_more", "button_settings", "button_menu", "button_replay",
          "button_close", "button_delete", "panel_background", "panel_window", "lock", "arrow_left",
          "arrow_right", "pointer_hand"}) {
        // Size is asked rather than Get, whose placeholder would make a missing picture look
        // present.
        EXPECT_TRUE(library.Size(name)) << name;
    }
}

}  // namespace
}  // namespace ui
