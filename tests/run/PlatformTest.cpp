/*
 * Builds a run's platform from options and checks which services it assembles and where its
 * preferences end up. Each platform test starts from the shared test options, changes what the
 * case needs, constructs the platform and compares its public parts with the services the engine
 * was handed. The preference tests then change a value, run frames, and compare the data folder
 * and the captured log with what the options allow. The log capture has to exist before the
 * platform, because lines said during construction count too.
 */
#include "run/Platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ScreenSettings.h"
#include "engine/system/DataFolder.h"
#include "support/Frames.h"
#include "support/HeadlessWorld.h"
#include "support/RunOptions.h"
#include "support/TempFolder.h"

namespace run {
namespace {

namespace fs = std::filesystem;

// Adds the comparison as 0 or 1, so every level other than Info counts: two Info lines and one of
// another level give 1.
size_t Troubles(const engine::LogCapture& log) {
    size_t n = 0;
    for (const engine::LogLine& line : log.Lines()) n += line.level != engine::LogLevel::Info;
    return n;
}

// The options go into the platform; the other fields are what must come out of it, written by hand
// so that the check does not derive its answer from the options.
struct AssemblyCase {
    std::string name;
    PlatformOptions options;
    bool web, drawn, ads;
    int width, height;  // the screen the run draws and its settings name
};

// Takes a plain function pointer, so the lambdas passed here cannot capture. Each call changes its
// own copy of the test options, and the default 1280 x 720 is the size expected when a case names
// no headless size.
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
                // The size given here must replace the settings' own: both the settings and the
                // renderer have to report 96 x 64 afterwards.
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
        Platform platform({}, c.options);
        const engine::EngineServices& services = platform.engine.services();
        EXPECT_EQ(services.web != nullptr, c.web);
        // The address is compared only when web was asked for; otherwise the engine's pointer must
        // be null, which the line above has already checked.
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
        // Read from the platform's settings rather than from the case's options, so a headless
        // size has to have reached the settings too. This holds for undrawn runs as well, which
        // expect 1280 x 720.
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
        engine::LogCapture log;
        {
            PlatformOptions options = testsupport::TestRunOptions();
            options.dataDir = folder.path;
            options.memoryOnlyPreferences = memoryOnly;
            Platform platform({}, options);
            EXPECT_EQ(platform.application.PersistentDataPath(), folder.path.string());
            platform.preferences->SetInt("USERCONSENT", 1);
            // Setting a value alone writes nothing; the file may appear only once the frame below
            // has run.
            EXPECT_FALSE(fs::exists(file));
            testsupport::RunFrames(platform.engine, 1);
            // Holds in both passes: a memory-only store also counts as saved after the frame,
            // although no file was written.
            EXPECT_FALSE(platform.preferences->IsDirty());
            EXPECT_EQ(fs::exists(file), !memoryOnly);
        }
        // Checked after the inner scope has destroyed the platform, so anything written during
        // teardown would show up here as well.
        EXPECT_EQ(fs::is_empty(folder.path), memoryOnly);
        EXPECT_EQ(Troubles(log), 0u);
        if (!memoryOnly) {
            // A second store reads the file from disk, so the value cannot come from the first
            // store's memory.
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
    // Shutdown must leave the store readable, since the value is fetched after it.
    platform.Shutdown();
    EXPECT_EQ(platform.preferences->GetString("k"), "v");
    EXPECT_EQ(Troubles(log), 0u);
}

// A preference file the run cannot use, or no data folder at all, is said once at start; the
// saves of the frame loop, of the game and of the shutdown say nothing more about it.
TEST(Platform, APreferenceFileItCannotUseIsOneLineForTheWholeRun) {
    // Inside this test the local struct hides the helper function of the same name.
    struct Case {
        const char* what;
        bool dataFolder;  // false: no folder can be chosen
        const char* said;
    };
    for (const Case& c : {Case{"a pipe as the preference file", true, "a pipe"},
                          Case{"no data folder", false, "live in memory for this run only"}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        const char* names[] = {"BREAKFAST_DATA_DIR", "XDG_DATA_HOME", "HOME"};
        // An empty optional marks a variable that was not set, which differs from one set to an
        // empty string. The value is copied before the unsetenv, which may invalidate the pointer
        // getenv returned.
        std::vector<std::optional<std::string>> saved;
        for (const char* name : names) {
            const char* value = ::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            if (!c.dataFolder) ::unsetenv(name);
        }
        PlatformOptions options = testsupport::TestRunOptions();
        options.memoryOnlyPreferences = false;
        if (c.dataFolder) {
            options.dataDir = folder.path;
            // The path exists but is no regular file. Opening a pipe for reading normally blocks
            // until a writer comes, so a store that simply opened it would hang the test. If this
            // assertion returns early, no variable has been unset in this case, so the environment
            // is still intact.
            ASSERT_EQ(::mkfifo(engine::DataFolder::PreferencesFile(folder.path).c_str(), 0644), 0);
        }
        engine::LogCapture log;
        {
            Platform platform({}, options);
            // Counted once construction is over, so the one message about the store is already
            // included and any later line, even an Info one, breaks the equality below.
            const size_t atStart = log.Lines().size();
            EXPECT_TRUE(log.Contains(c.said));
            platform.preferences->SetInt("USERCONSENT", 1);
            testsupport::RunFrames(platform.engine, 2);
            platform.preferences->SetInt("strawberry_fruits", 1);
            // An explicit save, after those of the two frames and before the one at shutdown, so
            // all three paths meet the unusable store.
            platform.preferences->Save();
            platform.Shutdown();
            EXPECT_EQ(log.Lines().size(), atStart) << "nothing more is said";
            EXPECT_EQ(platform.preferences->GetInt("USERCONSENT"), 1);
        }
        EXPECT_EQ(log.Count("cannot save"), 0u);
        // Puts the environment back for the tests that follow in this process; saved[i] belongs to
        // names[i], and the 1 makes setenv overwrite.
        for (size_t i = 0; i < saved.size(); ++i)
            if (saved[i])
                ::setenv(names[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
    }
}

// The tests' headless world runs the game's frame: its store is flushed at the end of a frame.
TEST(HeadlessWorld, FlushesPreferencesAtTheEndOfEveryFrameAsTheGameDoes) {
    testsupport::TempFolder folder;
    testsupport::HeadlessWorld world(&folder.path);
    world.preferences.SetInt("FirstSessionPlayed", 1);
    world.Frames(1);
    // The world is still alive here, so the file can only come from the frame that ran, not from a
    // save at destruction.
    engine::Preferences stored(engine::DataFolder::PreferencesFile(folder.path));
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetInt("FirstSessionPlayed"), 1);
}

}  // namespace
}  // namespace run
