// The grown-ups' gate, played with fingers on the hub's real gate: every link out of the game and
// the consent question wait for it; holding both spots for 3 seconds does what the tap would
// have done, cancel and a press beside the spots (the wrong answer) open nothing, and letting go
// early neither passes nor closes it. With the gate off the links open on the tap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSourceScripted.h"
#include "engine/render/Camera.h"
#include "services/HubFixture.h"
#include "services/NorqParentalGate.h"
#include "ui/UIEventSystem.h"
#include "ui/UIRoot.h"

namespace services {
namespace {

using Links = std::vector<std::string>;

// Screen points (1280 x 720, origin bottom left) of the gate's targets.
constexpr engine::Vec2 kLeftSpot{640 - 380, 360 + 20};
constexpr engine::Vec2 kRightSpot{640 + 380, 360 + 20};
constexpr engine::Vec2 kCancel{640, 360 - 190};
constexpr engine::Vec2 kBesideTheSpots{640, 360 + 20};

enum class Answer { Pass, Cancel, WrongAnswer, LetGoEarly, OneSpotOnly };

class ParentalGate : public testing::HubFixture {
  protected:
    ParentalGate() {
        platform.SetInputSource(&script);
        settings.parentalGate = true;
        settings.packageName = "com.example.breakfast";
    }
    // A returning player's hub (no consent question) with a promoted game known.
    void ReturningPlayersHub() {
        prefs.SetInt("USERCONSENT", 1);
        BuildHub();
        RunSeconds(1.5);  // the delayed start
        auto game = std::make_shared<CrossPromoGame>();
        game->Bundle = "com.example.othergame";
        hub->Games.emplace({game});
    }
    bool GateShown() { return hub->parentalGate && hub->parentalGate->IsShown(); }

    void Tap(engine::Vec2 at) {
        const int64_t frame = script.NextFrame();
        script.QueueTouch(frame, 1, engine::TouchPhase::Began, at);
        script.QueueTouch(frame + 1, 1, engine::TouchPhase::Ended, at);
        RunFrames(3);
    }
    // Two fingers on the two spots for `seconds`, then both let go.
    void HoldBothSpots(double seconds) {
        const int64_t frame = script.NextFrame();
        script.QueueTouch(frame, 1, engine::TouchPhase::Began, kLeftSpot);
        script.QueueTouch(frame, 2, engine::TouchPhase::Began, kRightSpot);
        const int64_t up = frame + testsupport::FramesIn(seconds);
        script.QueueTouch(up, 1, engine::TouchPhase::Ended, kLeftSpot);
        script.QueueTouch(up, 2, engine::TouchPhase::Ended, kRightSpot);
        RunFrames(static_cast<int>(up - frame) + 3);
    }
    // Answers the shown gate the given way.
    void Give(Answer answer) {
        switch (answer) {
            case Answer::Pass:
                HoldBothSpots(NorqParentalGate::kHoldSeconds + 0.1);
                break;
            case Answer::Cancel:
                Tap(kCancel);
                break;
            case Answer::WrongAnswer:
                Tap(kBesideTheSpots);
                break;
            case Answer::LetGoEarly:
                HoldBothSpots(2);
                break;
            case Answer::OneSpotOnly: {
                const int64_t frame = script.NextFrame();
                script.QueueTouch(frame, 1, engine::TouchPhase::Began, kLeftSpot);
                script.QueueTouch(frame + 240, 1, engine::TouchPhase::Ended, kLeftSpot);
                RunFrames(243);
                break;
            }
        }
    }

    engine::InputSourceScripted script;
};

struct Exit {
    const char* name;
    std::function<void(NorqUtilities&)> tap;
    std::string link;
};

// Every way out of the game the hub serves, each with every answer to the gate.
TEST_F(ParentalGate, EveryLinkOutOpensOnlyOnceTheGateIsPassed) {
    const Exit exits[] = {
        {"privacy policy", [](NorqUtilities& h) { h.Button_PrivacyPolicyLinkClicked(); },
         "https://example.com/privacy"},
        {"promotion banner", [](NorqUtilities& h) { h.ItemClicked(); },
         "market://details?id=com.example.othergame"},
        {"promotion video",
         [](NorqUtilities& h) {
             h.fetchedGameCrossPromoAdType = CrossPromoAdType::Video;
             h.ItemClicked();
         },
         "market://details?id=com.example.othergame"},
        {"rating prompt", [](NorqUtilities& h) { h.RateGame(false); },
         "market://details?id=com.example.breakfast"},
        {"a screen's store link",
         [](NorqUtilities& h) { h.OpenLinkOut("market://search?q=pub:Example"); },
         "market://search?q=pub:Example"},
    };
    struct Case {
        const char* name;
        Answer answer;
        bool opens;
        bool gateStays;
    } answers[] = {
        {"held 3 s", Answer::Pass, true, false},
        {"cancel", Answer::Cancel, false, false},
        {"wrong answer", Answer::WrongAnswer, false, false},
        {"let go after 2 s", Answer::LetGoEarly, false, true},
        {"one spot held 4 s", Answer::OneSpotOnly, false, true},
    };
    ReturningPlayersHub();
    for (const Exit& exit : exits) {
        for (const Case& c : answers) {
            SCOPED_TRACE(std::string(exit.name) + ", " + c.name);
            opened.clear();
            hub->fetchedGameCrossPromoAdType = CrossPromoAdType::BannerTopLeft;
            exit.tap(*hub);
            RunFrames(2);
            EXPECT_TRUE(opened.empty()) << "the tap alone opens nothing";
            ASSERT_TRUE(GateShown());
            Give(c.answer);
            EXPECT_EQ(opened, c.opens ? Links{exit.link} : Links{});
            EXPECT_EQ(GateShown(), c.gateStays);
            if (c.gateStays) {
                // An early let-go starts the hold again: a full hold still passes.
                HoldBothSpots(NorqParentalGate::kHoldSeconds + 0.1);
                EXPECT_EQ(opened, Links{exit.link});
                EXPECT_FALSE(GateShown());
            }
        }
    }
}

struct ConsentCase {
    const char* name;
    Answer answer;
    bool asked;  // the consent pop-up came up
};

class ConsentBehindTheGate : public ParentalGate,
                             public ::testing::WithParamInterface<ConsentCase> {};

// A first run's consent question: the gate comes first, with the game waiting as for the
// question; passing it asks the question, turning it away leaves it unanswered and lets the game
// go on without the services.
TEST_P(ConsentBehindTheGate, TheQuestionComesOnlyOncePassed) {
    const ConsentCase& c = GetParam();
    BuildHub();
    RunFrames(1);
    ASSERT_TRUE(GateShown());
    EXPECT_FALSE(hub->consentPopUpLandscape->activeSelf()) << "the gate comes first";
    EXPECT_EQ(world.time().timeScale(), 0);
    Give(c.answer);
    EXPECT_FALSE(GateShown());
    EXPECT_EQ(hub->consentPopUpLandscape->activeSelf(), c.asked);
    EXPECT_EQ(hub->IsAskingForConsent(), c.asked);
    EXPECT_EQ(world.time().timeScale(), c.asked ? 0 : 1);
    EXPECT_FALSE(prefs.HasKey("USERCONSENT")) << "nothing is answered for the player";
    RunSeconds(8);
    EXPECT_FALSE(hub->ADNETWORKSTARTED) << "no services before an answer";
    if (c.asked) {
        hub->ConsentReceived(true);
        EXPECT_EQ(prefs.GetInt("USERCONSENT", -1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentBehindTheGate,
                         ::testing::Values(ConsentCase{"Passed", Answer::Pass, true},
                                           ConsentCase{"Cancelled", Answer::Cancel, false},
                                           ConsentCase{"WrongAnswer", Answer::WrongAnswer, false}),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ParentalGate, AnsweringTheQuestionAnotherWayTakesTheGateDown) {
    BuildHub();
    RunFrames(1);
    ASSERT_TRUE(GateShown());
    hub->ConsentReceived(false);  // as --consent no does
    EXPECT_FALSE(GateShown());
    EXPECT_EQ(world.time().timeScale(), 1);
}

TEST_F(ParentalGate, WithTheGateOffEveryLinkOpensOnTheTap) {
    settings.parentalGate = false;
    ReturningPlayersHub();
    hub->Button_PrivacyPolicyLinkClicked();
    hub->ItemClicked();
    hub->RateGame(false);
    EXPECT_EQ(opened,
              (Links{"https://example.com/privacy", "market://details?id=com.example.othergame",
                     "market://details?id=com.example.breakfast"}));
    EXPECT_FALSE(GateShown());
}

TEST_F(ParentalGate, WhileTheGateIsUpTheGameBeneathHearsNoPress) {
    engine::GameObject* gameUi = world.scene().CreateObject("UI Root");
    ui::UIEventSystem* gameRouter = gameUi->AddComponent<ui::UIRoot>()
                                        ->MakeCamera()
                                        ->gameObject()
                                        ->GetComponent<ui::UIEventSystem>();
    ReturningPlayersHub();
    ASSERT_TRUE(gameRouter->enabled());
    hub->RateGame(false);
    RunFrames(1);
    EXPECT_FALSE(gameRouter->enabled());
    // A second link while it asks: refused, the first request keeps the gate.
    hub->Button_PrivacyPolicyLinkClicked();
    HoldBothSpots(NorqParentalGate::kHoldSeconds + 0.1);
    EXPECT_EQ(opened, Links{"market://details?id=com.example.breakfast"});
    EXPECT_TRUE(gameRouter->enabled());
}

}  // namespace
}  // namespace services
