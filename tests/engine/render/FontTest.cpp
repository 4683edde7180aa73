// Fonts as the labels ask for them: a broken font file is named in the log once for the run,
// whatever sizes and labels ask for it after that.
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

TEST(Font, ABrokenFontFileIsOneErrorLineForTheRun) {
    testsupport::TempFolder folder;
    const std::filesystem::path broken = folder.path / "broken-bold.ttf";
    const std::filesystem::path other = folder.path / "other.ttf";
    std::ofstream(broken) << "not a font";
    std::ofstream(other) << "not a font either";

    LogCapture log;
    for (int size : {18, 24, 32, 18, 24, 40})  // the labels of a screen, each asking again
        EXPECT_EQ(Font::Load(broken.string(), size), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(broken.string()), 1u);

    // Another broken file is a problem of its own, and a good font still loads.
    EXPECT_EQ(Font::Load(other.string(), 18), nullptr);
    EXPECT_EQ(Font::Load(other.string(), 18), nullptr);
    EXPECT_EQ(log.Count(other.string()), 1u);
    EXPECT_NE(Font::Load(Font::kBoldPath, 18), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
