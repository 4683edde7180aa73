// The browser's boot on a platform with late devices, driven frame by frame as the browser does:
// the renderer waits for the page's warm-up while the rest of the scene is built, the scene is
// the one built at once, and a renderer that cannot start the game stops the boot there.
#include "app/LateDeviceBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "game/GameNavigationController.h"
#include "scene/BootScene.h"
#include "support/Frames.h"
#include "support/RunOptions.h"
#include "support/SceneDescription.h"

namespace app {
namespace {

using Clock = scene::BootBudget::Clock;

run::PlatformOptions DrawnWithAds(bool devicesLater) {
    run::PlatformOptions options = testsupport::TestRunOptions();
    options.draw = true;
    options.adStandIns = true;
    options.devicesLater = devicesLater;
    return options;
}

TEST(LateDeviceBoot, BuildsTheSceneWhileTheRendererWaitsAndEndsWithTheSceneBuiltAtOnce) {
    std::vector<std::string> atOnce;
    {
        run::Platform platform({}, DrawnWithAds(false));
        scene::BuildBootScene(platform.engine.scene());
        atOnce = testsupport::DescribeScene(platform.engine.scene());
    }
    engine::LogCapture log;
    run::Platform platform({}, DrawnWithAds(true));
    EXPECT_EQ(platform.audio, nullptr);
    EXPECT_EQ(platform.renderer, nullptr);
    ASSERT_NE(platform.ads, nullptr);

    bool warm = false;
    int started = 0;
    BootPhase boot;
    AddLateDeviceBoot(
        boot, platform, [&] { return warm; },
        [&] {
            ++started;
            return platform.renderer != nullptr;
        });
    // One run a frame; the page stays cold for far more frames than the scene's first steps take.
    for (int frame = 0; frame < 2000; ++frame) boot.RunFrame(Clock::time_point{});
    EXPECT_FALSE(boot.Done());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(platform.renderer, nullptr);
    ASSERT_NE(platform.audio, nullptr);
    EXPECT_EQ(platform.engine.services().audio, platform.audio.get());
    // Everything but the pictures is there before the renderer is.
    ASSERT_NE(game::GameNavigationController::Instance(), nullptr);
    EXPECT_EQ(game::GameNavigationController::Instance()->panels.size(), 8u);

    warm = true;
    for (int frame = 0; frame < 2000 && !boot.Done(); ++frame) boot.RunFrame(Clock::time_point{});
    ASSERT_TRUE(boot.Done());
    EXPECT_EQ(started, 1);
    ASSERT_NE(platform.renderer, nullptr);
    EXPECT_EQ(testsupport::DescribeScene(platform.engine.scene()), atOnce);

    testsupport::RunFrames(platform.engine, 2);
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(game::GameNavigationController::Instance()->navigationStack,
              std::vector<game::GameState>{game::GameState::MainMenu});
}

TEST(LateDeviceBoot, ARendererThatCannotStartTheGameStopsTheBootThere) {
    run::Platform platform({}, DrawnWithAds(true));
    int started = 0;
    BootPhase boot;
    AddLateDeviceBoot(
        boot, platform, [] { return true; },
        [&] {
            ++started;
            return false;
        });
    for (int frame = 0; frame < 3000; ++frame) boot.RunFrame(Clock::time_point{});
    EXPECT_FALSE(boot.Done());
    EXPECT_EQ(started, 1);  // asked once, not every frame after
}

}  // namespace
}  // namespace app
