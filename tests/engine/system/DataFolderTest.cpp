/*
 * Checks how the folder for the game's data is chosen and created. Resolve tries a path given by
 * the caller, then BREAKFAST_DATA_DIR, then `breakfast` below XDG_DATA_HOME, then
 * `.local/share/breakfast` below HOME. Each test works in its own temporary folder, which is
 * removed afterwards, and the fixture restores the environment variables when it is destroyed. The
 * variables and the working directory belong to the whole process, so these tests must not run
 * beside others in threads of one process.
 */
#include "engine/system/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets the three variables the folder depends on for one test and puts them back afterwards.
class Environment {
  public:
    Environment() {
        for (auto& [name, value] : saved) {
            const char* v = ::getenv(name);
            // The text is copied, because the pointer from getenv may no longer hold once the
            // variable is changed.
            if (v) value = v;
        }
    }
    ~Environment() {
        for (auto& [name, value] : saved) Set(name, value);
    }
    // No value removes the variable, while an empty string sets it to empty. The tests need both,
    // since Resolve must treat them alike.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

  private:
    std::pair<const char*, std::optional<std::string>> saved[3] = {
        {"BREAKFAST_DATA_DIR", std::nullopt},
        {"XDG_DATA_HOME", std::nullopt},
        {"HOME", std::nullopt}};
};

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "datafolder-test-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters in place, so it needs the
        // string's own buffer, and `pattern` names the new folder afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code form does not throw, so a failed cleanup does not fail the test.
        fs::remove_all(root, ec);
    }

    Environment environment;
    fs::path root;
};

TEST_F(DataFolderTest, TheFirstGivenSourceWinsAndTheFolderIsCreated) {
    struct Case {
        const char* what;
        // No value means the source is not given; an empty string means it is given but empty.
        std::optional<std::string> override_, dataDir, xdg, home;
        std::string expected;  // below the test's root
    };
    const Case cases[] = {
        {"command line first", "cli/deep", "env", "xdg", "home", "cli/deep"},
        {"then the variable", std::nullopt, "env/deep", "xdg", "home", "env/deep"},
        {"an empty command line counts as none", "", "env", "xdg", "home", "env"},
        {"an empty variable counts as unset", std::nullopt, "", "xdg", "home", "xdg/breakfast"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, "xdg", "home", "xdg/breakfast"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/xdg", "home",
         "home/.local/share/breakfast"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, "home",
         "home/.local/share/breakfast"},
        {"a trailing slash is dropped", "cli/slash/", std::nullopt, std::nullopt, "home",
         "cli/slash"},
    };
    // Puts a case's path below the test's root. Missing, empty and deliberately relative values
    // pass through unchanged, because those are what the case is about.
    auto under = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
        if (!p || p->empty() || p->starts_with("relative")) return p;
        return (root / *p).string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three variables are set or removed in every case, so neither the machine's own
        // values nor the previous case can decide the result.
        Environment::Set("BREAKFAST_DATA_DIR", under(c.dataDir));
        Environment::Set("XDG_DATA_HOME", under(c.xdg));
        Environment::Set("HOME", under(c.home));
        std::optional<fs::path> override_;
        if (c.override_) override_ = c.override_->empty() ? "" : under(c.override_).value();

        LogCapture log;
        auto folder = DataFolder::Resolve(override_);
        ASSERT_TRUE(folder.has_value());
        // Path comparison goes by element, and a trailing slash adds an empty last one, so
        // `cli/slash/` would not equal `cli/slash`.
        EXPECT_EQ(*folder, root / c.expected);
        EXPECT_TRUE(fs::is_directory(*folder));
        // Passing over an empty or relative source is silent.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(DataFolder::PreferencesFile(*folder), root / c.expected / "prefs.dat");
    }
}

TEST_F(DataFolderTest, ARelativeFolderIsMadeAbsolute) {
    const fs::path before = fs::current_path();
    fs::current_path(root);
    auto folder = DataFolder::Resolve(fs::path("here/data"));
    // The working directory is put back before the checks, as a failed ASSERT returns at once and
    // would leave the process inside a folder that TearDown removes.
    fs::current_path(before);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, root / "here/data");
    EXPECT_TRUE(fs::is_directory(root / "here/data"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsOneErrorAndNoFolder) {
    // A regular file stands where a parent folder is needed, so `data` cannot be created below it.
    // The stream is a temporary and is closed at the end of this statement.
    std::ofstream(root / "a file") << "in the way";
    LogCapture log;
    EXPECT_EQ(DataFolder::Resolve(root / "a file" / "data"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains((root / "a file" / "data").string()));

    LogCapture second;
    // Here the path itself exists, but as a regular file, which is no data folder either.
    EXPECT_EQ(DataFolder::Resolve(root / "a file"), std::nullopt);
    EXPECT_EQ(second.Lines().size(), 1u);

    // Nothing to go by at all.
    Environment::Set("BREAKFAST_DATA_DIR", std::nullopt);
    Environment::Set("XDG_DATA_HOME", std::nullopt);
    Environment::Set("HOME", std::nullopt);
    LogCapture third;
    EXPECT_EQ(DataFolder::Resolve(std::nullopt), std::nullopt);
    EXPECT_EQ(third.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
