// The eating screen in the real scene: the next button's picture is the screen as drawn without
// the buttons it hides (and without the pointer hint), the canvas shows it one pixel per screen
// pixel, and a press bites exactly the canvas pixels around the one under the finger. Through a
// bite shows the chosen plate, empty, as the capture had it. A second play starts from a clean
// canvas and replaces the kept picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "e2e/GameRig.h"
#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "paint/EatingPaint.h"

namespace e2e {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

// The canvas after a bite at canvas pixel (px, py) of `before`: the stamped brush (placed and
// clamped as the canvas places it) leaves transparent black under its non-transparent pixels.
std::vector<uint8_t> Bitten(const std::vector<uint8_t>& before, const paint::EatingPaint& canvas,
                            int px, int py) {
    std::vector<uint8_t> after = before;
    const int w = canvas.customBrushWidth, h = canvas.customBrushHeight;
    int left = px - canvas.customBrushWidthHalf, bottom = py - canvas.customBrushWidthHalf;
    if (left < 0)
        left = 0;
    else if (left + w >= canvas.texWidth)
        left = canvas.texWidth - w;
    if (bottom < 1)
        bottom = 1;
    else if (bottom + h >= canvas.texHeight)
        bottom = canvas.texHeight - h;
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            if (canvas.customBrushBytes[(static_cast<size_t>(by) * w + bx) * 4 + 3] == 0) continue;
            std::memset(
                &after[(static_cast<size_t>(bottom + by) * canvas.texWidth + left + bx) * 4], 0, 4);
        }
    return after;
}

size_t Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

class EatingScreen : public ::testing::Test {
  protected:
    ToppingsSceneOne_Breakfast* OpenDecoration() {
        rig.navigation().PushPanel(GameState::Decoration);
        rig.Frames(3);
        return rig.Panel<ToppingsSceneOne_Breakfast>(GameState::Decoration);
    }
    // Stamps fruit 2 on the plate and lets the pointer hint go away.
    void StampFruit(engine::Vec2 world) {
        rig.Tap(GameState::Decoration, "FruitsButton");
        rig.Tap(GameState::Decoration, "2");
        rig.Drag(GameRig::At(world.x, world.y), GameRig::At(world.x, world.y));
        rig.Seconds(3);
    }
    void Finish() {
        rig.Tap(GameState::Decoration, "nextBtn");
        rig.Seconds(0.2);
    }
    void Press(engine::Vec2 screen) {
        rig.script.QueueTap(rig.script.NextFrame(), screen);
        rig.Frames(4);
    }

    GameRig rig;
};

TEST_F(EatingScreen, ThePictureIsTheScreenWithoutTheHiddenButtonsAndEachPressBitesUnderTheFinger) {
    ToppingsSceneOne_Breakfast* deco = OpenDecoration();
    ASSERT_NE(deco, nullptr);
    StampFruit({0.1f, 0.05f});
    engine::LogCapture log;
    Finish();

    EXPECT_TRUE(log.Contains("\"PanelWidth1280\""))
        << "the panel's width, as the service log writes it";
    EXPECT_TRUE(log.Contains("\"PanelHeight720\""));
    paint::EatingPaint* canvas = deco->mpaint.Get();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(deco->tex);
    EXPECT_EQ(deco->tex->width(), 1280);
    EXPECT_EQ(deco->tex->height(), 720);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(canvas->texWidth, 1280);
    EXPECT_EQ(canvas->texHeight, 720);
    EXPECT_FLOAT_EQ(canvas->transform().localScale.x, 1024.0f / (720.0f / 1280.0f));
    EXPECT_TRUE(rig.Shown(GameState::Decoration, "finalBtn"));
    EXPECT_FALSE(rig.Find(GameState::Decoration, "breakfast")->activeSelf());
    for (const auto& hidden : deco->itemToTurnoff)
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    game::GameManager* manager = game::GameManager::Instance();
    ASSERT_TRUE(manager->breakfastImage);
    EXPECT_NE(manager->breakfastImage, deco->tex) << "the manager keeps a copy";

    // The picture is what the screen shows with the breakfast and without the hidden objects:
    // draw that again (canvas and final buttons off) and compare every pixel.
    const std::vector<uint8_t> picture = canvas->pixels;
    engine::GameObject* canvasObject = canvas->gameObject();
    engine::GameObject* breakfast = rig.Find(GameState::Decoration, "breakfast");
    canvasObject->SetActive(false);
    deco->finalBtn->SetActive(false);
    breakfast->SetActive(true);
    rig.Frames(1);
    engine::TexturePtr redrawn = rig.platform.renderer->CaptureScreen();
    ASSERT_TRUE(redrawn);
    const std::span<const uint8_t> screen = redrawn->GetRawTextureData();
    EXPECT_EQ(Differences(picture, std::vector<uint8_t>(screen.begin(), screen.end())), 0u);
    breakfast->SetActive(false);
    deco->finalBtn->SetActive(true);
    canvasObject->SetActive(true);
    rig.Frames(1);

    // Two presses on the plate: each one bites around the canvas pixel under it, nothing else.
    rig.recording().ClearEvents();
    const engine::Vec2 centre = GameRig::At(0, 0);
    std::vector<uint8_t> expected = picture;
    for (const engine::Vec2 press :
         {centre + engine::Vec2{-80.5f, 40.5f}, centre + engine::Vec2{95.5f, -60.5f}}) {
        const int px = static_cast<int>(press.x), py = static_cast<int>(press.y);
        ASSERT_NE(expected[(static_cast<size_t>(py) * 1280 + px) * 4 + 3], 0)
            << "the plate is there";
        Press(press);
        expected = Bitten(expected, *canvas, px, py);
        EXPECT_EQ(Differences(canvas->pixels, expected), 0u)
            << "press at " << press.x << ", " << press.y;
        EXPECT_EQ(canvas->pixels[(static_cast<size_t>(py) * 1280 + px) * 4 + 3], 0);
    }
    const std::vector<std::string> plays = rig.Plays();
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "eating"), 2);
    // The uploaded texture shows the bites.
    EXPECT_EQ(Differences(std::vector<uint8_t>(canvas->tex->GetRawTextureData().begin(),
                                               canvas->tex->GetRawTextureData().end()),
                          expected),
              0u);

    rig.Tap(GameState::Decoration, "homeBtn");
    EXPECT_EQ(rig.Stack(), std::vector<GameState>{GameState::MainMenu});
}

TEST_F(EatingScreen, ATapOnNextWhileThePointerHintShowsLeavesTheHintOutOfThePicture) {
    ToppingsSceneOne_Breakfast* deco = OpenDecoration();
    ASSERT_NE(deco, nullptr);
    // The hint shows from the choice of an item (a placed item sends it away) for 2.5 s.
    rig.Tap(GameState::Decoration, "FruitsButton");
    rig.Tap(GameState::Decoration, "2");
    rig.Seconds(0.5);
    std::vector<engine::GameObject*> hints;
    for (engine::Transform* child : deco->transform().children())
        if (child->gameObject().name.starts_with("pointer") &&
            &child->gameObject() != deco->pointer.Get())
            hints.push_back(&child->gameObject());
    ASSERT_FALSE(hints.empty());
    ASSERT_TRUE(hints.back()->activeSelf()) << "the hint shows when next is tapped";
    Finish();
    for (engine::GameObject* hint : hints)
        EXPECT_FALSE(hint->activeSelf()) << "the hint went with next";

    // The picture is the screen drawn again without the hint.
    const std::vector<uint8_t> picture = deco->mpaint->pixels;
    deco->mpaint->gameObject()->SetActive(false);
    deco->finalBtn->SetActive(false);
    rig.Find(GameState::Decoration, "breakfast")->SetActive(true);
    for (engine::GameObject* hint : hints) hint->SetActive(false);
    rig.Frames(1);
    engine::TexturePtr redrawn = rig.platform.renderer->CaptureScreen();
    ASSERT_TRUE(redrawn);
    const std::span<const uint8_t> screen = redrawn->GetRawTextureData();
    EXPECT_EQ(Differences(picture, std::vector<uint8_t>(screen.begin(), screen.end())), 0u);
}

TEST_F(EatingScreen, ASecondPlayStartsFromACleanCanvasAndReplacesTheKeptPicture) {
    OpenDecoration();
    Finish();
    game::GameManager* manager = game::GameManager::Instance();
    const engine::TexturePtr first = manager->breakfastImage;
    ASSERT_TRUE(first);
    rig.Tap(GameState::Decoration, "homeBtn");

    ToppingsSceneOne_Breakfast* deco = OpenDecoration();
    ASSERT_NE(deco, nullptr);
    paint::EatingPaint* canvas = deco->mpaint.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->enabled());
    for (size_t i = 3; i < canvas->pixels.size(); i += 4)
        ASSERT_EQ(canvas->pixels[i], 0) << "the new canvas shows nothing of the last picture";
    EXPECT_FALSE(first->IsDestroyed()) << "kept until the next picture";

    Finish();
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_TRUE(manager->breakfastImage);
    EXPECT_NE(manager->breakfastImage, first);
    EXPECT_EQ(manager->breakfastImage->width(), 1280);
    const std::span<const uint8_t> kept = manager->breakfastImage->GetRawTextureData();
    const std::span<const uint8_t> captured = deco->tex->GetRawTextureData();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), captured.begin(), captured.end()));
}

// Every press while eating answers once: on the food or the drink with the eating sound; on what
// has nothing to eat (the mat, the plate's empty rim, a spot already eaten) with the not-now
// sound; on a button above the canvas with that button's own answer alone.
struct EatingPress {
    const char* where;
    engine::Vec2 world;
    std::string sound;  // "": neither the eating nor the not-now sound
};

size_t Played(GameRig& rig, const std::string& clip) {
    const std::vector<std::string> plays = rig.Plays();
    return static_cast<size_t>(std::count(plays.begin(), plays.end(), clip));
}

TEST_F(EatingScreen, APressThatEatsNothingAnswersNotNowAndEveryOtherPressEats) {
    ToppingsSceneOne_Breakfast* deco = OpenDecoration();
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "DrinksButton");
    rig.Tap(GameState::Decoration, "1");
    ASSERT_TRUE(rig.Shown(GameState::Decoration, "drinkTxt"));
    Finish();
    const engine::Vec3 drink = deco->drinkTxt->transform().position();
    const engine::Vec3 home = rig.Find(GameState::Decoration, "homeBtn")->transform().position();
    const EatingPress presses[] = {
        {"the egg", {0.1f, 0.05f}, "eating"},
        {"the same spot of the egg", {0.1f, 0.05f}, "not_now"},
        {"the mat", {-0.83f, 0.55f}, "not_now"},
        {"the plate's empty rim", {-0.56f, -0.27f}, "not_now"},
        {"the drink", {drink.x, drink.y}, "eating"},
        {"home", {home.x, home.y}, ""},
    };
    for (const EatingPress& press : presses) {
        SCOPED_TRACE(press.where);
        rig.recording().ClearEvents();
        Press(GameRig::At(press.world.x, press.world.y));
        EXPECT_EQ(Played(rig, "eating"), press.sound == "eating" ? 1u : 0u);
        EXPECT_EQ(Played(rig, "not_now"), press.sound == "not_now" ? 1u : 0u);
    }
    EXPECT_EQ(rig.Stack(), std::vector<GameState>{GameState::MainMenu}) << "home took its tap";
}

// A bite on the food shows the plate the player chose, with nothing on it: the screen at the
// bitten spot is what the decoration screen draws there with that plate and without the food,
// and not the table.
class EatingScreenPlate : public EatingScreen, public ::testing::WithParamInterface<const char*> {
  protected:
    engine::Color32 ScreenPixel(engine::Vec2 at) {
        engine::TexturePtr shot = rig.platform.renderer->CaptureScreen();
        const std::span<const uint8_t> bytes = shot->GetRawTextureData();
        const size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(shot->width()) +
                          static_cast<size_t>(at.x)) *
                         4;
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
};

TEST_P(EatingScreenPlate, ABiteOnTheFoodShowsTheChosenPlateEmpty) {
    const std::string chosen = GetParam();
    game::GameManager::Instance()->plateIndex = chosen;
    ToppingsSceneOne_Breakfast* deco = OpenDecoration();
    ASSERT_NE(deco, nullptr);
    Finish();
    const engine::Vec2 spot = GameRig::At(0.1f, 0.05f);  // on the egg
    const size_t pixel = static_cast<size_t>(spot.y) * static_cast<size_t>(deco->mpaint->texWidth) +
                         static_cast<size_t>(spot.x);
    ASSERT_LT(pixel, deco->foodPixels.size());
    ASSERT_NE(deco->foodPixels[pixel], 0) << "the spot is on the food";
    Press(spot);
    ASSERT_EQ(deco->mpaint->pixels[pixel * 4 + 3], 0) << "the spot is bitten";
    const engine::Color32 bitten = ScreenPixel(spot);

    // The same screen as decorating drew it, without the food and the eating parts.
    engine::GameObject* breakfast = rig.Find(GameState::Decoration, "breakfast");
    for (engine::GameObject* off :
         {deco->mpaint->gameObject(), deco->finalBtn.Get(), deco->eatenPlate.Get()})
        off->SetActive(false);
    breakfast->SetActive(true);
    for (const auto& food : deco->eatenFood) food->SetActive(false);
    rig.Frames(1);
    const engine::Color32 plate = ScreenPixel(spot);
    for (const auto& each : deco->plates) each->SetActive(false);
    rig.Frames(1);
    const engine::Color32 table = ScreenPixel(spot);

    EXPECT_TRUE(bitten == plate) << "plate " << chosen;
    EXPECT_FALSE(bitten == table) << "plate " << chosen << " shows the table";
}

// "0" is the choice the plate screen leaves when next is tapped before any plate.
INSTANTIATE_TEST_SUITE_P(Plates, EatingScreenPlate, ::testing::Values("0", "1", "3", "6"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("Plate") + info.param;
                         });

}  // namespace
}  // namespace e2e
