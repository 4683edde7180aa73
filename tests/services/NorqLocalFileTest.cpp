#include "services/NorqLocalFile.h"
#include "services/NorqUrl.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace services {
namespace {

TEST(NorqLocalFile, AcceptsOnlyPlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"promo.mp4", true},
        {"Pancake Party (1).webm", true},
        {"..promo", true},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../prefs.dat", false},
        {"videos/promo.mp4", false},
        {"/etc/passwd", false},
        {"..\\promo.mp4", false},
        {"promo\n.mp4", false},
        {std::string("promo\0.mp4", 10), false},
        {"promo\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NorqLocalFile::IsPlainFileName(c.name), c.plain);
    }
}

class NorqLocalFileWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name =
            (std::filesystem::temp_directory_path() / "norq-local-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
};

TEST_F(NorqLocalFileWrite, ReplacesTheFileWithTheCompleteBytes) {
    const auto file = folder / "promo.mp4";
    const std::string bytes("video\0bytes", 11);
    ASSERT_TRUE(NorqLocalFile::WriteComplete(file, "old content that is longer"));
    ASSERT_TRUE(NorqLocalFile::WriteComplete(file, bytes));
    EXPECT_EQ(Read(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(NorqLocalFile::PartialFile(file)));
}

TEST_F(NorqLocalFileWrite, FailureLeavesNoFileAndNoPartialFile) {
    engine::LogCapture log;
    // The name is taken by a folder: the rename fails after the bytes were written.
    const auto taken = folder / "promo.mp4";
    std::filesystem::create_directories(taken / "inside");
    EXPECT_FALSE(NorqLocalFile::WriteComplete(taken, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
    EXPECT_FALSE(std::filesystem::exists(NorqLocalFile::PartialFile(taken)));
    // The folder is missing: nothing can be written at all.
    const auto nowhere = folder / "missing" / "promo.mp4";
    EXPECT_FALSE(NorqLocalFile::WriteComplete(nowhere, "bytes"));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(log.Count("Could not write"), 2u);
}

TEST(NorqUrl, EncodesEverythingButUnreservedBytes) {
    EXPECT_EQ(NorqUrl::EncodePathSegment("promo-1_a.b~c.png"), "promo-1_a.b~c.png");
    EXPECT_EQ(NorqUrl::EncodePathSegment("my promo.png"), "my%20promo.png");
    EXPECT_EQ(NorqUrl::EncodePathSegment("../x?y=1#z/%"), "..%2Fx%3Fy%3D1%23z%2F%25");
    EXPECT_EQ(NorqUrl::EncodePathSegment("caf\xc3\xa9"), "caf%C3%A9");
}

}  // namespace
}  // namespace services
