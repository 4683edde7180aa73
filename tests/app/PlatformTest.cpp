/*
 * Builds Platform objects from varied options and checks which parts exist, what the engine's
 * services point at, and what a run leaves on disk. Options go in at construction, the engine then
 * reaches the parts through its services, and running frames is what moves changed preferences to
 * the data folder. The log is captured around the preference runs, so a warning or error there
 * fails the test even when the files are right.
 */
#include "app/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/ScreenSettings.h"
#include "engine/system/DataFolder.h"
#include "support/Frames.h"
#include "support/HeadlessWorld.h"
#include "support/RunOptions.h"
#include "support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Counts the lines above Info level or otherwise different from it: the comparison gives true or
// false, which adds 1 or 0 to the sum.
size_t Troubles(const engine::LogCapture& log) {
    size_t n = 0;
    for (const engine::LogLine& line : log.Lines()) n += line.level != engine::LogLevel::Info;
    return n;
}

// One set of options with the parts expected from it. The three flags say whether the web service,
// the renderer and the ads must exist.
struct AssemblyCase {
    std::string name;
    PlatformOptions options;
    bool web, drawn, ads;
    int width, height;  // the screen the run draws and its settings name
};

// Each case starts from the shared test options and changes only what it names. The change is a
// plain function pointer, so the lambdas passed here cannot capture anything. Cases that give no
// size expect 1280 by 720.
AssemblyCase Case(std::string name, void (*change)(PlatformOptions&), bool web, bool drawn,
                  bool ads, int width = 1280, int height = 720) {
    PlatformOptions options = testsupport::TestRunOptions();
    change(options);
    return {std::move(name), options, web, drawn, ads, width, height};
}

TEST(Platform, AssemblesOnlyWhatItsOptionsAsk) {
    const AssemblyCase cases[] = {
        Case(
            "test run", [](PlatformOptions&) {}, false, false, false),
        Case(
            "with web", [](PlatformOptions& o) { o.web = true; }, true, false, false),
        Case(
            "with ad stand-ins", [](PlatformOptions& o) { o.adStandIns = true; }, false, false,
            true),
        Case(
            "drawn at the settings' size", [](PlatformOptions& o) { o.draw = true; }, false, true,
            false),
        Case(
            "drawn at a headless size",
            [](PlatformOptions& o) {
                o.draw = true;
                o.headlessWidth = 96;
                o.headlessHeight = 64;
            },
            false, true, false, 96, 64),
        Case(
            "everything", [](PlatformOptions& o) { o.web = o.draw = o.adStandIns = true; }, true,
            true, true),
    };
    for (const AssemblyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform for each case, so no part or setting carries over from the one before.
        Platform platform({}, c.options);
        const engine::EngineServices& services = platform.engine.services();
        EXPECT_EQ(services.web != nullptr, c.web);
        if (c.web) {
            EXPECT_EQ(services.web, &platform.web);
        }
        EXPECT_EQ(platform.renderer != nullptr, c.drawn);
        EXPECT_EQ(platform.ads != nullptr, c.ads);
        EXPECT_EQ(services.preferences, platform.preferences.get());
        EXPECT_EQ(services.audio, platform.audio.get());
        EXPECT_EQ(services.input, &platform.input);
        EXPECT_EQ(services.application, &platform.application);
        EXPECT_EQ(services.settings, &platform.settings);
        // The size is read back from the settings as well as from the renderer, so the two must
        // agree. With the headless size given, both say 96 by 64 instead of 1280 by 720.
        const engine::ScreenSettings screen = engine::ScreenSettings::Read(platform.settings);
        EXPECT_EQ(screen.width, c.width);
        EXPECT_EQ(screen.height, c.height);
        if (platform.renderer) {
            EXPECT_EQ(platform.renderer->width(), c.width);
            EXPECT_EQ(platform.renderer->height(), c.height);
        }
        EXPECT_NE(platform.audio->Recording(), nullptr);
        EXPECT_EQ(platform.preferences->IsMemoryOnly(), c.options.memoryOnlyPreferences);
    }
}

// Changes reach the data folder at the end of the frame that made them, as in the game, and a
// memory-only run never writes there, never names the user's folder and logs nothing about it.
TEST(Platform, PreferencesReachTheDiskAtTheEndOfTheFrameUnlessMemoryOnly) {
    for (bool memoryOnly : {false, true}) {
        SCOPED_TRACE(memoryOnly ? "memory only" : "data folder");
        testsupport::TempFolder folder;
        const fs::path file = engine::DataFolder::PreferencesFile(folder.path);
        // Declared outside the block below so that it outlives the platform and also catches what
        // is logged while the platform is torn down.
        engine::LogCapture log;
        {
            PlatformOptions options = testsupport::TestRunOptions();
            options.dataDir = folder.path;
            options.memoryOnlyPreferences = memoryOnly;
            Platform platform({}, options);
            EXPECT_EQ(platform.application.PersistentDataPath(), folder.path.string());
            platform.preferences->SetInt("USERCONSENT", 1);
            // Setting a value only changes the store in memory; the file must not appear before a
            // frame has ended.
            EXPECT_FALSE(fs::exists(file));
            testsupport::RunFrames(platform.engine, 1);
            // The store counts as flushed in both modes, although the memory-only one has written
            // no file.
            EXPECT_FALSE(platform.preferences->IsDirty());
            EXPECT_EQ(fs::exists(file), !memoryOnly);
        }
        // Looked at after the platform is gone, so a write during teardown would show in the
        // memory-only case too.
        EXPECT_EQ(fs::is_empty(folder.path), memoryOnly);
        EXPECT_EQ(Troubles(log), 0u);
        if (!memoryOnly) {
            // A second store loads the file itself, which proves the value is on disk and not just
            // in the first store's memory.
            engine::Preferences stored(file);
            ASSERT_TRUE(stored.Load());
            EXPECT_EQ(stored.GetInt("USERCONSENT"), 1);
        }
    }
}

TEST(Platform, AMemoryOnlyRunWithoutAFolderHasNoDataFolder) {
    engine::LogCapture log;
    Platform platform({}, testsupport::TestRunOptions());
    EXPECT_FALSE(platform.dataFolder.has_value());
    EXPECT_EQ(platform.application.PersistentDataPath(), "");
    platform.preferences->SetString("k", "v");
    testsupport::RunFrames(platform.engine, 2);
    // The stored value must still be readable after the shutdown, so the preferences object has to
    // outlive it.
    platform.Shutdown();
    EXPECT_EQ(platform.preferences->GetString("k"), "v");
    EXPECT_EQ(Troubles(log), 0u);
}

// The tests' headless world runs the game's frame: its store is flushed at the end of a frame.
TEST(HeadlessWorld, FlushesPreferencesAtTheEndOfEveryFrameAsTheGameDoes) {
    testsupport::TempFolder folder;
    testsupport::HeadlessWorld world(&folder.path);
    world.preferences.SetInt("FirstSessionPlayed", 1);
    world.Frames(1);
    // Read while the world is still alive, so the value can only have come from the flush in the
    // frame and not from the world's destruction.
    engine::Preferences stored(engine::DataFolder::PreferencesFile(folder.path));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetInt("FirstSessionPlayed"), 1);
}

}  // namespace
}  // namespace app
