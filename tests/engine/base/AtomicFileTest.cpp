/*
 * Exercises the atomic writer, its temporary-name check and its cleanup of leftovers on real files
 * in scratch folders. Writes pass RecordTemporary as the beforeRename hook, which stores each
 * temporary path in a global list; the tests read names and counts back from that list to check
 * them or to predict the next ones. The fixture empties the list before each test, because it is
 * shared by the whole process. Links planted in the data folder point into a second folder, so a
 * write that went through a link would show up there.
 */
#include "engine/base/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

bool IsRegularFile(const fs::path& path) {
    // lstat looks at the entry itself, so a link to a regular file gives false here, as does a
    // path that does not exist.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no specified order; sorting makes the result
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary files the writes went through, as the writer saw them just before the rename.
std::vector<std::string> seenTemporaries;
// Runs while the temporary still has its own name. An entry that is not a regular file gets a
// suffix in the list, so a later check of the name's ending or of the exact path fails too.
void RecordTemporary(const char* temp) {
    struct stat st {};
    const bool regular = ::lstat(temp, &st) == 0 && S_ISREG(st.st_mode);
    seenTemporaries.push_back(std::string(temp) + (regular ? "" : " (not a regular file)"));
}

// A process id that no process has now: a child that has ended and been waited for.
pid_t GonePid() {
    pid_t pid = ::fork();
    // The child leaves through _exit, so it runs none of the test program's exit handlers and does
    // not flush output buffers copied from the parent. Until the parent has waited for it, the
    // ended child still holds its process id.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The count in "<file>.<pid>-<count><suffix>".
uint64_t CountIn(const std::string& temp, std::string_view suffix) {
    // The last dash is the one before the count, even when the folder or file name has dashes of
    // its own. For "prefs.dat.1234-17.tmp" and ".tmp" the substring is "17". The text must end
    // with the suffix, since only its length is subtracted.
    const size_t dash = temp.rfind('-');
    return std::stoull(temp.substr(dash + 1, temp.size() - dash - 1 - suffix.size()));
}

// The data folder holds the file being written; the outside folder holds what planted links point
// to, so damage done through a link can be told from changes beside the file.
class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override { seenTemporaries.clear(); }
    testsupport::TempFolder data;
    testsupport::TempFolder outside;
    // Must stay declared after data: members are initialized in declaration order, and this one
    // reads data.path.
    const fs::path file = data.path / "prefs.dat";
};

TEST_F(AtomicFileTest, EachWriteHasATemporaryFileOfItsOwn) {
    const AtomicWriteOptions options{.beforeRename = RecordTemporary};
    ASSERT_TRUE(WriteFileAtomically(file, "one", options).ok);
    ASSERT_TRUE(WriteFileAtomically(file, "two", options).ok);
    ASSERT_EQ(seenTemporaries.size(), 2u);
    EXPECT_NE(seenTemporaries[0], seenTemporaries[1]);
    for (const std::string& temp : seenTemporaries) {
        SCOPED_TRACE(temp);
        const std::string name = fs::path(temp).filename().string();
        EXPECT_TRUE(IsTemporaryFileName(file, name));
        // The process id in the name keeps writers in different processes apart, and the count
        // after the dash keeps writes of one process apart.
        EXPECT_TRUE(name.starts_with("prefs.dat." + std::to_string(::getpid()) + "-"));
        EXPECT_TRUE(name.ends_with(".tmp"));
    }
    EXPECT_EQ(ReadBytes(file), "two");
    // Both temporaries were renamed onto the target, so no other entry may remain in the folder.
    EXPECT_EQ(Names(data.path), std::vector<std::string>{"prefs.dat"});
}

// Links and files planted at the target's name or at the temporary names the next writes would
// take: nothing is written through a link, nothing planted is removed, the target ends up a
// regular file with the new bytes.
TEST_F(AtomicFileTest, NothingPlantedBesideTheFileIsFollowedOrTouched) {
    const AtomicWriteOptions options{.beforeRename = RecordTemporary};
    ASSERT_TRUE(WriteFileAtomically(file, "first", options).ok);
    // The count goes on from earlier writes of this process, so it is read from a real write
    // instead of assumed. If that write used 5, the next attempts would take 6, 7 and 8, which are
    // the names planted below.
    const uint64_t next = CountIn(seenTemporaries.back(), ".tmp") + 1;
    auto nameAt = [&](uint64_t count) {
        return data.path /
               ("prefs.dat." + std::to_string(::getpid()) + "-" + std::to_string(count) + ".tmp");
    };
    const fs::path victim = outside.path / "victim";
    const fs::path nowhere = outside.path / "nowhere";
    WriteBytes(victim, "outside bytes");
    fs::create_symlink(victim, nameAt(next));
    fs::create_symlink(nowhere, nameAt(next + 1));  // a dangling link: nothing is created there
    WriteBytes(nameAt(next + 2), "someone else's file");
    fs::create_symlink(victim, data.path / "prefs.dat.tmp");  // the name older builds used
    // create_symlink fails when the name exists, so the file from the first write has to go before
    // a link can take its place.
    fs::remove(file);
    fs::create_symlink(victim, file);  // the target itself

    const AtomicWriteResult written = WriteFileAtomically(file, "second", options);
    ASSERT_TRUE(written.ok) << written.problem;
    EXPECT_TRUE(IsRegularFile(file));
    EXPECT_EQ(ReadBytes(file), "second");
    EXPECT_EQ(ReadBytes(victim), "outside bytes");
    // symlink_status does not follow links, so this checks that nothing at all, not even a link,
    // was made at the path the dangling link names.
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    EXPECT_TRUE(fs::is_symlink(nameAt(next)));
    EXPECT_TRUE(fs::is_symlink(nameAt(next + 1)));
    EXPECT_EQ(ReadBytes(nameAt(next + 2)), "someone else's file");
    EXPECT_TRUE(fs::is_symlink(data.path / "prefs.dat.tmp"));
    ASSERT_EQ(seenTemporaries.size(), 2u);
    // Three taken names are passed over and the fourth is used. The exact match also shows that
    // the temporary was a regular file, because the recorder would have added its suffix
    // otherwise.
    EXPECT_EQ(seenTemporaries[1], nameAt(next + 3).string());
}

TEST_F(AtomicFileTest, AWriteThatFindsEveryNameTakenFailsAndLeavesTheFile) {
    const AtomicWriteOptions options{.beforeRename = RecordTemporary};
    ASSERT_TRUE(WriteFileAtomically(file, "kept", options).ok);
    const uint64_t next = CountIn(seenTemporaries.back(), ".tmp") + 1;
    // The writer tries a limited number of names before it gives up. The 200 taken names have to
    // cover all of those attempts; with a higher limit the write would find a free name and
    // succeed.
    for (uint64_t count = next; count < next + 200; ++count)
        WriteBytes(data.path / ("prefs.dat." + std::to_string(::getpid()) + "-" +
                                std::to_string(count) + ".tmp"),
                   "taken");
    const AtomicWriteResult written = WriteFileAtomically(file, "lost", options);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.problem.find("were all taken"), std::string::npos) << written.problem;
    EXPECT_EQ(ReadBytes(file), "kept");
    // The one entry is from the first write: the failed one never came as far as the rename.
    EXPECT_EQ(seenTemporaries.size(), 1u);
}

TEST_F(AtomicFileTest, TheTemporaryNamePatternIsExact) {
    // The accepted cases include the largest 64-bit count. The refused ones each break one part of
    // the pattern: the dot after the file name, a positive process id that fits its type, the
    // single dash, a count made of digits, or the suffix as the very end.
    const std::pair<std::string, bool> cases[] = {
        {"prefs.dat.1234-1.tmp", true},    {"prefs.dat.1-18446744073709551615.tmp", true},
        {"prefs.dat.tmp", false},          {"prefs.dat.1234-1.tmp.bak", false},
        {"prefs.dat.1234-1.part", false},  {"prefs.dat.1234.tmp", false},
        {"prefs.dat.1234-.tmp", false},    {"prefs.dat.-1234-1.tmp", false},
        {"prefs.dat.0-1.tmp", false},      {"prefs.dat.12a4-1.tmp", false},
        {"prefs.dat.1234-1-2.tmp", false}, {"prefs.dat.99999999999999999999999-1.tmp", false},
        {"prefs.dat1234-1.tmp", false},    {"other.dat.1234-1.tmp", false},
        {"xprefs.dat.1234-1.tmp", false},  {"prefs.dat", false},
    };
    for (const auto& [name, temporary] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsTemporaryFileName(file, name), temporary);
    }
    // The suffix is part of the pattern: without the third argument it is ".tmp", and with ".part"
    // given, a ".tmp" name no longer matches.
    EXPECT_TRUE(IsTemporaryFileName(data.path / "promo.webm", "promo.webm.7-3.part", ".part"));
    EXPECT_FALSE(IsTemporaryFileName(data.path / "promo.webm", "promo.webm.7-3.tmp", ".part"));
}

// Only a regular file of this user, whose name has the pattern and whose process is gone (or is
// this one), is taken for a leftover; everything else stays as it is.
TEST_F(AtomicFileTest, OnlyLeftoversOfGoneWritersAreRemoved) {
    const std::string gone = std::to_string(GonePid());
    const std::string mine = std::to_string(::getpid());
    const fs::path victim = outside.path / "victim";
    WriteBytes(victim, "outside bytes");
    auto regular = [](const fs::path& at) { WriteBytes(at, "left"); };
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    // Each entry makes one directory entry and says whether the cleanup should remove it. The
    // refused ones differ from a real leftover in one respect, such as the kind of entry, the
    // suffix, the file name or a live process.
    std::vector<Case> cases = {
        {"prefs.dat." + gone + "-1.tmp", regular, true},
        {"prefs.dat." + mine + "-999999.tmp", regular, true},
        {"prefs.dat.1-1.tmp", regular, false},  // process 1 is alive
        {"prefs.dat." + gone + "-2.tmp",
         [&](const fs::path& at) { fs::create_symlink(victim, at); }, false},
        {"prefs.dat." + gone + "-3.tmp",
         [](const fs::path& at) {
             fs::create_directory(at);
             WriteBytes(at / "inside", "kept");
         },
         false},
        {"prefs.dat." + gone + "-4.tmp", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); },
         false},
        {"prefs.dat.tmp", regular, false},
        {"prefs.dat." + gone + "-5.tmp.bak", regular, false},
        {"prefs.dat." + gone + "-6.part", regular, false},
        {"other.dat." + gone + "-7.tmp", regular, false},
        {"prefs.dat." + gone + "-x.tmp", regular, false},
    };
    if (::geteuid() == 0)  // only root can give a file away
        cases.push_back({"prefs.dat." + gone + "-8.tmp",
                         [](const fs::path& at) {
                             WriteBytes(at, "another user's");
                             // An ASSERT returns from the function it stands in, here only the
                             // lambda, which must therefore return void; the test itself would go
                             // on.
                             ASSERT_EQ(::lchown(at.c_str(), 65534, 65534), 0);
                         },
                         false});
    for (const Case& c : cases) c.make(data.path / c.name);
    WriteBytes(file, "the file itself");

    // Two is the number of cases marked as removed: the one of the ended process and the one of
    // this process.
    EXPECT_EQ(RemoveLeftTemporaries(file), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the entry itself; a plain exists would follow the planted link and report on the
        // victim instead.
        EXPECT_EQ(fs::exists(fs::symlink_status(data.path / c.name)), !c.removed);
    }
    EXPECT_EQ(ReadBytes(victim), "outside bytes");
    EXPECT_EQ(ReadBytes(data.path / ("prefs.dat." + gone + "-3.tmp") / "inside"), "kept");
    EXPECT_EQ(ReadBytes(file), "the file itself");
}

}  // namespace
}  // namespace engine
