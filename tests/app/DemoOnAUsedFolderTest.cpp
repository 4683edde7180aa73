// The headless demo on one data folder twice: both plays go to the end (the extra the first one
// unlocked is simply chosen the second time), both exit 0, and the gallery holds both plates. A
// demo that stops early exits 1 with its line: with a gallery that keeps nothing, the newest
// plate it goes to show is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

CommandLine Demo(const fs::path& folder, const std::string& shots) {
    CommandLine line;
    line.headless = true;
    line.demo = true;
    line.dataDir = (folder / "data").string();
    line.screenshotDir = (folder / shots).string();
    return line;
}

size_t Entries(const fs::path& folder) {
    std::error_code error;
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder, error), fs::directory_iterator()));
}

TEST(DemoPlay, PlaysAFolderItPlayedBeforeToTheEndAndKeepsBothPlates) {
    testsupport::TempFolder folder;
    for (const char* shots : {"first", "second"}) {
        SCOPED_TRACE(shots);
        engine::LogCapture log;
        EXPECT_EQ(RunGame(Demo(folder.path, shots)), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count("scene: demo done"), 1u);
        EXPECT_TRUE(fs::exists(folder.path / shots / "14-gallery-plate.png"));
    }
    EXPECT_EQ(Entries(folder.path / "data" / "gallery"), 2u);
    EXPECT_TRUE(fs::exists(folder.path / "data" / "gallery" / "plate-2.png"));
    // The first play's gallery was empty when it opened it; the second one's was not.
    EXPECT_TRUE(fs::exists(folder.path / "first" / "01b-gallery.png"));
}

TEST(DemoPlay, ADemoThatStopsEarlyExitsWithOneAndSaysWhy) {
    testsupport::TempFolder folder;
    CommandLine line = Demo(folder.path, "shots");
    line.settingOverrides.push_back("galleryLimit=0");
    engine::LogCapture log;
    EXPECT_EQ(RunGame(line), 1);
    EXPECT_EQ(log.Count("scene: demo finds no button Plate1 on Gallery"), 1u);
    EXPECT_EQ(log.Count("scene: demo stopped early"), 1u);
    EXPECT_EQ(Entries(folder.path / "data" / "gallery"), 0u);
}

}  // namespace
}  // namespace app
