// The build settings as the game reads them: every module's keys declared to one reader
// (DeclaredSettings), the shipped file, each key's checks and log lines, overrides and the
// privacy-policy table, seen through the modules' typed settings.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/ScreenSettings.h"
#include "game/GameSettings.h"
#include "run/RunSettings.h"
#include "sdk/StandInConfig.h"
#include "services/HubSettings.h"
#include "support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using services::HubSettings;

// Every module's view of one reader, comparable as a whole.
struct Typed {
    // Every default here is the code's own, so Typed{} is what a reader should give when no file
    // or override has set anything. The order of the members is the order in which Of fills them.
    engine::ScreenSettings screen;
    run::RunSettings runSettings;
    HubSettings hub;
    game::GameSettings game;
    // Of copies these three out of sdk::StandInConfig. Their initialisers must equal what
    // FromSettings gives for untouched settings, or the comparisons with Typed{} fail.
    float fillRate = 1.0f, loadLatencySeconds = 0.5f;
    uint32_t randomSeed = 1;

    static Typed Of(const engine::Settings& settings) {
        const sdk::StandInConfig standIns = sdk::StandInConfig::FromSettings(settings);
        // The values are matched to the members by position. fillRate and loadLatencySeconds are
        // both floats, so swapping them would still compile and only the tests would notice.
        return {engine::ScreenSettings::Read(settings),
                run::RunSettings::Read(settings),
                HubSettings::Read(settings),
                game::GameSettings::Read(settings),
                standIns.fillRate,
                standIns.loadLatencySeconds,
                standIns.randomSeed};
    }
    // Compares member by member, so one unexpected value in any module fails the whole check. It
    // needs each module's settings type to have its own ==.
    bool operator==(const Typed&) const = default;
};

// GoogleTest builds a new fixture for each test, so neither the folder nor the reader's values
// carry over from one test to the next.
class BuildSettings : public ::testing::Test {
  protected:
    // Each call replaces the whole file. Binary mode keeps the byte order mark and the \r\n
    // endings as the test spells them, and the stream closes on return, so LoadFile sees the
    // complete text.
    void Write(std::string_view text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    testsupport::TempFolder folder;
    // Built from folder.path, so folder has to stay declared above it: members are initialised in
    // the order of their declaration.
    fs::path file = folder.path / "test.settings";
    // Keeps its values across the LoadFile and ApplyOverride calls of one test. A test that needs
    // a clean start for each round makes its own reader.
    engine::Settings settings = DeclaredSettings();
};

TEST_F(BuildSettings, AMissingFileLogsOneErrorAndKeepsEveryDefault) {
    LogCapture log;
    EXPECT_FALSE(settings.LoadFile(folder.path / "nowhere.settings"));
    EXPECT_EQ(Typed::Of(settings), Typed{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains((folder.path / "nowhere.settings").string()));

    // A folder, a pipe without a writer or an endless device where the file should be is no
    // better, and is refused without waiting or reading.
    const std::filesystem::path pipe = folder.path / "pipe.settings";
    // An assertion that ends the test, because without the pipe the loop would only be trying
    // another missing file. Opening a pipe for reading normally blocks until a writer comes, so
    // the kind of file has to be checked before it is opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::filesystem::path& path :
         {folder.path, pipe, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        LogCapture again;
        EXPECT_FALSE(settings.LoadFile(path));
        // Together with the next check this means one line in all, and that line an error.
        EXPECT_EQ(again.Lines().size(), 1u);
        EXPECT_EQ(again.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(again.Contains("not a regular file"));
        EXPECT_EQ(Typed::Of(settings), Typed{});
    }
}

TEST_F(BuildSettings, TheRepositoryFileLoadsCleanlyAndAgreesWithTheCodeDefaults) {
    LogCapture log;
    ASSERT_TRUE(settings.LoadFile(engine::Settings::DefaultFile()));
    // The message is evaluated only when the check fails, which means at least one line was
    // logged, so the first text exists.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts()[0];

    // The neutral values are the same in the file and in code.
    const Typed read = Typed::Of(settings), code;
    // `read` holds the file's values and `code` the defaults of a Typed that no reader has
    // touched.
    EXPECT_EQ(read.hub.storeTarget, code.hub.storeTarget);
    // The address is compared with a literal as well as with the code's default, so changing both
    // the file and the code in the same way still shows up here.
    EXPECT_EQ(read.hub.baseUrl, "https://config.localhost/GSrvrsControl/");
    EXPECT_EQ(read.hub.baseUrl, code.hub.baseUrl);
    EXPECT_EQ(read.hub.requestTimeoutSeconds, code.hub.requestTimeoutSeconds);
    EXPECT_EQ(read.hub.orientation, code.hub.orientation);
    EXPECT_EQ(read.screen.width, 1280);
    EXPECT_EQ(read.screen.height, 720);
    EXPECT_EQ(read.hub.ironSourceBannerPosition, code.hub.ironSourceBannerPosition);
    EXPECT_EQ(read.hub.unityAdsTestMode, code.hub.unityAdsTestMode);
    EXPECT_EQ(read.hub.unityAdsRewardedPlacement, code.hub.unityAdsRewardedPlacement);
    EXPECT_EQ(read.hub.unityAdsVideoPlacement, code.hub.unityAdsVideoPlacement);
    EXPECT_EQ(read.fillRate, 1.0f);
    EXPECT_EQ(read.loadLatencySeconds, code.loadLatencySeconds);
    EXPECT_EQ(read.randomSeed, code.randomSeed);
    EXPECT_EQ(read.runSettings.caFile, "");
    EXPECT_EQ(read.game.stampSeed, 0u);

    // What names the game and its accounts lives in the file only.
    EXPECT_TRUE(code.hub.packageName.empty() && code.hub.ironSourceAppKey.empty() &&
                code.hub.unityAdsGameId.empty() && code.hub.privacyPolicies.empty() &&
                code.game.publisherStoreName.empty());
    // The file's own values are only checked for being there: replacing one needs no change to
    // this test, while removing one fails it.
    EXPECT_FALSE(read.hub.packageName.empty());
    EXPECT_FALSE(read.hub.publisherKey.empty());
    EXPECT_FALSE(read.game.publisherStoreName.empty());
    EXPECT_FALSE(read.hub.ironSourceAppKey.empty());
    EXPECT_FALSE(read.hub.unityAdsGameId.empty());
    // Adding a row to the shipped table or a device to its list means changing these counts too.
    EXPECT_EQ(read.hub.privacyPolicies.size(), 7u);
    EXPECT_EQ(read.hub.adTestDeviceIds.size(), 7u);
    // The shipped publisherKey must be one of the table's keys, spelled in the same case, since
    // the lookup matches exactly.
    EXPECT_TRUE(read.hub.PrivacyPolicyAddress(read.hub.publisherKey).has_value());
    EXPECT_TRUE(read.hub.parentalGate) << "the game ships with the grown-ups' gate on";
    EXPECT_FALSE(code.hub.parentalGate) << "the service library's links act on the first tap "
                                           "unless its game turns the gate on";
}

TEST_F(BuildSettings, EveryKeyIsDeclaredByExactlyOneModule) {
    std::vector<std::string> names;
    for (const engine::SettingKey& key : AllSettingKeys()) {
        // Each key is compared with those before it and added only afterwards, so it never meets
        // itself and a duplicate is reported by its name.
        for (const std::string& seen : names) EXPECT_NE(seen, key.name);
        names.emplace_back(key.name);
    }
    // The count catches a module's keys dropping out of the list, which the search for duplicates
    // would not notice. A new key has to raise it.
    EXPECT_EQ(names.size(), 25u);
}

TEST_F(BuildSettings, LinesAreTrimmedAndCommentsAndBlankLinesSkipped) {
    // Nearly every line carries its own edge case. The byte order mark must go before the first
    // '#' is looked for, or that line would be reported as having no '='. The indented comment
    // holds an '=' to show that comments are recognised before a line is split. The \r must be
    // trimmed, or "amazon\r" would match no store.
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
        "caFile = /tmp/ca.pem\n"
        "stampSeed = 9\n"
        "privacyPolicy.toast = https://www.example.com/toast");  // no final newline
    LogCapture log;
    ASSERT_TRUE(settings.LoadFile(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Texts()[0];

    // Starts from the code's defaults, so what is not set below, such as screen.height, must come
    // through unchanged. The blank publisherKey is accepted without a log line and reads the same
    // as the default.
    Typed expected;
    expected.hub.storeTarget = HubSettings::StoreTarget::Amazon;
    expected.hub.packageName = "org.example.toast_2";
    // A '#' starts a comment only at the beginning of a line; further on it belongs to the value.
    expected.game.publisherStoreName = "Toast & Jam # not a comment";
    // The line is split at its first '=', so the one inside the address stays.
    expected.hub.baseUrl = "https://cfg.localhost/a=b/";
    expected.hub.orientation = HubSettings::Orientation::Portrait;
    // screenWidth appears twice, as 640 and then 800, and the later line wins without a warning.
    expected.screen.width = 800;
    expected.hub.unityAdsTestMode = false;
    // "one , two,,three ," is split at the commas, each piece is trimmed and the two empty pieces
    // are dropped, which leaves three.
    expected.hub.adTestDeviceIds = {"one", "two", "three"};
    expected.fillRate = 0.25f;
    expected.loadLatencySeconds = 2.0f;
    expected.hub.requestTimeoutSeconds = 1.5f;
    // The largest 32-bit unsigned value, which a signed 32-bit integer or a float on the way could
    // not hold exactly.
    expected.randomSeed = 4294967295u;
    expected.hub.ironSourceBannerPosition = HubSettings::BannerPosition::Top;
    expected.runSettings.caFile = "/tmp/ca.pem";
    expected.game.stampSeed = 9;
    expected.hub.privacyPolicies = {{"toast", "https://www.example.com/toast"}};
    EXPECT_EQ(Typed::Of(settings), expected);
}

TEST_F(BuildSettings, ABadLineIsReportedWithItsFileAndLineAndIgnored) {
    // Many of these sit just outside a limit: 0 for a width that starts at 1, 4294967296 for a
    // seed that ends at 4294967295. The twenty-digit width must be refused, not wrapped or
    // clamped. "nan" needs care because it is neither below 0 nor above 1, so a plain test for
    // being outside the range would let it in.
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
        "stampSeed = seven",
        "storeTarget = AppStore",
        "orientation = sideways",
        "ironSourceBannerPosition = middle",
        "unityAdsTestMode = maybe",
        "unityAdsVideoPlacement =",
        "unityAdsRewardedPlacement =",
        "baseUrl = ftp://cfg.localhost/",
        "baseUrl = https://cfg.localhost/no-slash",
        "baseUrl = https://cfg.localhost/with space/",
        "packageName = com.example/evil",
        "privacyPolicy. = https://www.example.com/",
        "privacyPolicy.x = javascript:alert(1)",
    };
    for (const std::string& bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line is the third, after a comment, so the expected ":3:" shows that comment
        // lines are counted. The good lines around it show that reading goes on and that a refused
        // screenWidth leaves the 800 in place.
        Write("screenWidth = 800\n# line 2\n" + bad + "\nscreenHeight = 600\n");
        LogCapture log;
        // A new reader for each line, so that the 800 and 600 of an earlier round cannot hide a
        // failure in this one.
        engine::Settings fresh = DeclaredSettings();
        // A refused line does not make the load fail; false is for a file that cannot be read at
        // all.
        EXPECT_TRUE(fresh.LoadFile(file));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains(file.string() + ":3:")) << log.Texts()[0];

        Typed expected;
        expected.screen = {800, 600};
        EXPECT_EQ(Typed::Of(fresh), expected);
    }
}

// The log lines name the key and say why, in the words the settings file's readers know.
TEST_F(BuildSettings, ARefusedValueIsNamedWithItsReason) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"screenWidth=0", "screenWidth: out of range 1..16384: '0'"},
        {"screenWidth=wide", "screenWidth: not a whole number: 'wide'"},
        {"fillRate=2", "fillRate: out of range 0..1: '2'"},
        {"requestTimeoutSeconds=x", "requestTimeoutSeconds: not a number: 'x'"},
        {"randomSeed=-1", "randomSeed: not a whole number 0..4294967295: '-1'"},
        {"storeTarget=AppStore", "storeTarget: not GooglePlay or Amazon: 'AppStore'"},
        {"orientation=up", "orientation: not landscape or portrait: 'up'"},
        {"unityAdsTestMode=maybe", "unityAdsTestMode: not true or false: 'maybe'"},
        {"unityAdsVideoPlacement=", "unityAdsVideoPlacement: must not be empty"},
        {"baseUrl=ftp://a/", "baseUrl: not an http(s) address ending with '/': 'ftp://a/'"},
        {"packageName=a/b", "packageName: not a package name (letters, digits, '.', '_'): 'a/b'"},
        {"privacyPolicy.=https://a/", "no publisher key after 'privacyPolicy.'"},
        {"privacyPolicy.x=ftp://a", "not an http(s) address: 'ftp://a'"},
        {"nothing=1", "unknown key 'nothing'"},
        {"=1", "no key before '='"},
        {"screenWidth", "no '=' in 'screenWidth'"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(settings.ApplyOverride(c.line));
        // For "screenWidth=0" the text looked for is "base: --set screenWidth=0: screenWidth: out
        // of range 1..16384: '0'; ignored". Rewording any part of a message means changing its row
        // above.
        EXPECT_TRUE(
            log.Contains(std::string("base: --set ") + c.line + ": " + c.reason + "; ignored"))
            << log.Texts()[0];
    }
}

TEST_F(BuildSettings, CommandLineOverridesApplyOnTopOfTheFile) {
    Write("screenWidth = 800\nstoreTarget = GooglePlay\n");
    ASSERT_TRUE(settings.LoadFile(file));
    LogCapture log;
    EXPECT_TRUE(settings.ApplyOverride("screenWidth=1024"));
    EXPECT_TRUE(settings.ApplyOverride(" storeTarget = Amazon "));
    EXPECT_TRUE(settings.ApplyOverride("baseUrl=http://127.0.0.1:8080/GSrvrsControl/"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine::ScreenSettings::Read(settings).width, 1024);
    EXPECT_EQ(HubSettings::Read(settings).storeTarget, HubSettings::StoreTarget::Amazon);
    EXPECT_EQ(HubSettings::Read(settings).baseUrl, "http://127.0.0.1:8080/GSrvrsControl/");
    // An empty address is accepted although any other must be http(s) and end with '/'.
    EXPECT_TRUE(settings.ApplyOverride("baseUrl="));  // no configuration server
    EXPECT_EQ(HubSettings::Read(settings).baseUrl, "");

    for (std::string_view bad : {"screenWidth", "screenWidth=wide", "nothing=1", "=1"}) {
        SCOPED_TRACE(bad);
        LogCapture one;
        EXPECT_FALSE(settings.ApplyOverride(bad));
        ASSERT_EQ(one.Lines().size(), 1u);
        EXPECT_EQ(one.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(one.Contains("--set " + std::string(bad)));
    }
    // The refused "screenWidth=wide" leaves the last good override standing; it does not bring
    // back the file's 800 or the default.
    EXPECT_EQ(engine::ScreenSettings::Read(settings).width, 1024);
}

TEST_F(BuildSettings, PrivacyPolicyRowsKeepTheirOrderAndMatchExactly) {
    Write(
        "privacyPolicy.alpha = https://www.example.com/a\n"
        "privacyPolicy.Beta = https://www.example.com/b\n"
        "privacyPolicy.gamma = https://www.example.com/g\n");
    ASSERT_TRUE(settings.LoadFile(file));
    // The three overrides show the three effects on the table: a known key gets its new address in
    // its old place, an empty address removes the row, and a new key goes to the end.
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.alpha=https://www.example.com/a2"));
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.gamma="));
    EXPECT_TRUE(settings.ApplyOverride("privacyPolicy.delta=https://www.example.com/d"));

    const HubSettings hub = HubSettings::Read(settings);
    const std::vector<services::PrivacyPolicyLink> expected = {
        {"alpha", "https://www.example.com/a2"},
        {"Beta", "https://www.example.com/b"},
        {"delta", "https://www.example.com/d"},
    };
    // Vectors compare in order, so this checks the rows' positions as well as their contents.
    EXPECT_EQ(hub.privacyPolicies, expected);
    EXPECT_EQ(hub.PrivacyPolicyAddress("Beta"), "https://www.example.com/b");
    EXPECT_EQ(hub.PrivacyPolicyAddress("beta"), std::nullopt);
    // A removed row reads as no address at all, not as an empty one.
    EXPECT_EQ(hub.PrivacyPolicyAddress("gamma"), std::nullopt);
    EXPECT_EQ(hub.PrivacyPolicyAddress(""), std::nullopt);
}

}  // namespace
}  // namespace app
