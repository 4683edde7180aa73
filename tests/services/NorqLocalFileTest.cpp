/*
 * Exercises the promotion cache on real files in a temporary folder, together with the URL
 * encoding of file names. First come the two name checks, one for plain file names and a stricter
 * one for cache files. The fixture's tests then go through the life of the cache: making its
 * folder, writing a file under a partial name and renaming it into place, removing single files
 * and dropping the empty folder. Several of them plant links, folders or leftovers of a dead
 * process and check what the cache leaves alone.
 */
#include "services/NorqLocalFile.h"
#include "services/NorqUrl.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/Log.h"
#include "support/TemporaryNames.h"

namespace services {
namespace {

// A name may have up to 128 bytes. Percent escapes are judged by what they decode to, also when
// encoded twice: %252e becomes %2e and then a dot, so it is refused like the dot itself.
TEST(NorqLocalFile, AcceptsOnlyPlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The explicit length of 10 keeps the zero byte in the string; without it the name would end
    // after "promo" and be plain. A percent sign without two hex digits behind it is no escape, so
    // 100%.webm and %2 pass.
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
        // Dot segments, also as a server that trims trailing dots and blanks reads them.
        {"...", false},
        {". .", false},
        {".. ", false},
        {"a.", true},
        // Forms that become a dot segment or a separator when a server decodes them.
        {"%2e", false},
        {"%2E%2e", false},
        {"%2e.", false},
        {"%252e%252E", false},
        {"..%2fprefs.dat", false},
        {"..%5Cprefs.dat", false},
        {"promo%00.webm", false},
        {"promo%0a.webm", false},
        {"my%20promo.webm", true},
        {"100%.webm", true},
        {"%zz.webm", true},
        {"%2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NorqLocalFile::IsPlainFileName(c.name), c.plain);
    }
}

TEST(NorqLocalFile, ACacheFileNameNeverNamesATemporaryFile) {
    // The suffix counts only at the very end and in lower case, so promo.part.webm and x.PART
    // pass. The rules for plain names still apply, which is why ../promo.webm fails.
    const std::pair<const char*, bool> cases[] = {
        {"promo.webm", true},       {"promo.part.webm", true},
        {"promo.webm.part", false}, {".part", false},
        {"x.part", false},          {"x.PART", true},
        {"../promo.webm", false},   {"..", false},
    };
    for (auto [name, allowed] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NorqLocalFile::IsCacheFileName(name), allowed);
    }
}

// Gives each test a new folder of its own, so no test sees the files of another, even when several
// run at once.
class NorqLocalFileWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name =
            (std::filesystem::temp_directory_path() / "norq-local-file-XXXXXX").string();
        // mkdtemp writes the unique ending over the six X in place, which is why it needs a
        // writable string. The member is set only once the folder exists.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::string Read(const std::filesystem::path& file) {
        // Binary mode keeps the bytes unchanged. A missing file reads as an empty string, just
        // like an empty one.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in a folder that end like the cache's temporary files.
    static std::vector<std::string> PartialNames(const std::filesystem::path& at) {
        std::vector<std::string> names;
        std::error_code ignored;
        // With the error code a missing folder gives an empty list instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(at, ignored))
            if (entry.path().filename().string().ends_with(NorqLocalFile::kPartialSuffix))
                names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting lets a test compare the names with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path folder;
};

TEST_F(NorqLocalFileWrite, ReplacesTheFileWithTheCompleteBytes) {
    const auto file = folder / "promo.mp4";
    const std::string bytes("video\0bytes", 11);
    // The first content is longer than the second, so writing over it without cutting it off would
    // leave a tail that the comparison finds.
    ASSERT_TRUE(NorqLocalFile::WriteComplete(file, "old content that is longer"));
    ASSERT_TRUE(NorqLocalFile::WriteComplete(file, bytes));
    EXPECT_EQ(Read(file), bytes);
    EXPECT_TRUE(PartialNames(folder).empty());
}

TEST_F(NorqLocalFileWrite, FailureLeavesNoFileAndNoPartialFile) {
    engine::LogCapture log;
    // The name is taken by a folder: the rename fails after the bytes were written.
    const auto taken = folder / "promo.mp4";
    std::filesystem::create_directories(taken / "inside");
    EXPECT_FALSE(NorqLocalFile::WriteComplete(taken, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
    EXPECT_TRUE(PartialNames(folder).empty());
    // The folder is missing: nothing can be written at all.
    const auto nowhere = folder / "missing" / "promo.mp4";
    EXPECT_FALSE(NorqLocalFile::WriteComplete(nowhere, "bytes"));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // One line for the failed rename and one for the missing folder.
    EXPECT_EQ(log.Count("services: could not write"), 2u);
}

TEST_F(NorqLocalFileWrite, TheCacheIsAFolderOfItsOwnInsideTheDataFolder) {
    const std::optional<std::filesystem::path> cache = NorqLocalFile::CacheFolder(folder);
    ASSERT_TRUE(cache);
    EXPECT_EQ(*cache, folder / "promo-cache");
    EXPECT_TRUE(std::filesystem::is_directory(*cache));
    EXPECT_EQ(NorqLocalFile::CacheFolder(folder), cache);  // made once, found after
}

TEST_F(NorqLocalFileWrite, ACacheFolderThatIsNotAPlainFolderIsLeftAlone) {
    const auto elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a link to a folder",
         [&](const auto& at) { std::filesystem::create_directory_symlink(elsewhere, at); }},
        {"a link to nowhere",
         [&](const auto& at) { std::filesystem::create_symlink(folder / "none", at); }},
        {"a file", [](const auto& at) { std::ofstream(at) << "kept"; }},
    };
    const auto at = folder / "promo-cache";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself and not its target, so elsewhere survives into the next round. In
        // the first round there is nothing to remove.
        std::filesystem::remove(at);
        c.make(at);
        engine::LogCapture log;
        EXPECT_EQ(NorqLocalFile::CacheFolder(folder), std::nullopt);
        EXPECT_EQ(log.Count("is not a plain folder; nothing is cached"), 1u);
        // is_regular_file follows links and is false for both kinds of link made here, so
        // is_symlink has to be asked as well.
        EXPECT_TRUE(std::filesystem::is_symlink(at) || std::filesystem::is_regular_file(at));
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(NorqLocalFileWrite, RemoveTakesOnlyRegularFilesDirectlyInTheCache) {
    const auto cache = *NorqLocalFile::CacheFolder(folder);
    const auto prefs = folder / "prefs.dat";
    std::ofstream(prefs) << "consent";
    std::ofstream(cache / "promo.webm") << "junk";
    std::filesystem::create_symlink(prefs, cache / "link.webm");
    std::filesystem::create_directory(cache / "sub");
    std::ofstream(cache / "sub" / "deep.webm") << "junk";

    // Each refused path breaks a different condition: it lies outside the cache, leaves it through
    // "..", is a link, is a folder, or lies one level too deep.
    EXPECT_FALSE(NorqLocalFile::Remove(cache, prefs));
    EXPECT_FALSE(NorqLocalFile::Remove(cache, cache / ".." / "prefs.dat"));
    EXPECT_FALSE(NorqLocalFile::Remove(cache, cache / "link.webm"));
    EXPECT_FALSE(NorqLocalFile::Remove(cache, cache / "sub"));
    EXPECT_FALSE(NorqLocalFile::Remove(cache, cache / "sub" / "deep.webm"));
    EXPECT_TRUE(NorqLocalFile::Remove(cache, cache / "promo.webm"));
    EXPECT_EQ(Read(prefs), "consent");
    EXPECT_TRUE(std::filesystem::is_symlink(cache / "link.webm"));
    EXPECT_TRUE(std::filesystem::exists(cache / "sub" / "deep.webm"));
    EXPECT_FALSE(std::filesystem::exists(cache / "promo.webm"));
    // The link leads to a regular file, but the entry itself is what counts.
    EXPECT_FALSE(NorqLocalFile::IsKeptFile(cache / "link.webm"));
}

TEST_F(NorqLocalFileWrite, TheCacheFolderGoesOnlyWhenItHoldsNothing) {
    const auto cache = *NorqLocalFile::CacheFolder(folder);
    std::ofstream(cache / "promo.webm") << "video";
    NorqLocalFile::RemoveFolderIfEmpty(cache);
    EXPECT_TRUE(std::filesystem::exists(cache / "promo.webm"));
    ASSERT_TRUE(NorqLocalFile::Remove(cache, cache / "promo.webm"));
    NorqLocalFile::RemoveFolderIfEmpty(cache);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The server's bytes go only into the cache's own new files: a link planted at any partial name
// (the one older builds used, or the ones this process's next writes would take) is neither
// followed nor removed, whether the write succeeds or fails, and the file is a regular file.
TEST_F(NorqLocalFileWrite, ALinkPlantedAtAPartialNameIsNeverWrittenThrough) {
    const auto outside = folder / "outside";
    std::filesystem::create_directory(outside);
    const auto victim = outside / "victim";
    std::ofstream(victim) << "outside bytes";
    const auto cache = *NorqLocalFile::CacheFolder(folder);
    const auto file = cache / "promo.webm";
    std::vector<std::filesystem::path> links =
        testsupport::NextTemporaryNames(file, NorqLocalFile::kPartialSuffix, 5, outside);
    links.push_back(cache / "promo.webm.part");
    for (const auto& link : links) std::filesystem::create_symlink(victim, link);

    ASSERT_TRUE(NorqLocalFile::WriteComplete(file, "server bytes"));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(Read(file), "server bytes");
    std::filesystem::create_directory(cache / "taken.webm");  // a write that fails at its rename
    EXPECT_FALSE(NorqLocalFile::WriteComplete(cache / "taken.webm", "server bytes"));
    EXPECT_EQ(Read(victim), "outside bytes");
    for (const auto& link : links) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    // As many partial names as planted links: neither the successful write nor the failed one left
    // a file of its own.
    EXPECT_EQ(PartialNames(cache).size(), links.size());
}

TEST_F(NorqLocalFileWrite, AWriteClearsThePartialFilesThatKilledWritesOfItsNameLeft) {
    // The child ends at once and is waited for, which yields the id of a process that no longer
    // runs. It leaves through _exit so that it does not run the test program's exit handlers.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto cache = *NorqLocalFile::CacheFolder(folder);
    // A partial name is the file name, the process id, a number and the suffix, such as
    // promo.webm.4711-1.part for process 4711.
    const std::string tag = "." + std::to_string(gone) + "-1.part";
    std::ofstream(cache / ("promo.webm" + tag)) << "half a download";
    std::ofstream(cache / ("other.webm" + tag)) << "another video's";
    std::filesystem::create_symlink(folder / "victim",
                                    cache / ("promo.webm." + std::to_string(gone) + "-2.part"));
    ASSERT_TRUE(NorqLocalFile::WriteComplete(cache / "promo.webm", "video"));
    // Only the regular leftover of promo.webm is gone. The one of other.webm belongs to another
    // name, and the link is neither removed nor followed. The expected names stand in the sorted
    // order that PartialNames returns.
    EXPECT_EQ(PartialNames(cache),
              (std::vector<std::string>{"other.webm" + tag,
                                        "promo.webm." + std::to_string(gone) + "-2.part"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "victim"));
}

// Slashes are encoded too, so the result stays a single path segment. Dots are unreserved, so ".."
// is still a dot segment afterwards and encoding cannot replace the name check. Beyond ASCII each
// byte is encoded by itself in upper-case hex: the two UTF-8 bytes of the accented letter become
// %C3%A9.
TEST(NorqUrl, EncodesEverythingButUnreservedBytes) {
    EXPECT_EQ(NorqUrl::EncodePathSegment("promo-1_a.b~c.png"), "promo-1_a.b~c.png");
    EXPECT_EQ(NorqUrl::EncodePathSegment("my promo.png"), "my%20promo.png");
    EXPECT_EQ(NorqUrl::EncodePathSegment("../x?y=1#z/%"), "..%2Fx%3Fy%3D1%23z%2F%25");
    EXPECT_EQ(NorqUrl::EncodePathSegment("caf\xc3\xa9"), "caf%C3%A9");
}

}  // namespace
}  // namespace services
