// The singleton getter (creation, reuse, duplicates, quitting) as GameManager uses it, and the
// game manager's own state.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "support/HeadlessWorld.h"

namespace game {
namespace {

constexpr const char* kQuittingWarning =
    "[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create "
    "again - returning null.";

// Sets the tag before adding the component, because the creation hook of an active object runs
// inside AddComponent and should already find the object tagged.
engine::GameObject* AddTaggedManager(engine::Scene& scene, const std::string& name) {
    engine::GameObject* object = scene.CreateObject(name);
    object->tag = std::string(GameManager::kTag);
    object->AddComponent<GameManager>();
    return object;
}

TEST(Singleton, ASceneWithoutAManagerGetsOneCreatedWithItsCatalogsBuilt) {
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "(singleton) GameManager");
    EXPECT_TRUE(manager->gameObject()->SurvivesSceneChanges());
    EXPECT_EQ(log.Count("[Singleton] An instance of GameManager is needed in the scene, so "
                        "'(singleton) GameManager (GameObject)' was created with "
                        "SetSurviveSceneChanges."),
              1u);
    // No frame has run yet, so the four lists must be filled by the time Instance() returns. The
    // check fixes their sum, not the size of each list.
    EXPECT_EQ(manager->breakfast_fruitsList.size() + manager->breakfast_extrasList.size() +
                  manager->breakfast_breadsList.size() + manager->breakfast_drinksList.size(),
              40u);
    EXPECT_FALSE(manager->isSoundPaused);
    EXPECT_EQ(manager->depthIndex, 3);

    // Drops the creation message, so that the empty log below speaks for the second call alone.
    log.Clear();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_TRUE(log.Lines().empty());  // a stored instance is returned without a lookup
}

TEST(Singleton, AManagerPlacedInTheSceneIsFoundAndUsed) {
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
    engine::GameObject* placed = AddTaggedManager(world.scene(), "GameManager");
    EXPECT_EQ(GameManager::Instance(), placed->GetComponent<GameManager>());
    // The capture began before the manager was added, so this single report covers both the adding
    // and the getter call.
    EXPECT_EQ(log.Count("[Singleton] Using instance already created: GameManager"), 1u);
    EXPECT_EQ(log.Count("is needed in the scene"), 0u);
}

TEST(Singleton, TwoTaggedManagersKeepTheOlderAndDoNotBlockTheGetter) {
    testsupport::HeadlessWorld world;
    engine::GameObject* older = AddTaggedManager(world.scene(), "GameManager");
    // The newer object is held by a Ref because it is about to be destroyed: the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> newer = AddTaggedManager(world.scene(), "GameManager 2");
    world.Frames(1);
    EXPECT_FALSE(newer);
    EXPECT_TRUE(older->SurvivesSceneChanges());
    // The duplicate's destruction must not count as the end of the application. If it did, the
    // getter would return null although the older manager is still alive.
    EXPECT_FALSE(GameManager::ApplicationIsQuitting());
    EXPECT_EQ(GameManager::Instance(), older->GetComponent<GameManager>());
}

TEST(Singleton, TwoManagersFoundAtOnceAreAnErrorAndTheFirstIsReturned) {
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
    engine::GameObject* group = world.scene().CreateObject("group");
    // Keeps the creation hooks from running while the two managers are added. In an active group
    // the first hook would run inside AddComponent, before the second manager existed, and the
    // lookup could not find two.
    group->SetActive(false);
    engine::GameObject* first = world.scene().CreateObject("first", group);
    first->AddComponent<GameManager>();
    world.scene().CreateObject("second", group)->AddComponent<GameManager>();
    group->SetActive(true);  // the first creation hook's lookup sees both
    // One report is expected for the whole activation, not one per manager.
    EXPECT_EQ(log.Count("[Singleton] Something went really wrong  - there should never be more "
                        "than 1 singleton! Reopenning the scene might fix it."),
              1u);
    EXPECT_EQ(GameManager::Instance(), first->GetComponent<GameManager>());
}

// The inner block ends the first world before the second is built. The quitting state outlives the
// destroyed manager within a run, but must be gone in the next one, or later tests would get null
// from the getter.
TEST(Singleton, DestroyingTheLastManagerEndsTheGetterForThisRunOnly) {
    {
        testsupport::HeadlessWorld world;
        // Destroys at once, so the quitting state can be checked without running a frame.
        world.scene().DestroyImmediate(AddTaggedManager(world.scene(), "GameManager"));
        EXPECT_TRUE(GameManager::ApplicationIsQuitting());
        engine::LogCapture log;
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_EQ(log.Count(kQuittingWarning), 1u);
        // Returning null is not enough: the refused call must not leave a newly created object in
        // the scene either.
        EXPECT_EQ(world.scene().Find("(singleton) GameManager"), nullptr);
        // The base destroy hook ends the getter of its own type only.
        EXPECT_NE(SoundManager::Instance(), nullptr);
    }
    testsupport::HeadlessWorld nextRun;
    EXPECT_FALSE(GameManager::ApplicationIsQuitting());
    EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST(GameManager, PauseStopsScaledTimeAndUnpauseStartsIt) {
    testsupport::HeadlessWorld world;
    GameManager* manager = GameManager::Instance();
    // Paused before the first frame, so scaled time is still at its start and can be compared with
    // exactly 0.0 after three frames. The same three frames after UnPauseGame must move it.
    manager->PauseGame();
    EXPECT_TRUE(manager->isPaused);
    world.Frames(3);
    EXPECT_EQ(world.engine.time().time(), 0.0);
    manager->UnPauseGame();
    EXPECT_FALSE(manager->isPaused);
    world.Frames(3);
    EXPECT_GT(world.engine.time().time(), 0.0);
}

TEST(GameManager, FirstSessionPlayedReadsAnyNonZeroValueAsTrue) {
    testsupport::HeadlessWorld world;
    GameManager* manager = GameManager::Instance();
    EXPECT_FALSE(manager->firstSessionPlayed());
    // Writes the stored number directly, bypassing the setter, which writes just 1 or 0. A test
    // for "equals 1" or "greater than 0" would fail here on 7 or -1.
    for (auto [stored, expected] : {std::pair{0, false}, {1, true}, {7, true}, {-1, true}}) {
        world.preferences.SetInt("FirstSessionPlayed", stored);
        EXPECT_EQ(manager->firstSessionPlayed(), expected) << stored;
    }
    manager->SetFirstSessionPlayed(true);
    // The default of -5 is neither 0 nor 1, so a setter that stored nothing would show up instead
    // of passing by luck.
    EXPECT_EQ(world.preferences.GetInt("FirstSessionPlayed", -5), 1);
    manager->SetFirstSessionPlayed(false);
    EXPECT_EQ(world.preferences.GetInt("FirstSessionPlayed", -5), 0);
}

}  // namespace
}  // namespace game
