#include "engine/system/Preferences.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "engine/base/FolderLock.h"
#include "engine/base/Log.h"
#include "support/FileBytes.h"
#include "support/PrefsCrashKeys.h"
#include "support/TempFolder.h"
#include "support/TemporaryNames.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Written here bit by bit, apart from the store's table-driven one, to build files whose
// checksum is right but whose content is not.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string FileWithPayload(std::string_view payload) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(payload));
    return "BREAKFAST-PREFERENCES 1\nsize " + std::to_string(payload.size()) + " crc32 " + crc +
           "\n" + std::string(payload);
}

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.dat";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Files in the folder other than the preference file, by name.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("prefs.dat.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    // Loads a file holding exactly these bytes and checks the corrupt-file contract.
    void ExpectRejected(const std::string& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        for (const auto& aside : AsideFiles()) fs::remove(aside);
        WriteBytes(file, bytes);
        LogCapture log;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.Load());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_FALSE(fs::exists(file));
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("key"));
        EXPECT_FALSE(prefs.IsDirty());
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PreferencesTest, HostileKeysAndValuesRoundTripThroughTheFile) {
    const std::string hostile[] = {
        "",
        "=",
        "a=b=c",
        "\n",
        "\r\n",
        "two\nlines\n",
        "\ttab\t",
        std::string("\0", 1),
        std::string("nul\0inside\0", 11),
        "\xff\xfe\x80 not utf-8 \xc3",
        " spaces around ",
        "BREAKFAST-PREFERENCES 1\nsize 0 crc32 00000000\n",
        "s 3 4\nkeyvalu\n",
        "i 1 1\nk5\n",
        std::string(100000, 'x') + "\n=\0",
    };
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);

    // Each hostile text is a key holding the next one as its value, plus typed neighbours.
    Preferences prefs(file);
    const size_t n = std::size(hostile);
    for (size_t i = 0; i < n; ++i) prefs.SetString(hostile[i], hostile[(i + 1) % n]);
    prefs.SetString("every byte", allBytes);
    prefs.SetString(allBytes, "every byte as a key");
    prefs.SetInt("int max", INT_MAX);
    prefs.SetInt("int min", INT_MIN);
    prefs.SetInt("\nint\n", -1);
    ASSERT_TRUE(prefs.Save());

    Preferences reloaded(file);
    LogCapture log;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_TRUE(log.Lines().empty());
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reloaded.HasKey(hostile[i]));
        EXPECT_EQ(reloaded.GetString(hostile[i], "missing"), hostile[(i + 1) % n]);
    }
    EXPECT_EQ(reloaded.GetString("every byte"), allBytes);
    EXPECT_EQ(reloaded.GetString(allBytes), "every byte as a key");
    EXPECT_EQ(reloaded.GetInt("int max"), INT_MAX);
    EXPECT_EQ(reloaded.GetInt("int min"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("\nint\n"), -1);
    EXPECT_FALSE(reloaded.IsDirty());
    EXPECT_FALSE(fs::exists(folder / "prefs.dat.tmp"));
}

TEST_F(PreferencesTest, FloatsRoundTripBitForBit) {
    const float values[] = {
        0.0f,
        -0.0f,
        0.1f,
        -1.5f,
        1.0f / 3.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::epsilon(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0x7fa12345u),  // a NaN with a payload
        std::bit_cast<float>(0xffc00001u),  // a negative NaN
        16777217.0f,
    };
    Preferences prefs(file);
    for (size_t i = 0; i < std::size(values); ++i) prefs.SetFloat(std::to_string(i), values[i]);
    ASSERT_TRUE(prefs.Save());

    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::bit_cast<uint32_t>(reloaded.GetFloat(std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(values[i]));
    }
}

TEST_F(PreferencesTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    Preferences prefs(file);
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "12");

    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(prefs.HasKey("i") && prefs.HasKey("f") && prefs.HasKey("s"));
    EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetString("missing"), "");

    // Setting a key with another type replaces its type, in memory and on disk.
    prefs.SetString("i", "now text");
    ASSERT_TRUE(prefs.Save());
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("i", -1), -1);
    EXPECT_EQ(reloaded.GetString("i"), "now text");
    EXPECT_EQ(reloaded.GetFloat("f"), 2.5f);
    EXPECT_EQ(reloaded.GetString("s"), "12");
}

TEST_F(PreferencesTest, DeletionsReachTheFile) {
    Preferences prefs(file);
    prefs.SetInt("keep", 1);
    prefs.SetInt("drop", 2);
    prefs.SetString("", "empty key");
    ASSERT_TRUE(prefs.Save());

    prefs.DeleteKey("drop");
    prefs.DeleteKey("");
    EXPECT_FALSE(prefs.HasKey("drop"));
    EXPECT_EQ(prefs.GetInt("drop", -1), -1);
    ASSERT_TRUE(prefs.Save());
    {
        Preferences reloaded(file);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_TRUE(reloaded.HasKey("keep"));
        EXPECT_FALSE(reloaded.HasKey("drop"));
        EXPECT_FALSE(reloaded.HasKey(""));
    }

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("keep"));
    ASSERT_TRUE(prefs.Save());
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_FALSE(reloaded.HasKey("keep"));
}

TEST_F(PreferencesTest, OnlyRealChangesMakeTheStoreDirty) {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.IsDirty());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file)) << "a clean store writes nothing";

    prefs.SetInt("n", 1);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(prefs.IsDirty());
    prefs.FlushIfDirty();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(fs::exists(file));

    // Same values (a NaN with the same bits included), deleting a missing key: still clean.
    prefs.SetInt("n", 1);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.DeleteKey("not there");
    EXPECT_FALSE(prefs.IsDirty());

    // Same number under another type, or +0 after -0, is a change.
    prefs.SetFloat("n", 1.0f);
    EXPECT_TRUE(prefs.IsDirty());
    ASSERT_TRUE(prefs.Save());
    prefs.SetFloat("zero", -0.0f);
    ASSERT_TRUE(prefs.Save());
    prefs.SetFloat("zero", 0.0f);
    EXPECT_TRUE(prefs.IsDirty());
    prefs.FlushIfDirty();

    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetFloat("n", -1), 1.0f);
    EXPECT_FALSE(std::signbit(reloaded.GetFloat("zero", -1)));
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture log;
    Preferences prefs(file);
    prefs.SetInt("dropped by load", 1);
    EXPECT_TRUE(prefs.Load());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(prefs.HasKey("dropped by load"));
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(prefs.File(), file);
}

TEST_F(PreferencesTest, CorruptFilesAreMovedAsideUntouched) {
    Preferences good(file);
    good.SetInt("a", 1);
    good.SetString("key", "value");
    ASSERT_TRUE(good.Save());
    const std::string valid = ReadBytes(file);
    ASSERT_EQ(valid, FileWithPayload("i 1 1\na1\ns 3 5\nkeyvalue\n"))
        << "the format written is the one documented in Preferences.h";

    const std::pair<std::string, std::string> cases[] = {
        {"", "empty file"},
        {"a=1\nkey=value\n", "some other format"},
        {std::string("\0\0\0\0", 4), "zeros"},
        {"BREAKFAST-PREFERENCES 2\n" + valid.substr(24), "unknown version"},
        {"BREAKFAST-PREFERENCES 1\n", "header only"},
        {"BREAKFAST-PREFERENCES 1\nsize x crc32 00000000\n", "size not a number"},
        {valid + "\n", "a byte too many"},
        {valid + valid, "written twice"},
        {FileWithPayload("i 1 1\na1\ni 1 1\na2\n"), "duplicate key"},
        {FileWithPayload("x 1 1\na1\n"), "unknown type"},
        {FileWithPayload("i 1 2\na1x\n"), "integer with junk"},
        {FileWithPayload("i 1 11\na99999999999\n"), "integer too large"},
        {FileWithPayload("f 1 7\na0000000\n"), "float with seven digits"},
        {FileWithPayload("f 1 8\na3F800000\n"), "float in upper case"},
        {FileWithPayload("s 1 50\nav\n"), "value longer than the file"},
        {FileWithPayload("s 1 1\navX"), "entry without its newline"},
        {FileWithPayload("s 1 -1\na\n"), "negative length"},
    };
    for (const auto& [bytes, what] : cases) ExpectRejected(bytes, what);
}

TEST_F(PreferencesTest, EveryTruncationIsDetected) {
    Preferences prefs(file);
    prefs.SetInt("count", 12345);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("name", "toast\nwith butter");
    ASSERT_TRUE(prefs.Save());
    const std::string valid = ReadBytes(file);
    for (size_t length = 0; length < valid.size(); ++length)
        ExpectRejected(valid.substr(0, length), "cut to " + std::to_string(length) + " bytes");
}

TEST_F(PreferencesTest, EveryChangedByteIsDetected) {
    Preferences prefs(file);
    prefs.SetInt("count", 12345);
    prefs.SetString("name", "jam");
    ASSERT_TRUE(prefs.Save());
    const std::string valid = ReadBytes(file);
    for (size_t i = 0; i < valid.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80}) {
            std::string bytes = valid;
            bytes[i] = static_cast<char>(bytes[i] ^ flip);
            ExpectRejected(bytes, "byte " + std::to_string(i) + " flipped");
        }
    }
}

TEST_F(PreferencesTest, AFileMovedAsideIsNeverOverwritten) {
    // Two corrupt files within the same second keep two files aside, and a later save does not
    // touch them.
    LogCapture log;
    WriteBytes(file, "first");
    Preferences first(file);
    EXPECT_FALSE(first.Load());
    WriteBytes(file, "second");
    Preferences second(file);
    EXPECT_FALSE(second.Load());
    second.SetInt("fresh", 1);
    ASSERT_TRUE(second.Save());

    std::vector<std::string> contents;
    for (const auto& aside : AsideFiles()) contents.push_back(ReadBytes(aside));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("fresh"), 1);
}

// What is at a path, without reading past a pipe or a device: its kind and, for a regular file,
// its bytes; for a link, its target; for a folder, its entries.
std::string Describe(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string() + "=" + Describe(entry.path()));
        std::sort(names.begin(), names.end());
        std::string out = "folder:";
        for (const auto& name : names) out += " " + name;
        return out;
    }
    if (S_ISREG(st.st_mode)) return "file: " + ReadBytes(path);
    return "other";
}

int OpenDenied(const char*, int) {
    errno = EACCES;
    return -1;
}
int OpenTooManyFiles(const char*, int) {
    errno = EMFILE;
    return -1;
}
std::ptrdiff_t ReadFailsWithIoError(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

// A file that cannot be opened or read, or is no regular file, may hold a returning player's
// answers: the run goes on with defaults and leaves it exactly as it was.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneForTheWholeRun) {
    auto goodFile = [](const fs::path& at) {
        Preferences prefs(at);
        prefs.SetInt("consent", 1);
        ASSERT_TRUE(prefs.Save());
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        PreferencesFileCalls calls;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, {}},
        {"a link to an endless device",
         [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         {}},
        {"a folder",
         [](const fs::path& at) {
             fs::create_directory(at);
             WriteBytes(at / "inside", "kept");
         },
         {}},
        {"permission denied", goodFile, {OpenDenied, nullptr}},
        {"too many open files", goodFile, {OpenTooManyFiles, nullptr}},
        {"an I/O error while reading", goodFile, {nullptr, ReadFailsWithIoError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(file, ec);
        c.make(file);
        const std::string before = Describe(file);

        LogCapture log;
        Preferences prefs(file, c.calls);
        EXPECT_FALSE(prefs.Load());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_FALSE(prefs.HasKey("consent"));

        // The run goes on with its own values, but none of them reach the file.
        prefs.SetInt("consent", 0);
        prefs.FlushIfDirty();
        EXPECT_EQ(log.Lines().size(), 1u) << "the frame loop's flush stays quiet";
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.Lines().size(), 1u) << "a save does not say it again";
        prefs.SetInt("unlocked", 3);
        prefs.FlushIfDirty();
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(prefs.GetInt("consent", -1), 0);
        EXPECT_EQ(Describe(file), before);
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_FALSE(fs::exists(folder / "prefs.dat.tmp"));
    }

    // The next start, with the trouble gone, finds the player's answers.
    fs::remove_all(file);
    goodFile(file);
    Preferences before(file, {OpenDenied, nullptr});
    before.Load();
    before.SetInt("consent", 0);
    before.FlushIfDirty();
    Preferences next(file);
    EXPECT_TRUE(next.Load());
    EXPECT_EQ(next.GetInt("consent"), 1);
}

TEST_F(PreferencesTest, AFileLargerThanAnyTheStoreWritesIsMovedAsideUnread) {
    // A sparse file: its size says it all. Reads fail here, so a store that read it before
    // looking at its size would take it for a read error and leave it in place.
    const uint64_t size = Preferences::kMaxFileBytes + 1;
    { std::ofstream out(file, std::ios::binary); }
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);
    LogCapture log;
    Preferences prefs(file, {nullptr, ReadFailsWithIoError});
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_FALSE(fs::exists(file));
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), size);

    // Unlike a file that cannot be read, the place is free for new values.
    prefs.SetInt("after", 1);
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheValuesAndTheDirtyState) {
    const fs::path missingFolder = folder / "not yet";
    const fs::path target = missingFolder / "prefs.dat";
    Preferences prefs(target);
    prefs.SetInt("score", 10);

    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(target.string()));
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(prefs.GetInt("score"), 10);

    // The frame loop's flush does not retry (nor log) until something changes...
    fs::create_directory(missingFolder);
    prefs.FlushIfDirty();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(fs::exists(target));
    // ...then it does.
    prefs.SetInt("score", 11);
    prefs.FlushIfDirty();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(log.Lines().size(), 1u);
    Preferences reloaded(target);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("score"), 11);

    // An explicit save always retries.
    fs::remove_all(missingFolder);
    prefs.SetInt("score", 12);
    EXPECT_FALSE(prefs.Save());
    fs::create_directory(missingFolder);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PreferencesTest, HeldWritesWaitUntilTheHostLetsThemGo) {
    Preferences prefs(file);
    prefs.SetWritesHeld(true);
    prefs.SetInt("score", 5);
    LogCapture log;
    // Neither the frame loop's flush nor an explicit save writes while held.
    prefs.FlushIfDirty();
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(log.Lines().empty());

    prefs.SetWritesHeld(false);
    prefs.FlushIfDirty();
    EXPECT_FALSE(prefs.IsDirty());
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("score"), 5);
}

TEST_F(PreferencesTest, AStoreWithoutAFileKeepsItsValuesInMemory) {
    Preferences prefs{fs::path()};
    LogCapture log;
    EXPECT_TRUE(prefs.Load());
    prefs.SetString("k", "v");
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(prefs.GetString("k"), "v");
    EXPECT_TRUE(prefs.IsDirty());
}

TEST_F(PreferencesTest, AMemoryOnlyStoreSavesWithoutTouchingTheDiskOrTheLog) {
    // Run inside the empty test folder, so that a write to any relative path would show.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    LogCapture log;
    Preferences prefs = Preferences::MemoryOnly();
    EXPECT_TRUE(prefs.IsMemoryOnly());
    EXPECT_TRUE(prefs.Load());
    prefs.SetInt("kept", 1);
    prefs.FlushIfDirty();
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetString("dropped", "v");
    prefs.SetInt("kept", 2);
    EXPECT_TRUE(prefs.IsDirty());
    // Load goes back to what was saved last; a save then keeps the new values.
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_FALSE(prefs.HasKey("dropped"));
    prefs.SetInt("kept", 3);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("kept"), 3);
    fs::current_path(before);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

// Two stores on one folder, as two copies of the game would be, saving in turn: each save keeps
// what the other saved and writes only the keys its own store changed.
TEST_F(PreferencesTest, TwoStoresOnOneFolderKeepEachOthersKeys) {
    {
        Preferences start(file);
        start.SetInt("unlocked", 31);
        start.SetInt("old", 1);
        ASSERT_TRUE(start.Save());
    }
    Preferences a(file), b(file);
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());

    a.SetInt("USERCONSENT", 1);
    ASSERT_TRUE(a.Save());
    b.SetInt("from b", 2);
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(b.GetInt("USERCONSENT"), 1) << "a save brings in what the other store saved";

    a.SetInt("unlocked", 32);
    a.DeleteKey("old");
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(a.GetInt("from b"), 2);
    EXPECT_FALSE(a.HasKey("old"));
    b.SetInt("from b", 3);
    ASSERT_TRUE(b.Save());  // b still holds old = 1 and unlocked = 31, but did not change them
    EXPECT_FALSE(b.HasKey("old"));
    EXPECT_EQ(b.GetInt("unlocked"), 32);
    {
        Preferences reloaded(file);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.GetInt("USERCONSENT"), 1);
        EXPECT_EQ(reloaded.GetInt("unlocked"), 32);
        EXPECT_EQ(reloaded.GetInt("from b"), 3);
        EXPECT_FALSE(reloaded.HasKey("old"));
    }

    // DeleteAll deletes every key its store held; a key saved since by the other store stays.
    a.SetString("late", "after b's last save");
    ASSERT_TRUE(a.Save());
    b.DeleteAll();
    b.SetInt("fresh", 1);
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(b.GetString("late"), "after b's last save");
    EXPECT_FALSE(b.HasKey("unlocked"));
    a.SetInt("from a", 4);  // a still holds every key b deleted, unchanged
    ASSERT_TRUE(a.Save());
    EXPECT_FALSE(a.HasKey("USERCONSENT"));
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetString("late"), "after b's last save");
    EXPECT_EQ(reloaded.GetInt("fresh"), 1);
    EXPECT_EQ(reloaded.GetInt("from a"), 4);
    for (const char* deleted : {"USERCONSENT", "unlocked", "from b", "old"}) {
        SCOPED_TRACE(deleted);
        EXPECT_FALSE(reloaded.HasKey(deleted));
    }
}

// A file that went missing since the store looked still had what the store holds; a file that
// no longer checks out is moved aside and the store's values written in its place.
TEST_F(PreferencesTest, ASaveRestoresAFileThatWentMissingOrBadSinceTheLoad) {
    for (const bool corrupt : {false, true}) {
        SCOPED_TRACE(corrupt ? "corrupt" : "missing");
        fs::remove(file);
        {
            Preferences start(file);
            start.SetInt("unlocked", 31);
            ASSERT_TRUE(start.Save());
        }
        Preferences prefs(file);
        ASSERT_TRUE(prefs.Load());
        fs::remove(file);
        if (corrupt) WriteBytes(file, "BREAKFAST-PREFERENCES 1\nsize 99 crc32 00000000\nbits");
        LogCapture log;
        prefs.SetInt("USERCONSENT", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(log.Lines().size(), corrupt ? 1u : 0u);
        EXPECT_EQ(AsideFiles().size(), corrupt ? 1u : 0u);
        Preferences reloaded(file);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.GetInt("unlocked"), 31);
        EXPECT_EQ(reloaded.GetInt("USERCONSENT"), 1);
        for (const auto& aside : AsideFiles()) fs::remove(aside);
    }
}

// Another store holds the folder's lock (another copy stopped in the middle of its save): the
// save gives up after its short wait with one line, and the frame loop's flush tries again at
// every frame, without a line, until the lock is free.
TEST_F(PreferencesTest, ASaveThatFindsTheFolderLockedTriesAgainAtEveryFrame) {
    Preferences prefs(file);
    prefs.SetInt("USERCONSENT", 1);
    LogCapture log;
    {
        const FolderLock other(folder, std::chrono::milliseconds(0));
        ASSERT_EQ(other.GetState(), FolderLock::State::Held);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.IsDirty());
        for (int frame = 0; frame < 5; ++frame) {
            prefs.SetInt("frame", frame);
            prefs.FlushIfDirty();
        }
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("another copy of the game is saving the preference file " +
                                 file.string()));
    }
    prefs.FlushIfDirty();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(log.Lines().size(), 1u);
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("USERCONSENT"), 1);
    EXPECT_EQ(reloaded.GetInt("frame"), 4);
}

// Two processes: the first is held in the middle of its save (its file written, not yet renamed);
// the second starts then, loads, changes a key and saves. The second waits for the first; when
// the first goes on, both keys are in the file; when it is killed at its rename, the second's
// keys and every key saved before are, and what the killed save left is cleared at the next load.
int heldSaveReady = -1;  // the held child writes a byte here once it is at its rename
int heldSaveGo = -1;     // and waits for a byte from here
void HoldAtRename(const char*) {
    const char byte = 'r';
    if (::write(heldSaveReady, &byte, 1) != 1) ::_exit(20);
    char go;
    if (::read(heldSaveGo, &go, 1) != 1) ::_exit(21);
}

// Runs `body` in a child process; its exit status is body's result (0: ok).
pid_t InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

bool ReadByteWithin(int fd, char& byte, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &byte, 1) == 1;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status)
                             : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST_F(PreferencesTest, ACopyStartedWhileAnotherIsSavingLosesNothing) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the first is killed at its rename" : "the first goes on");
        fs::remove(file);
        {
            Preferences start(file);
            for (int i = 0; i < 31; ++i) start.SetInt("unlock/" + std::to_string(i), 1);
            ASSERT_TRUE(start.Save());
        }
        int ready[2], go[2], report[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(report), 0);
        heldSaveReady = ready[1];
        heldSaveGo = go[0];
        const pid_t first = InChild([&] {
            Preferences prefs(file, {nullptr, nullptr, HoldAtRename});
            if (!prefs.Load()) return 1;
            prefs.SetInt("first", 1);
            return prefs.Save() ? 0 : 2;
        });
        char byte;
        ASSERT_TRUE(ReadByteWithin(ready[0], byte, 10000)) << "the first copy never saved";

        const pid_t second = InChild([&] {
            Preferences prefs(file);
            if (!prefs.Load()) return 1;
            prefs.SetInt("USERCONSENT", 1);
            const char firstTry = prefs.Save() ? 's' : 'w';  // saved, or waits
            if (::write(report[1], &firstTry, 1) != 1) return 2;
            for (int frame = 0; frame < 20000 && prefs.IsDirty(); ++frame) {
                ::usleep(1000);
                prefs.FlushIfDirty();
            }
            return prefs.IsDirty() ? 3 : 0;
        });
        ASSERT_TRUE(ReadByteWithin(report[0], byte, 10000));
        EXPECT_EQ(byte, 'w') << "the second copy saved in the middle of the first one's save";
        if (killed)
            ::kill(first, SIGKILL);
        else
            ASSERT_EQ(::write(go[1], "g", 1), 1);
        EXPECT_EQ(ExitStatus(first), killed ? 100 + SIGKILL : 0);
        EXPECT_EQ(ExitStatus(second), 0);
        for (int fd : {ready[0], ready[1], go[0], go[1], report[0], report[1]}) ::close(fd);

        LogCapture log;
        Preferences reloaded(file);
        ASSERT_TRUE(reloaded.Load());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(reloaded.GetInt("USERCONSENT"), 1);
        EXPECT_EQ(reloaded.GetInt("first", -1), killed ? -1 : 1);
        for (int i = 0; i < 31; ++i) EXPECT_EQ(reloaded.GetInt("unlock/" + std::to_string(i)), 1);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path(), file) << "left behind";
    }
}

// Links planted where the store writes: at the temporary names its next saves would take, at the
// name older builds used, at the file itself. No save writes through one; the file ends up a
// regular file and what the links name keeps its bytes.
TEST_F(PreferencesTest, LinksPlantedInTheFolderAreNeverWrittenThrough) {
    testsupport::TempFolder outside;
    const fs::path victim = outside.path / "victim";
    WriteBytes(victim, "outside bytes");
    Preferences prefs(file);
    prefs.SetInt("USERCONSENT", 1);
    ASSERT_TRUE(prefs.Save());
    std::vector<fs::path> links = testsupport::NextTemporaryNames(file, ".tmp", 5, outside.path);
    links.push_back(folder / "prefs.dat.tmp");
    for (const fs::path& link : links) fs::create_symlink(victim, link);

    for (int save = 0; save < 3; ++save) {
        prefs.SetInt("save", save);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(ReadBytes(victim), "outside bytes");
    for (const fs::path& link : links) EXPECT_TRUE(fs::is_symlink(link)) << link;

    // A link at the file itself is read like the file, and replaced by the next save.
    Preferences other(victim);
    other.SetInt("outside", 1);
    ASSERT_TRUE(other.Save());
    const std::string outsideBytes = ReadBytes(victim);
    fs::remove(file);
    fs::create_symlink(victim, file);
    Preferences linked(file);
    ASSERT_TRUE(linked.Load());
    EXPECT_EQ(linked.GetInt("outside"), 1);
    linked.SetInt("USERCONSENT", 1);
    ASSERT_TRUE(linked.Save());
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadBytes(victim), outsideBytes);
}

TEST_F(PreferencesTest, LoadClearsWhatKilledSavesLeftAndNothingElse) {
    const pid_t gone = InChild([] { return 0; });
    ASSERT_EQ(ExitStatus(gone), 0);
    testsupport::TempFolder outside;
    const fs::path victim = outside.path / "victim";
    WriteBytes(victim, "outside bytes");
    const std::string left = "prefs.dat." + std::to_string(gone) + "-1.tmp";
    const std::string linked = "prefs.dat." + std::to_string(gone) + "-2.tmp";
    WriteBytes(folder / left, "half a save");
    fs::create_symlink(victim, folder / linked);
    WriteBytes(folder / "prefs.dat.tmp", "not of this pattern");
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Load());
    EXPECT_FALSE(fs::exists(folder / left));
    EXPECT_TRUE(fs::is_symlink(folder / linked));
    EXPECT_EQ(ReadBytes(victim), "outside bytes");
    EXPECT_EQ(ReadBytes(folder / "prefs.dat.tmp"), "not of this pattern");
}

// A child process saves every key at a new generation in a loop and is killed with SIGKILL at
// random moments; each time, the file must load cleanly with every key at the last generation
// the child reported as saved, or at the one it was saving.
TEST_F(PreferencesTest, AKilledSaveLeavesTheOldOrTheNewFile) {
#ifndef BREAKFAST_PREFS_CRASH_CHILD
    FAIL() << "built without the crash helper program";
#else
    const std::string child = BREAKFAST_PREFS_CRASH_CHILD;
    const std::string target = file.string();
    {
        Preferences start(file);
        testsupport::prefs_crash::Fill(start, 0);
        ASSERT_TRUE(start.Save());
    }
    std::mt19937 rng(20240607);
    int generation = 0;
    int waitedFor = 0;
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        char* argv[] = {const_cast<char*>(child.c_str()), const_cast<char*>(target.c_str()),
                        nullptr};
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::close(fds[1]);

        // Let it finish a random number of saves (0 to 3), then kill it a random while later.
        std::string reported;
        auto readReports = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char buf[4096];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) return false;
            reported.append(buf, static_cast<size_t>(n));
            return true;
        };
        auto lineCount = [&] { return std::count(reported.begin(), reported.end(), '\n'); };
        const int saves = static_cast<int>(rng() % 4);
        bool alive = true;
        while (alive && lineCount() < saves) alive = readReports(10000);
        if (alive) ::usleep(static_cast<useconds_t>(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (readReports(0)) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(alive) << "the helper stopped reporting; exit status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the helper ended by itself; status " << status;
        waitedFor += saves;

        // The last complete line is the last save that returned.
        int lastSaved = generation;
        size_t end = reported.rfind('\n');
        if (end != std::string::npos) {
            size_t begin = reported.rfind('\n', end - 1);
            begin = begin == std::string::npos ? 0 : begin + 1;
            lastSaved = std::stoi(reported.substr(begin, end - begin));
        }

        LogCapture log;
        Preferences prefs(file);
        ASSERT_TRUE(prefs.Load());
        ASSERT_TRUE(log.Lines().empty()) << log.Texts()[0];
        const int found = prefs.GetInt("generation", -1);
        ASSERT_TRUE(found == lastSaved || found == lastSaved + 1)
            << "file at generation " << found << ", last save returned " << lastSaved;
        ASSERT_EQ(testsupport::prefs_crash::Mismatch(prefs, found), "") << "generation " << found;
        generation = found;
    }
    EXPECT_GE(generation, waitedFor);
    EXPECT_TRUE(AsideFiles().empty());
    // What the killed saves left was cleared by the next store's load (the last kill's by ours).
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path(), file) << "left behind";
#endif
}

}  // namespace
}  // namespace engine
