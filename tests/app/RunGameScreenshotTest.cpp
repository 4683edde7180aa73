// Screenshots of a whole run: a picture that does not reach its file is reported as a failure,
// and a screenshot folder that this run does not use is named in a warning.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

}  // namespace
}  // namespace app
