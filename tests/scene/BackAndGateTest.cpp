// The back key and the grown-ups' gate on the real screens with the settings the game ships (the
// gate on): Back closes what stands on top before any screen moves (the gate, an item window)
// and never quits under the gate or the consent question; a child's random taps and holds on
// rate, more games and the promotion banner open no link.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "game/GameManager.h"
#include "scene/SceneRig.h"
#include "services/NorqParentalGate.h"
#include "support/RandomTapper.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

engine::Settings Shipped() {
    engine::Settings shipped = app::DeclaredSettings();
    EXPECT_TRUE(shipped.LoadFile(engine::Settings::DefaultFile()));
    return shipped;
}

class BackAndGate : public ::testing::Test {
  protected:
    void Boot(bool answerConsent = true) {
        rig = std::make_unique<SceneRig>(Shipped(), 1280, 720, answerConsent);
    }
    services::NorqUtilities& hub() { return *services::NorqUtilities::Instance(); }
    services::NorqParentalGate& gate() { return *hub().parentalGate; }
    bool GateShown() { return hub().parentalGate && gate().IsShown(); }
    void Back() {
        rig->world.PressNextFrame(engine::Key::Escape);
        rig->Frames(2);
    }
    bool Quit() { return rig->world.application.IsQuitRequested(); }
    static engine::Vec2 HubPoint(const engine::GameObject* object) {
        engine::Vec2 point;
        EXPECT_TRUE(object && DemoPlay::HubScreenPoint(object->transform().position(), point));
        return point;
    }
    void PassGate() {
        ASSERT_TRUE(GateShown());
        for (int number : std::vector<int>(gate().AskedNumbers()))
            rig->TapAt(HubPoint(gate().AnswerButton(number)));
        EXPECT_FALSE(GateShown());
    }
    // The promoted game's banner at the top of the screen, as the configuration would show it.
    engine::GameObject* ShowPromotion() {
        auto game = std::make_shared<services::CrossPromoGame>();
        game->Bundle = "com.example.othergame";
        hub().Games.emplace({game});
        hub().fetchedGameCrossPromoAdType = services::CrossPromoAdType::BannerTop;
        engine::GameObject* placement =
            hub().bannerCanvas ? FindChild(hub().bannerCanvas.Get(), "BannerTop") : nullptr;
        EXPECT_NE(placement, nullptr);
        if (placement) placement->SetActive(true);
        hub().ShowCrossPromo();
        rig->Frames(1);
        return placement;
    }

    std::unique_ptr<SceneRig> rig;
};

TEST_F(BackAndGate, BackWithTheGateUpCancelsItAndNothingBehindItMoves) {
    Boot();
    // More games on the main menu, then Back: the gate goes, the game stays on the menu.
    rig->Tap(GameState::MainMenu, "MoreButton");
    ASSERT_TRUE(GateShown());
    Back();
    EXPECT_FALSE(GateShown());
    EXPECT_FALSE(Quit());
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});

    // The promotion on the egg station, then Back: the gate goes, the station stays.
    rig->Tap(GameState::MainMenu, "PlayButton");
    rig->Frames(3);
    engine::GameObject* banner = ShowPromotion();
    ASSERT_NE(banner, nullptr);
    rig->TapAt(HubPoint(banner));
    ASSERT_TRUE(GateShown());
    Back();
    EXPECT_FALSE(GateShown());
    EXPECT_EQ(rig->Stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CookingEgg}));
    EXPECT_TRUE(rig->opened.empty());

    // With nothing on top, Back goes back a screen, and quits on the menu, as before.
    Back();
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
    Back();
    EXPECT_TRUE(Quit());
}

// A first start: the gate stands before the consent question, then the question itself; Back
// under either never quits, and the question stays until it is answered.
TEST_F(BackAndGate, BackNeverQuitsUnderTheConsentQuestionOrTheGateBeforeIt) {
    Boot(false);
    ASSERT_TRUE(GateShown()) << "the shipped settings put the gate before the question";
    ASSERT_TRUE(hub().IsAskingForConsent());
    PassGate();
    ASSERT_TRUE(hub().consentPopUpLandscape->activeSelf());
    for (int press = 0; press < 3; ++press) Back();
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(hub().consentPopUpLandscape->activeSelf()) << "it waits for its answer";
    EXPECT_TRUE(hub().IsAskingForConsent());
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
    rig->TapAt(HubPoint(rig->world.scene().Find("Button_No")));
    EXPECT_FALSE(hub().IsAskingForConsent());
    Back();
    EXPECT_TRUE(Quit()) << "answered, nothing stands on top of the menu";
}

TEST_F(BackAndGate, BackOnTheGateBeforeTheConsentQuestionTurnsItAwayAndTheGameGoesOn) {
    Boot(false);
    ASSERT_TRUE(GateShown());
    Back();
    EXPECT_FALSE(GateShown());
    EXPECT_FALSE(Quit());
    EXPECT_FALSE(hub().IsAskingForConsent()) << "asked again at the next start";
    EXPECT_FALSE(rig->world.preferences.HasKey("USERCONSENT"));
    rig->Tap(GameState::MainMenu, "PlayButton");
    EXPECT_EQ(rig->Stack().back(), GameState::CookingEgg) << "the game plays on";
}

// On the decoration screen: Back closes the open item window (and a gate over it first) and
// keeps the plate and what is on it; the next Back leaves for the plate selection.
TEST_F(BackAndGate, BackClosesTheItemWindowAndKeepsThePlate) {
    Boot();
    rig->Show<game::BasePanel>(GameState::PlateSelection);
    rig->Tap(GameState::PlateSelection, "3");
    engine::Ref<ToppingsSceneOne_Breakfast> deco =
        rig->Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
    ASSERT_TRUE(deco);
    rig->Tap(GameState::Decoration, "FruitsButton");
    rig->Tap(GameState::Decoration, "2");
    rig->Drag(SceneRig::At(0.1f, 0.05f), SceneRig::At(0.1f, 0.05f));
    ASSERT_EQ(deco->ingredients.size(), 1u);
    const std::vector<GameState> stack = rig->Stack();
    ASSERT_EQ(stack.back(), GameState::Decoration);

    rig->Tap(GameState::Decoration, "FruitsButton");
    ASSERT_TRUE(deco->isWindowOpen);
    // The promotion tapped while the window is open: its gate stands over the window.
    engine::GameObject* banner = ShowPromotion();
    ASSERT_NE(banner, nullptr);
    rig->TapAt(HubPoint(banner));
    ASSERT_TRUE(GateShown());
    Back();
    EXPECT_FALSE(GateShown());
    ASSERT_TRUE(deco) << "the screen stays";
    EXPECT_TRUE(deco->isWindowOpen) << "the gate was on top";
    Back();
    ASSERT_TRUE(deco) << "the screen stays";
    EXPECT_FALSE(deco->isWindowOpen);
    EXPECT_EQ(rig->Stack(), stack);
    EXPECT_EQ(deco->ingredients.size(), 1u) << "the placed item stays";
    EXPECT_EQ(game::GameManager::Instance()->plateIndex, "3");
    EXPECT_TRUE(deco->isItemSelected);
    EXPECT_TRUE(rig->opened.empty());

    Back();
    EXPECT_EQ(rig->Stack().back(), GameState::PlateSelection);
}

// The gate is modal for the screens that read the pointer themselves too: a press on it stamps no
// item on the plate beneath and bites nothing of the picture being eaten.
TEST_F(BackAndGate, PressesOnTheGateNeitherStampNorBiteThePlateBeneath) {
    Boot();
    engine::Ref<ToppingsSceneOne_Breakfast> deco =
        rig->Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
    ASSERT_TRUE(deco);
    rig->Tap(GameState::Decoration, "FruitsButton");
    rig->Tap(GameState::Decoration, "2");
    ASSERT_TRUE(deco->isItemSelected);
    rig->Seconds(3);  // the pointer hint goes
    // On the plate, where a stamp would land, lies only the gate's backdrop.
    const engine::Vec2 onThePlate = SceneRig::At(0.0f, 0.02f);
    engine::GameObject* banner = ShowPromotion();
    ASSERT_NE(banner, nullptr);
    rig->TapAt(HubPoint(banner));
    ASSERT_TRUE(GateShown());
    rig->TapAt(onThePlate);
    EXPECT_FALSE(GateShown()) << "the press beside the numbers turned the gate away";
    EXPECT_TRUE(deco->ingredients.empty()) << "and stamped nothing";
    rig->Frames(2);
    EXPECT_TRUE(deco->ingredients.empty());

    // Eating: the rate button's gate, answered with the numbers over the plate.
    rig->TapAt(SceneRig::At(0.1f, 0.05f));
    ASSERT_EQ(deco->ingredients.size(), 1u) << "without a gate the press stamps";
    rig->Tap(GameState::Decoration, "nextBtn");
    rig->Seconds(0.3);
    ASSERT_TRUE(deco->isEatingStarted);
    // Each time with the gate up: what the picture is then, and after the presses on the gate.
    rig->Tap(GameState::Decoration, "rateBtn");
    ASSERT_TRUE(GateShown());
    std::vector<uint8_t> picture = deco->mpaint->pixels;
    rig->TapAt(onThePlate);  // beside the numbers: turned away
    EXPECT_FALSE(GateShown());
    rig->Frames(2);
    EXPECT_TRUE(deco->mpaint->pixels == picture) << "the press beside the numbers bit nothing";
    rig->Tap(GameState::Decoration, "rateBtn");
    picture = deco->mpaint->pixels;
    PassGate();
    rig->Frames(2);
    EXPECT_TRUE(deco->mpaint->pixels == picture) << "the taps on the numbers bit nothing";
    EXPECT_EQ(rig->opened.size(), 1u);
}

// A child at the screen: each try taps or holds rate, more games or the promotion banner, then
// taps and holds at random over the whole screen until the gate it brings up closes.
TEST_F(BackAndGate, RandomTapsAndHoldsOnTheLinksOutOpenNoLink) {
    Boot();
    engine::GameObject* banner = ShowPromotion();
    ASSERT_NE(banner, nullptr);
    const engine::Vec2 links[] = {rig->ButtonPoint(GameState::MainMenu, "RateButton"),
                                  rig->ButtonPoint(GameState::MainMenu, "MoreButton"),
                                  HubPoint(banner)};
    testsupport::RandomTapper child(rig->world.script, 7);
    constexpr int kTriesPerLink = 40;
    int gates = 0;
    for (int attempt = 0; attempt < kTriesPerLink; ++attempt) {
        for (const engine::Vec2 link : links) {
            // A tap on the link, or a hold of a third of a second.
            const int held = attempt % 2 == 0 ? 1 : 20;
            const int64_t frame = rig->world.script.NextFrame();
            rig->world.script.QueueDown(frame, link);
            rig->world.script.QueueUp(frame + held, link);
            rig->Frames(held + 2);
            ASSERT_TRUE(GateShown()) << "every link out asks the grown-ups first";
            ++gates;
            for (int action = 0; action < 40 && GateShown(); ++action)
                child.Act([&] { rig->Frames(1); }, [&] { return !GateShown(); });
            if (GateShown()) gate().Dismiss();
            ASSERT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
        }
    }
    std::printf(
        "random taps and holds on rate, more games and the promotion: %zu links opened in %d "
        "tries (%d taps, %d holds, %d two-finger holds at the gates)\n",
        rig->opened.size(), gates, child.taps, child.holds, child.twoFingerHolds);
    EXPECT_TRUE(rig->opened.empty());
    EXPECT_FALSE(Quit());
}

}  // namespace
}  // namespace scene
