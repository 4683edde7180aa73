// Screenshots of a whole run: a picture that does not reach its file is reported as a failure,
// and a screenshot folder that this run does not use is named in a warning. The demo's own fresh
// data folder is kept only when its screenshots are in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/base/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(RunGameScreenshots, AFullDiskIsReportedAndAnUnusedScreenshotFolderWarned) {
    std::string pattern = (fs::temp_directory_path() / "run-shots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;

    CommandLine line;
    line.headless = true;
    line.frames = 2;
    line.dataDir = (folder / "data").string();
    line.screenshot = "/dev/full";
    line.screenshotDir = (folder / "demo-shots").string();
    engine::LogCapture log;
    EXPECT_EQ(RunGame(line), 0);

    EXPECT_EQ(log.Count("app: screenshot written"), 0u);
    EXPECT_EQ(log.Count("render: cannot save '/dev/full'"), 1u);
    EXPECT_EQ(log.Count("app: --screenshot-dir " + *line.screenshotDir), 1u);
    EXPECT_FALSE(fs::exists(folder / "demo-shots"));

    // The same run with a real file says it was written.
    log.Clear();
    line.screenshot = (folder / "last.png").string();
    line.screenshotDir.reset();
    EXPECT_EQ(RunGame(line), 0);
    EXPECT_EQ(log.Count("app: screenshot written to " + *line.screenshot), 1u);
    EXPECT_EQ(log.Count("--screenshot-dir"), 0u);
    EXPECT_GT(fs::file_size(*line.screenshot), 0u);
    fs::remove_all(folder);
}

// The demo's last line says how many screenshots it saved, and names a folder only when it
// holds some: a folder that cannot be made (a file in its way, as a full disk would) saves none.
TEST(RunGameScreenshots, TheDemoSaysHowManyScreenshotsItSaved) {
    std::string pattern = (fs::temp_directory_path() / "run-demo-shots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::ofstream(folder / "a-file") << "in the way";
    struct Case {
        fs::path shots;
        std::string last;
    };
    for (const Case& c : {Case{folder / "a-file" / "shots", "app: the demo saved no screenshots"},
                          Case{folder / "shots", "app: the demo saved 1 screenshot in " +
                                                     (folder / "shots").string()}}) {
        SCOPED_TRACE(c.shots.string());
        CommandLine line;
        line.headless = true;
        line.demo = true;
        line.frames = 150;  // up to the first screen's picture
        line.dataDir = (folder / "data").string();
        line.screenshotDir = c.shots.string();
        engine::LogCapture log;
        EXPECT_EQ(RunGame(line), 0);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().back().text, c.last);
        EXPECT_EQ(log.Count("screenshots are in"), 0u);
    }
    fs::remove_all(folder);
}

// The demo's data folders are made in the temporary folder; each case points it at a fresh one.
TEST(RunGameScreenshots, TheDemosFreshDataFolderStaysOnlyWhenItHoldsTheScreenshots) {
    std::string pattern = (fs::temp_directory_path() / "run-demo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const char* previous = getenv("TMPDIR");
    const std::string kept = previous ? previous : "";

    struct Case {
        bool screenshotsElsewhere;
        size_t foldersLeft;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.screenshotsElsewhere ? "screenshots elsewhere" : "screenshots inside");
        const fs::path temp = folder / (c.screenshotsElsewhere ? "elsewhere" : "inside");
        fs::create_directories(temp);
        setenv("TMPDIR", temp.c_str(), 1);
        CommandLine line;
        line.headless = true;
        line.demo = true;
        line.frames = 2;
        if (c.screenshotsElsewhere) line.screenshotDir = (folder / "shots").string();
        EXPECT_EQ(RunGame(line), 0);
        size_t left = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(temp))
            left += entry.path().filename().string().starts_with("breakfast-demo-");
        EXPECT_EQ(left, c.foldersLeft);
    }
    if (previous)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace app
