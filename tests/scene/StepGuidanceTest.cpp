// Guidance on the real screens: at every step exactly the thing to touch next pulses (inside an
// open item window, the items that can be taken), a tap on something that is not the current
// step (or a picture that is no step, such as the pan) wiggles it with the soft not-now sound and
// changes nothing, a locked item with no video to show answers the same way, a tap on the veil
// under the item window makes the close button answer, and the waits show a dial that fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "behaviours/ProgressDial.h"
#include "catalog/BaseItem.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "game/FryingStation.h"
#include "game/GameManager.h"
#include "game/Toster_Breakfast.h"
#include "scene/SceneRig.h"
#include "ui/UIButton.h"
#include "ui/Wiggle.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

// The buttons of a live screen that pulse now: shown, with a scale tween that is playing.
void CollectPulsing(engine::GameObject* object, std::set<std::string>& out) {
    for (engine::Transform* child : object->transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (!c.activeInHierarchy()) continue;
        auto* pulse = c.GetComponent<ui::TweenScale>();
        if (c.GetComponent<ui::UIButton>() && pulse && pulse->enabled()) out.insert(c.name);
        CollectPulsing(&c, out);
    }
}

std::string Join(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

size_t NotNowSounds(SceneRig& rig) {
    size_t count = 0;
    for (const engine::AudioEvent& event : rig.world.recording().Events())
        count += event.clip == "not_now" && (event.kind == engine::AudioEvent::Kind::Play ||
                                             event.kind == engine::AudioEvent::Kind::OneShot);
    return count;
}

// One row: on `screen`, do `action` (a tap on the named button, "plate" for a stamp on the
// plate, "" for nothing), wait `wait` seconds, then exactly `pulsing` pulse. A row on a new
// screen starts it fresh.
struct Step {
    GameState screen;
    const char* action;
    double wait;
    std::set<std::string> pulsing;
};

const Step kSteps[] = {
    {GameState::CookingEgg, "", 0, {"oilBtn"}},
    {GameState::CookingEgg, "oilBtn", 0, {"onBtn"}},
    {GameState::CookingEgg, "onBtn", 0, {"eggBtn"}},
    {GameState::CookingEgg, "eggBtn", 0, {"eggBtn2"}},
    {GameState::CookingEgg, "eggBtn2", 0, {"saltBtn"}},
    {GameState::CookingEgg, "saltBtn", 0, {"pepperBtn"}},
    {GameState::CookingEgg, "pepperBtn", 1, {}},
    {GameState::CookingEgg, "", 3.1, {"nextBtn"}},
    {GameState::CookingBacon, "", 0, {"oilBtn"}},
    {GameState::CookingBacon, "oilBtn", 0, {"onBtn"}},
    {GameState::CookingBacon, "onBtn", 0, {"bacon1Btn"}},
    {GameState::CookingBacon, "bacon1Btn", 0, {"bacon2Btn"}},
    {GameState::CookingSausage, "", 0, {"oilBtn"}},
    {GameState::CookingSausage, "oilBtn", 0, {"onBtn"}},
    {GameState::CookingSausage, "onBtn", 0, {"sausage1Btn"}},
    {GameState::Toster, "", 0, {"onBtn"}},
    {GameState::Toster, "onBtn", 1, {}},
    {GameState::Toster, "", 6.1, {"nextBtn"}},
    {GameState::PlateSelection, "", 0, {"1", "2", "3", "4", "5", "6"}},
    {GameState::PlateSelection, "3", 0, {"nextBtn"}},
    {GameState::Decoration,
     "",
     0,
     {"FruitsButton", "BreadsButton", "DrinksButton", "ExtrasButton"}},
    // An open window: its items that can be taken (the first run's keys 1 and 2) pulse, the
    // buttons behind it stand still.
    {GameState::Decoration, "FruitsButton", 0, {"1", "2"}},
    {GameState::Decoration,
     "2",
     0,
     {"FruitsButton", "BreadsButton", "DrinksButton", "ExtrasButton"}},
    {GameState::Decoration, "plate", 0, {"nextBtn"}},
    {GameState::Decoration, "ExtrasButton", 0, {"1", "2"}},
    {GameState::Decoration, "CloseButton", 0, {"nextBtn"}},
};

TEST(StepGuidance, ExactlyTheNextThingToTouchPulsesAtEveryStep) {
    SceneRig rig;
    GameState shown = GameState::MainMenu;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(std::string(game::GameStateName(step.screen)) + " after '" + step.action +
                     "'");
        if (step.screen != shown) {
            rig.navigation().PushPanel(step.screen);
            rig.Frames(3);
            shown = step.screen;
        }
        const std::string action = step.action;
        if (action == "plate")
            rig.Drag(SceneRig::At(0.1f, 0.05f), SceneRig::At(0.1f, 0.05f));
        else if (!action.empty())
            rig.Tap(step.screen, action);
        rig.Seconds(step.wait);
        engine::GameObject* shown = rig.Screen(step.screen);
        ASSERT_NE(shown, nullptr);
        std::set<std::string> pulsing;
        CollectPulsing(shown, pulsing);
        EXPECT_EQ(pulsing, step.pulsing) << "pulsing: " << Join(pulsing);
    }
}

// The object's angle about the view axis, in degrees from -180 to 180.
float Angle(engine::GameObject* object) {
    float z = object->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// A tap off the current step: the object shakes (it turns and comes back), the soft sound plays
// once, and the step it would start has not run.
void ExpectNotNowAnswer(SceneRig& rig, engine::GameObject* object, engine::Vec2 point) {
    ASSERT_NE(object, nullptr);
    const size_t soundsBefore = NotNowSounds(rig);
    const float rest = Angle(object);
    rig.world.script.QueueTap(rig.world.script.NextFrame(), point);
    float widest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        rig.Frames(1);
        widest = std::max(widest, std::abs(Angle(object) - rest));
    }
    EXPECT_GT(widest, 4.0f) << "the object wiggles";
    rig.Seconds(1);
    EXPECT_NEAR(Angle(object), rest, 0.01f) << "and comes back to rest";
    EXPECT_EQ(NotNowSounds(rig), soundsBefore + 1) << "the soft sound plays once";
}

// One off-step case: on `screen`, after `before` taps, a tap on `target`; `unchanged` is an
// object the step would have shown (or that a tap on a picture with no step must leave hidden).
struct OffStep {
    GameState screen;
    std::vector<std::string> before;
    const char* target;
    const char* unchanged;
};

const OffStep kOffSteps[] = {
    {GameState::CookingEgg, {}, "saltBtn", "salt"},
    {GameState::CookingEgg, {"oilBtn"}, "eggBtn", "eggSimple"},
    {GameState::CookingBacon, {"oilBtn", "onBtn"}, "pepperBtn", "pepper"},
    {GameState::CookingSausage, {}, "onBtn", "fire"},
    {GameState::Toster, {"onBtn"}, "onBtn", "bakedBread"},
    // Pictures that take no step at all.
    {GameState::CookingEgg, {}, "Pan", "oilTxt"},
    {GameState::CookingEgg, {"oilBtn", "onBtn"}, "offBtn", "eggSimple"},
    {GameState::Toster, {}, "simpleBread", "smoke"},
    {GameState::Toster, {"onBtn"}, "Toaster", "bakedBread"},
};

TEST(StepGuidance, ATapOffTheCurrentStepWigglesWithTheSoftSoundAndRunsNothing) {
    for (const OffStep& c : kOffSteps) {
        SCOPED_TRACE(std::string(game::GameStateName(c.screen)) + ": " + c.target);
        SceneRig rig;
        rig.navigation().PushPanel(c.screen);
        rig.Frames(3);
        for (const std::string& name : c.before) rig.Tap(c.screen, name);
        engine::GameObject* target = rig.Find(c.screen, c.target);
        ASSERT_NE(target, nullptr);
        const engine::Vec2 point = DemoPlay::ScreenPoint(target->transform().position());
        ExpectNotNowAnswer(rig, target, point);
        engine::GameObject* unchanged = rig.Find(c.screen, c.unchanged);
        ASSERT_NE(unchanged, nullptr);
        EXPECT_FALSE(unchanged->activeSelf()) << c.unchanged << " stays hidden";
        EXPECT_TRUE(target->activeSelf()) << "the tapped object stays";
    }
}

class DecorationAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
        ASSERT_TRUE(deco);
        rig.Tap(GameState::Decoration, "FruitsButton");
        ASSERT_TRUE(deco->isWindowOpen);
    }
    SceneRig rig;
    engine::Ref<ToppingsSceneOne_Breakfast> deco;
};

TEST_F(DecorationAnswers, ALockedItemWithNoVideoWigglesItsLockAndUnlocksNothing) {
    // No ad network runs in this scene, so no video can be shown.
    engine::GameObject* row = rig.Find(GameState::Decoration, "FruitsGrid");
    ASSERT_NE(row, nullptr);
    engine::GameObject* button = FindChild(row, "3");
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->transform().children().empty());
    engine::GameObject* lock = &button->transform().children().front()->gameObject();
    ASSERT_TRUE(lock->activeSelf()) << "fruit 3 starts locked";
    ExpectNotNowAnswer(rig, lock, rig.ButtonPoint(GameState::Decoration, "3"));
    EXPECT_TRUE(lock->activeSelf());
    const catalog::BaseItem* item = game::GameManager::Instance()->breakfast_fruitsList.Find("3");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isLocked());
    EXPECT_TRUE(deco->isWindowOpen);
    EXPECT_FALSE(deco->isItemSelected);
}

TEST_F(DecorationAnswers, ATapOnTheVeilWigglesTheCloseButtonWhichPulsesUntilClosed) {
    engine::GameObject* close = rig.Find(GameState::Decoration, "CloseButton");
    ASSERT_NE(close, nullptr);
    auto* pulse = close->GetComponent<ui::TweenScale>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->enabled()) << "the close button waits quietly at first";
    ExpectNotNowAnswer(rig, close, SceneRig::At(0.1f, 0.05f));
    EXPECT_TRUE(pulse->enabled()) << "after a tap beside the window it pulses";
    EXPECT_TRUE(deco->isWindowOpen);
    rig.Tap(GameState::Decoration, "CloseButton");
    EXPECT_FALSE(deco->isWindowOpen);
    EXPECT_FALSE(pulse->enabled());
}

// The waits fill a dial: shown when the wait starts, lit a share at a time, hidden with the
// thing the wait was for.
struct Wait {
    GameState screen;
    std::vector<std::string> taps;
    double seconds;
};

TEST(StepGuidance, TheWaitsShowADialThatFillsAndGoesWhenTheWaitEnds) {
    const Wait waits[] = {
        {GameState::CookingEgg,
         {"oilBtn", "onBtn", "eggBtn", "eggBtn2", "saltBtn", "pepperBtn"},
         game::FryingStation::kNextButtonDelay},
        {GameState::Toster, {"onBtn"}, game::Toster_Breakfast::kToastingSeconds},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(game::GameStateName(w.screen));
        SceneRig rig;
        rig.navigation().PushPanel(w.screen);
        rig.Frames(3);
        engine::GameObject* dial = rig.Find(w.screen, "waitDial");
        ASSERT_NE(dial, nullptr);
        EXPECT_FALSE(dial->activeSelf()) << "no dial before the wait";
        for (const std::string& name : w.taps) rig.Tap(w.screen, name);
        ASSERT_TRUE(dial->activeInHierarchy());
        auto* fill = FindChild(dial, "Lights")->GetComponent<behaviours::ProgressDial>();
        ASSERT_NE(fill, nullptr);
        const int early = fill->litCount();
        rig.Seconds(w.seconds / 2);
        const int half = fill->litCount();
        EXPECT_LT(early, half) << "the dial fills as the seconds pass";
        EXPECT_LT(half, 8);
        rig.Seconds(w.seconds / 2 + 0.2);
        EXPECT_FALSE(dial->activeSelf()) << "the dial goes when the wait is over";
        EXPECT_TRUE(rig.Find(w.screen, "nextBtn")->activeSelf());
    }
}

}  // namespace
}  // namespace scene
