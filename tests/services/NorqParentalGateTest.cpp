// The grown-ups' gate, played with taps on the hub's real gate: every link out of the game and the
// consent question wait for it; tapping the asked numbers in order does what the tap would have
// done, while cancel, the back key, a press beside the buttons and any other number open nothing.
// Each showing asks afresh, and a seeded random tapper (a child at the screen) passes it well
// under once in a thousand tries. With the gate off the links open on the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputSourceScripted.h"
#include "engine/render/Camera.h"
#include "services/HubFixture.h"
#include "services/NorqParentalGate.h"
#include "support/RandomTapper.h"
#include "ui/UIEventSystem.h"
#include "ui/UILabel.h"
#include "ui/UIPopUp.h"
#include "ui/UIRoot.h"

namespace services {
namespace {

using Links = std::vector<std::string>;

// A point of the 1280 x 720 screen where only the gate's backdrop lies.
constexpr engine::Vec2 kBesideTheButtons{90, 360};

enum class Answer {
    Right,
    Cancel,
    Back,
    PressBeside,
    NotAsked,
    OutOfOrder,
    FirstTwice,
    RightThenBeside,
    SlideOff
};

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
        hub->parentalGate->SeedQuestions(7);
        RunSeconds(1.5);  // the delayed start
        auto game = std::make_shared<CrossPromoGame>();
        game->Bundle = "com.example.othergame";
        hub->Games.emplace({game});
    }
    NorqParentalGate& gate() { return *hub->parentalGate; }
    bool GateShown() { return hub->parentalGate && hub->parentalGate->IsShown(); }

    // Where a widget of the hub's UI is on the screen.
    engine::Vec2 PointOf(const engine::GameObject* object) {
        engine::GameObject* cameraObject = world.scene().Find("NorqUICamera");
        EXPECT_NE(cameraObject, nullptr);
        EXPECT_NE(object, nullptr);
        if (!cameraObject || !object) return {};
        const engine::Vec3 p = cameraObject->GetComponent<engine::Camera>()->WorldToScreenPoint(
            object->transform().position());
        return {p.x, p.y};
    }
    engine::Vec2 NumberPoint(int number) { return PointOf(gate().AnswerButton(number)); }
    // A number on the gate that it does not ask for.
    int NotAskedNumber() {
        for (int number = 1; number <= 9; ++number)
            if (gate().AnswerButton(number) &&
                std::find(gate().AskedNumbers().begin(), gate().AskedNumbers().end(), number) ==
                    gate().AskedNumbers().end())
                return number;
        ADD_FAILURE() << "every number shown is asked";
        return 0;
    }

    void Tap(engine::Vec2 at) {
        const int64_t frame = script.NextFrame();
        script.QueueTouch(frame, 1, engine::TouchPhase::Began, at);
        script.QueueTouch(frame + 1, 1, engine::TouchPhase::Ended, at);
        RunFrames(3);
    }
    void TapNumbers(const std::vector<int>& numbers) {
        for (int number : numbers) Tap(NumberPoint(number));
    }
    // Answers the shown gate the given way.
    void Give(Answer answer) {
        const std::vector<int> asked = gate().AskedNumbers();
        ASSERT_EQ(asked.size(), 2u);
        switch (answer) {
            case Answer::Right:
                TapNumbers(asked);
                break;
            case Answer::Cancel:
                Tap(PointOf(world.scene().Find("Button_Cancel")));
                break;
            case Answer::Back:
                EXPECT_TRUE(ui::UIPopUp::TakeBack(world.scene())) << "the gate takes the key";
                RunFrames(1);
                break;
            case Answer::PressBeside:
                Tap(kBesideTheButtons);
                break;
            case Answer::NotAsked:
                TapNumbers({NotAskedNumber()});
                break;
            case Answer::OutOfOrder:
                TapNumbers({asked[1], asked[0]});
                break;
            case Answer::FirstTwice:
                TapNumbers({asked[0], asked[0]});
                break;
            case Answer::RightThenBeside:
                TapNumbers({asked[0]});
                EXPECT_EQ(gate().Tapped(), 1);
                Tap(kBesideTheButtons);
                break;
            case Answer::SlideOff: {
                // Pressed on the right number, then the finger slides away before letting go.
                const engine::Vec2 from = NumberPoint(asked[0]);
                const int64_t frame = script.NextFrame();
                script.QueueTouch(frame, 1, engine::TouchPhase::Began, from);
                script.QueueTouch(frame + 2, 1, engine::TouchPhase::Moved,
                                  from + engine::Vec2{0, 200});
                script.QueueTouch(frame + 4, 1, engine::TouchPhase::Ended,
                                  from + engine::Vec2{0, 200});
                RunFrames(6);
                EXPECT_EQ(gate().Tapped(), 0);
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
TEST_F(ParentalGate, EveryLinkOutOpensOnlyOnceTheAskedNumbersAreTapped) {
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
        {"the asked numbers in order", Answer::Right, true, false},
        {"cancel", Answer::Cancel, false, false},
        {"the back key", Answer::Back, false, false},
        {"a press beside the buttons", Answer::PressBeside, false, false},
        {"a number not asked", Answer::NotAsked, false, false},
        {"the asked numbers the other way round", Answer::OutOfOrder, false, false},
        {"the first number twice", Answer::FirstTwice, false, false},
        {"the first number, then beside", Answer::RightThenBeside, false, false},
        {"a press sliding off the first number", Answer::SlideOff, false, true},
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
                // A press that answered nothing leaves the question as it was: it still passes.
                Give(Answer::Right);
                EXPECT_EQ(opened, Links{exit.link});
                EXPECT_FALSE(GateShown());
            }
        }
    }
}

// Each showing draws its own question and lays its numbers out anew: over many showings every
// pair of numbers tends to come up, and the first number asked stands on every button.
TEST_F(ParentalGate, EachShowingAsksAfreshInWords) {
    ReturningPlayersHub();
    std::set<std::vector<int>> questions;
    std::set<std::string> firstAnswerButtons;
    for (int showing = 0; showing < 200; ++showing) {
        hub->RateGame(false);
        const std::vector<int> asked = gate().AskedNumbers();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_NE(asked[0], asked[1]);
        const std::string question = gate().Question();
        EXPECT_EQ(question, std::string("For grown-ups: tap ") +
                                NorqParentalGate::NumberWord(asked[0]) + ", then " +
                                NorqParentalGate::NumberWord(asked[1]));
        EXPECT_EQ(world.scene().Find("Question")->GetComponent<ui::UILabel>()->text, question);
        for (int number : asked) ASSERT_NE(gate().AnswerButton(number), nullptr) << number;
        questions.insert(asked);
        firstAnswerButtons.insert(gate().AnswerButton(asked[0])->name);
        gate().CancelClicked();
    }
    EXPECT_GT(questions.size(), 50u) << "of the 72 ordered pairs of 1..9";
    EXPECT_EQ(firstAnswerButtons.size(), static_cast<size_t>(NorqParentalGate::kAnswers));
}

// A child at the screen: seeded random taps, holds and two-finger holds anywhere, over thousands
// of showings of the gate. Each showing lasts until the gate closes (or 40 actions).
TEST_F(ParentalGate, RandomTapsAndHoldsPassItAtMostOnceInAThousandTries) {
    ReturningPlayersHub();
    testsupport::RandomTapper child(script, 20240601);
    constexpr int kTries = 20000;
    int passed = 0, turnedAway = 0, stillAsking = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        bool passedNow = false;
        ASSERT_TRUE(gate().Ask([&] { passedNow = true; }, [&] { ++turnedAway; }));
        for (int action = 0; action < 40 && GateShown(); ++action)
            child.Act([&] { RunFrames(1); }, [&] { return !GateShown(); });
        if (GateShown()) {
            ++stillAsking;
            gate().Dismiss();
        }
        passed += passedNow;
    }
    const double perThousand = 1000.0 * passed / kTries;
    std::printf(
        "grown-ups' gate against the random tapper: passed %d of %d tries (%.2f per thousand); "
        "turned away %d, still asking after 40 actions %d; %d taps, %d holds, %d two-finger "
        "holds\n",
        passed, kTries, perThousand, turnedAway, stillAsking, child.taps, child.holds,
        child.twoFingerHolds);
    EXPECT_LE(perThousand, 1.0);
    EXPECT_EQ(passed + turnedAway + stillAsking, kTries);
    EXPECT_TRUE(opened.empty());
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
    if (c.asked) {
        // The question waits for its answer: the back key leaves it up.
        EXPECT_TRUE(ui::UIPopUp::TakeBack(world.scene()));
        RunFrames(1);
        EXPECT_TRUE(hub->consentPopUpLandscape->activeSelf());
    }
    RunSeconds(8);
    EXPECT_FALSE(hub->ADNETWORKSTARTED) << "no services before an answer";
    if (c.asked) {
        hub->ConsentReceived(true);
        EXPECT_EQ(prefs.GetInt("USERCONSENT", -1), 1);
        EXPECT_FALSE(ui::UIPopUp::TakeBack(world.scene())) << "nothing stands on top any more";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentBehindTheGate,
                         ::testing::Values(ConsentCase{"Passed", Answer::Right, true},
                                           ConsentCase{"Cancelled", Answer::Cancel, false},
                                           ConsentCase{"BackKey", Answer::Back, false},
                                           ConsentCase{"WrongAnswer", Answer::NotAsked, false}),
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
    Give(Answer::Right);
    EXPECT_EQ(opened, Links{"market://details?id=com.example.breakfast"});
    EXPECT_TRUE(gameRouter->enabled());
}

// The message pop-up stands on top too: the back key closes it as its OK button does.
TEST_F(ParentalGate, TheBackKeyClosesTheMessagePopUp) {
    ReturningPlayersHub();
    hub->ShowMessagePopUp("Title", "Message");
    ASSERT_TRUE(hub->norqMessagePanel->activeSelf());
    EXPECT_TRUE(ui::UIPopUp::TakeBack(world.scene()));
    EXPECT_FALSE(hub->norqMessagePanel->activeSelf());
    EXPECT_FALSE(ui::UIPopUp::TakeBack(world.scene()));
}

}  // namespace
}  // namespace services
