// Praise on the real screens: each finished step (both pieces in the pan, the toast up, a plate
// chosen, an item kept on the plate, a drink shown, an item unlocked by its video) brings a short
// sparkle at the thing done and the sparkle sound once; the sparkle removes itself within about a
// second. Nothing else on the way there sparkles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "game/GameManager.h"
#include "scene/SceneRig.h"
#include "ui/TweenScale.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

size_t SparkleSounds(SceneRig& rig) {
    size_t count = 0;
    for (const engine::AudioEvent& event : rig.world.recording().Events())
        count += event.clip == "sparkle" && event.kind == engine::AudioEvent::Kind::OneShot;
    return count;
}

// The sparkles showing under `root`.
void CollectSparkles(engine::GameObject* root, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : root->transform().children()) {
        engine::GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (object.name == "sparkle") out.push_back(&object);
        CollectSparkles(&object, out);
    }
}

ToppingsSceneOne_Breakfast* Decoration(SceneRig& rig) {
    return rig.Panel<ToppingsSceneOne_Breakfast>(GameState::Decoration);
}

// One row: on `screen`, after the taps `before`, `finish` ends the step; `praised` is the object
// the sparkle must stand on.
struct PraisedStep {
    const char* what;
    GameState screen;
    std::vector<std::string> before;
    std::function<void(SceneRig&)> finish;
    std::function<engine::GameObject*(SceneRig&)> praised;
};

std::function<void(SceneRig&)> TapOn(GameState screen, std::string name) {
    return [screen, name](SceneRig& rig) { rig.Tap(screen, name); };
}
std::function<engine::GameObject*(SceneRig&)> Named(GameState screen, std::string name) {
    return [screen, name](SceneRig& rig) { return rig.Find(screen, name); };
}

const PraisedStep kPraisedSteps[] = {
    {"both eggs in the pan",
     GameState::CookingEgg,
     {"oilBtn", "onBtn", "eggBtn"},
     TapOn(GameState::CookingEgg, "eggBtn2"),
     Named(GameState::CookingEgg, "oilTxt")},
    {"the toast up",
     GameState::Toster,
     {"onBtn"},
     [](SceneRig& rig) { rig.Seconds(7.1); },
     Named(GameState::Toster, "bakedBread")},
    {"a plate chosen",
     GameState::PlateSelection,
     {},
     TapOn(GameState::PlateSelection, "3"),
     Named(GameState::PlateSelection, "3")},
    {"an item kept on the plate",
     GameState::Decoration,
     {"FruitsButton", "2"},
     [](SceneRig& rig) { rig.Drag(SceneRig::At(0.1f, 0.05f), SceneRig::At(0.1f, 0.05f)); },
     [](SceneRig& rig) -> engine::GameObject* {
         auto* deco = Decoration(rig);
         return deco && !deco->ingredients.empty() ? deco->ingredients.back().Get() : nullptr;
     }},
    {"a drink shown",
     GameState::Decoration,
     {"DrinksButton"},
     TapOn(GameState::Decoration, "1"),
     Named(GameState::Decoration, "drinkTxt")},
    {"an item unlocked by its video",
     GameState::Decoration,
     {"FruitsButton"},
     [](SceneRig& rig) {
         const catalog::BaseItem* item =
             game::GameManager::Instance()->breakfast_fruitsList.Find("3");
         ASSERT_NE(item, nullptr);
         Decoration(rig)->RewardUser(*item);
         rig.Frames(2);
     },
     [](SceneRig& rig) { return FindChild(rig.Find(GameState::Decoration, "FruitsGrid"), "3"); }},
};

TEST(Praise, EachFinishedStepSparklesAtTheThingDoneWithTheSparkleSound) {
    for (const PraisedStep& step : kPraisedSteps) {
        SCOPED_TRACE(step.what);
        SceneRig rig;
        rig.navigation().PushPanel(step.screen);
        rig.Frames(3);
        for (const std::string& name : step.before) rig.Tap(step.screen, name);
        engine::GameObject* screen = rig.Screen(step.screen);
        ASSERT_NE(screen, nullptr);
        std::vector<engine::GameObject*> sparkles;
        CollectSparkles(screen, sparkles);
        EXPECT_TRUE(sparkles.empty()) << "no sparkle before the step is done";
        EXPECT_EQ(SparkleSounds(rig), 0u);

        step.finish(rig);
        engine::GameObject* praised = step.praised(rig);
        ASSERT_NE(praised, nullptr);
        sparkles.clear();
        CollectSparkles(screen, sparkles);
        ASSERT_EQ(sparkles.size(), 1u);
        const engine::Vec3 at = sparkles[0]->transform().position();
        const engine::Vec3 thing = praised->transform().position();
        EXPECT_NEAR(at.x, thing.x, 1e-3f);
        EXPECT_NEAR(at.y, thing.y, 1e-3f);
        EXPECT_EQ(SparkleSounds(rig), 1u);

        rig.Seconds(1.2);
        sparkles.clear();
        CollectSparkles(screen, sparkles);
        EXPECT_TRUE(sparkles.empty()) << "the sparkle is short";
    }
}

// The item a video unlocked is takeable at once: it pulses with the others of its open window.
TEST(Praise, AnItemUnlockedWhileItsWindowIsOpenPulsesAtOnce) {
    SceneRig rig;
    auto* deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "FruitsButton");
    engine::GameObject* button = FindChild(rig.Find(GameState::Decoration, "FruitsGrid"), "3");
    ASSERT_NE(button, nullptr);
    auto* pulse = button->GetComponent<ui::TweenScale>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->enabled()) << "a locked item does not invite";
    deco->RewardUser(*game::GameManager::Instance()->breakfast_fruitsList.Find("3"));
    EXPECT_TRUE(pulse->enabled());
    rig.Tap(GameState::Decoration, "CloseButton");
    EXPECT_FALSE(pulse->enabled()) << "a closed window's items stand still";
}

}  // namespace
}  // namespace scene
