// The boot scene: everything the first frames need is there, the main menu is shown, and the
// back key on it quits. Built step by step a piece at a time (as the browser spreads it over
// frames), it is the same scene as built at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/GameManager.h"
#include "game/GameNavigationController.h"
#include "game/SoundManager.h"
#include "scene/BootScene.h"
#include "services/NorqUtilities.h"
#include "support/HeadlessWorld.h"
#include "support/SceneDescription.h"

namespace scene {
namespace {

TEST(BootScene, ShowsTheMainMenuAfterRegisteringTheEightScreens) {
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
    BuildBootScene(world.scene());
    world.Frames(2);

    std::vector<std::string> creating;
    for (const std::string& line : log.Texts())
        if (line.rfind("Creating Menu ", 0) == 0) creating.push_back(line);
    EXPECT_EQ(creating, (std::vector<std::string>{
                            "Creating Menu MainMenu", "Creating Menu CookingEgg",
                            "Creating Menu CookingSausage", "Creating Menu CookingBacon",
                            "Creating Menu Toster", "Creating Menu PlateSelection",
                            "Creating Menu Decoration", "Creating Menu Gallery"}));
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    auto* navigation = game::GameNavigationController::Instance();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->navigationStack, std::vector<game::GameState>{game::GameState::MainMenu});
    // Templates stay inactive; the menu is shown as a fresh copy under the camera.
    for (const auto& [state, panel] : navigation->panelsTable)
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << panel->gameObject()->name;
    ASSERT_EQ(navigation->createdPanels.size(), 1u);
    game::BasePanel* menu = navigation->createdPanels.begin()->second.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->state, game::GameState::MainMenu);
    EXPECT_TRUE(menu->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->gameObject()->parent(), world.scene().FindWithTag("Camera"));
    EXPECT_EQ(world.scene().FindObjectsOfType<game::GameManager>().size(), 1u);
    EXPECT_EQ(game::GameManager::Instance()->breakfast_fruitsList.size(), 11u);
    EXPECT_NE(game::SoundManager::Instance(), nullptr);
    EXPECT_NE(services::NorqUtilities::Instance(), nullptr);
    EXPECT_EQ(log.Count("is needed in the scene"), 0u);  // nothing had to be created

    // Once the consent question is answered nothing stands on top of the menu.
    services::NorqUtilities::Instance()->ConsentReceived(false);
    world.PressNextFrame(engine::Key::Escape);
    world.Frames(1);
    EXPECT_TRUE(world.application.IsQuitRequested());
}

TEST(BootScene, BuiltAPieceAtATimeIsTheSceneBuiltAtOnce) {
    std::vector<std::string> atOnce;
    {
        testsupport::HeadlessWorld world;
        BuildBootScene(world.scene());
        atOnce = testsupport::DescribeScene(world.scene());
    }
    testsupport::HeadlessWorld world;
    engine::LogCapture log;
    const BootBudget spent = BootBudget::Until(BootBudget::Clock::time_point{});
    std::vector<BootStep> steps = BootSteps();
    size_t runs = 0;
    for (BootStep& step : steps) {
        ++runs;
        while (!step.run(world.scene(), spent)) ++runs;
    }
    // Clips, screens and pictures come in pieces of their own.
    EXPECT_GT(runs, steps.size() + 14 + 7);
    EXPECT_EQ(testsupport::DescribeScene(world.scene()), atOnce);

    world.Frames(2);
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    auto* navigation = game::GameNavigationController::Instance();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->navigationStack, std::vector<game::GameState>{game::GameState::MainMenu});
    EXPECT_EQ(navigation->panelsTable.size(), 8u);
}

}  // namespace
}  // namespace scene
