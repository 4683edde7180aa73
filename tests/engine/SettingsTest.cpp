/*
 * Checks how Settings takes its values from a file and from command-line overrides, and what it
 * logs when a line is wrong. Most tests write a small file into a temporary folder, load it into a
 * fresh Settings, and compare the whole object with an expected one that starts from the code
 * defaults and changes only the fields the input should change. A LogCapture made before the load
 * or override under test records its messages, so a silent success and a reported failure can be
 * told apart. One test loads the repository's own file instead.
 */
#include "engine/base/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and the folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "test.settings";
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Binary mode keeps the bytes as given, which the byte order mark and \r\n cases rely on.
    // Truncating lets a loop reuse the file, and the stream closes on return, so the text is on
    // disk before LoadFile reads it.
    void Write(std::string_view text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    fs::path folder;
    fs::path file;
};

size_t Count(const LogCapture& log, LogLevel level) {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.level == level;
    return n;
}

TEST_F(SettingsTest, AMissingFileLogsOneErrorAndKeepsEveryDefault) {
    LogCapture log;
    Settings settings;
    EXPECT_FALSE(settings.LoadFile(folder / "nowhere.settings"));
    EXPECT_EQ(settings, Settings{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains((folder / "nowhere.settings").string()));

    // A folder where the file should be is no better.
    LogCapture again;
    // The same object is loaded again, so the comparison below also shows that two failed loads in
    // a row leave no trace in it.
    EXPECT_FALSE(settings.LoadFile(folder));
    EXPECT_EQ(Count(again, LogLevel::Error), 1u);
    EXPECT_EQ(settings, Settings{});
}

TEST_F(SettingsTest, TheRepositoryFileLoadsCleanlyAndAgreesWithTheCodeDefaults) {
    LogCapture log;
    Settings settings;
    ASSERT_TRUE(settings.LoadFile(Settings::DefaultFile()));
    // The message after << is evaluated only when the check fails, that is, when the log has a
    // first line to index.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts()[0];

    // The neutral values are the same in the file and in code.
    const Settings code;
    // Comparing with the code's own value, not a literal, makes a default changed in only one of
    // the two places fail here.
    EXPECT_EQ(settings.storeTarget, code.storeTarget);
    EXPECT_EQ(settings.baseUrl, "https://config.localhost/GSrvrsControl/");
    EXPECT_EQ(settings.baseUrl, code.baseUrl);
    EXPECT_EQ(settings.requestTimeoutSeconds, code.requestTimeoutSeconds);
    EXPECT_EQ(settings.orientation, code.orientation);
    EXPECT_EQ(settings.screenWidth, 1280);
    EXPECT_EQ(settings.screenHeight, 720);
    EXPECT_EQ(settings.ironSourceBannerPosition, code.ironSourceBannerPosition);
    EXPECT_EQ(settings.unityAdsTestMode, code.unityAdsTestMode);
    EXPECT_EQ(settings.unityAdsRewardedPlacement, code.unityAdsRewardedPlacement);
    EXPECT_EQ(settings.unityAdsVideoPlacement, code.unityAdsVideoPlacement);
    EXPECT_EQ(settings.fillRate, 1.0f);
    EXPECT_EQ(settings.loadLatencySeconds, code.loadLatencySeconds);
    EXPECT_EQ(settings.randomSeed, code.randomSeed);

    // What names the game and its accounts lives in the file only.
    EXPECT_TRUE(code.packageName.empty() && code.ironSourceAppKey.empty() &&
                code.unityAdsGameId.empty() && code.privacyPolicies.empty());
    EXPECT_FALSE(settings.packageName.empty());
    EXPECT_FALSE(settings.publisherKey.empty());
    EXPECT_FALSE(settings.publisherStoreName.empty());
    EXPECT_FALSE(settings.ironSourceAppKey.empty());
    EXPECT_FALSE(settings.unityAdsGameId.empty());
    // The two list sizes are exact, so adding or removing an entry in the file means changing the
    // number here.
    EXPECT_EQ(settings.privacyPolicies.size(), 7u);
    EXPECT_EQ(settings.adTestDeviceIds.size(), 7u);
    // The file's publisherKey must itself be the key of one of its privacyPolicy rows.
    EXPECT_TRUE(settings.PrivacyPolicyAddress(settings.publisherKey).has_value());
}

TEST_F(SettingsTest, LinesAreTrimmedAndCommentsAndBlankLinesSkipped) {
    Write(
        "\xEF\xBB\xBF# a comment\n"
        "\n"
        "   \t\n"
        "  # an indented comment = with an equals sign\n"
        "storeTarget=amazon\r\n"
        "\tpackageName   =   org.example.toast_2   \n"
        "publisherStoreName = Toast & Jam # not a comment\n"
        "baseUrl = https://cfg.localhost/a=b/\n"
        "orientation = Portrait\n"
        "screenWidth = 640\n"
        "screenWidth = 800\n"
        "unityAdsTestMode = off\n"
        "adTestDeviceIds = one , two,,three ,\n"
        "fillRate = 0.25\n"
        "loadLatencySeconds = 2\n"
        "requestTimeoutSeconds = 1.5\n"
        "randomSeed = 4294967295\n"
        "ironSourceBannerPosition = TOP\n"
        "publisherKey =\n"
        "privacyPolicy.toast = https://www.example.com/toast");  // no final newline
    LogCapture log;
    Settings settings;
    ASSERT_TRUE(settings.LoadFile(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Texts()[0];

    // Only differences from the defaults are listed. The empty publisherKey line is accepted
    // without a warning and leaves that field equal to its default, so it has no entry here.
    Settings expected;
    expected.storeTarget = Settings::StoreTarget::Amazon;
    expected.packageName = "org.example.toast_2";
    // A # starts a comment only at the beginning of a line, after optional blanks; inside a value
    // it is kept.
    expected.publisherStoreName = "Toast & Jam # not a comment";
    expected.baseUrl = "https://cfg.localhost/a=b/";
    expected.orientation = Settings::Orientation::Portrait;
    // The key appears twice, 640 then 800, and the later line wins without a warning.
    expected.screenWidth = 800;
    expected.unityAdsTestMode = false;
    // "one , two,,three ," is split at the commas, each piece is trimmed and the empty pieces are
    // dropped, which leaves three.
    expected.adTestDeviceIds = {"one", "two", "three"};
    expected.fillRate = 0.25f;
    expected.loadLatencySeconds = 2.0f;
    expected.requestTimeoutSeconds = 1.5f;
    // The largest 32-bit unsigned value still loads; one more is among the rejected lines of the
    // next test.
    expected.randomSeed = 4294967295u;
    expected.ironSourceBannerPosition = Settings::BannerPosition::Top;
    expected.privacyPolicies = {{"toast", "https://www.example.com/toast"}};
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsTest, ABadLineIsReportedWithItsFileAndLineAndIgnored) {
    // Each row breaks one rule, so a failure points at a single check. Out-of-range numbers are
    // refused, not clamped: a fillRate of 1.5 does not become 1.
    const std::string badLines[] = {
        "no equals sign here",
        "unknownKey = 1",
        "screenwidth = 800",  // keys are case-sensitive
        " = 5",
        "screenWidth = 12abc",
        "screenWidth = 0",
        "screenWidth = 99999999999999999999",
        "screenHeight = -5",
        "screenHeight = 7.5",
        "screenHeight = +7",
        "fillRate = 1.5",
        "fillRate = -0.1",
        "fillRate = nan",
        "fillRate =",
        "loadLatencySeconds = inf",
        "loadLatencySeconds = 61",
        "requestTimeoutSeconds = 0",
        "requestTimeoutSeconds = 3601",
        "randomSeed = -1",
        "randomSeed = 4294967296",
        "storeTarget = AppStore",
        "orientation = sideways",
        "ironSourceBannerPosition = middle",
        "unityAdsTestMode = maybe",
        "unityAdsVideoPlacement =",
        "baseUrl = ftp://cfg.localhost/",
        "baseUrl = https://cfg.localhost/no-slash",
        "baseUrl = https://cfg.localhost/with space/",
        "packageName = com.example/evil",
        "privacyPolicy. = https://www.example.com/",
        "privacyPolicy.x = javascript:alert(1)",
    };
    for (const std::string& bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line is the third, hence the ":3:" expected below. The good line before it shows
        // that a refused screenWidth keeps 800 instead of returning to the default, and the one
        // after it that reading goes on.
        Write("screenWidth = 800\n# line 2\n" + bad + "\nscreenHeight = 600\n");
        LogCapture log;
        Settings settings;
        // A bad line costs only itself: the load as a whole still succeeds.
        EXPECT_TRUE(settings.LoadFile(file));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains(file.string() + ":3:")) << log.Texts()[0];

        Settings expected;
        expected.screenWidth = 800;
        expected.screenHeight = 600;
        EXPECT_EQ(settings, expected);
    }
}

TEST_F(SettingsTest, CommandLineOverridesApplyOnTopOfTheFile) {
    Write("screenWidth = 800\nstoreTarget = GooglePlay\n");
    Settings settings;
    ASSERT_TRUE(settings.LoadFile(file));
    LogCapture log;
    EXPECT_TRUE(settings.ApplyOverride("screenWidth=1024"));
    EXPECT_TRUE(settings.ApplyOverride(" storeTarget = Amazon "));
    EXPECT_TRUE(settings.ApplyOverride("baseUrl=http://127.0.0.1:8080/GSrvrsControl/"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.screenWidth, 1024);
    EXPECT_EQ(settings.storeTarget, Settings::StoreTarget::Amazon);
    EXPECT_EQ(settings.baseUrl, "http://127.0.0.1:8080/GSrvrsControl/");

    // In turn: no equals sign, a value that is not a number, an unknown key and an empty key. The
    // warning quotes the text behind "--set", since there is no file and line to name.
    for (std::string_view bad : {"screenWidth", "screenWidth=wide", "nothing=1", "=1"}) {
        SCOPED_TRACE(bad);
        LogCapture one;
        EXPECT_FALSE(settings.ApplyOverride(bad));
        ASSERT_EQ(one.Lines().size(), 1u);
        EXPECT_EQ(one.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(one.Contains("--set " + std::string(bad)));
    }
    // The earlier good override survives the two refused ones for the same key.
    EXPECT_EQ(settings.screenWidth, 1024);
}

TEST_F(SettingsTest, PrivacyPolicyRowsKeepTheirOrderAndMatchExactly) {
    Write(
        "privacyPolicy.alpha = https://www.example.com/a\n"
        "privacyPolicy.Beta = https://www.example.com/b\n"
        "privacyPolicy.gamma = https://www.example.com/g\n");
    Settings settings;
    ASSERT_TRUE(settings.LoadFile(file));
    // An existing key is replaced in its place, an empty value removes the row, and a new key goes
    // to the end, so alpha, Beta, gamma becomes alpha, Beta, delta.
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.alpha=https://www.example.com/a2"));
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.gamma="));
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.delta=https://www.example.com/d"));

    const std::vector<PrivacyPolicyLink> expected = {
        {"alpha", "https://www.example.com/a2"},
        {"Beta", "https://www.example.com/b"},
        {"delta", "https://www.example.com/d"},
    };
    EXPECT_EQ(settings.privacyPolicies, expected);
    EXPECT_EQ(settings.PrivacyPolicyAddress("Beta"), "https://www.example.com/b");
    // The lookup respects case, and a removed or empty key gives no address.
    EXPECT_EQ(settings.PrivacyPolicyAddress("beta"), std::nullopt);
    EXPECT_EQ(settings.PrivacyPolicyAddress("gamma"), std::nullopt);
    EXPECT_EQ(settings.PrivacyPolicyAddress(""), std::nullopt);
}

}  // namespace
}  // namespace engine
