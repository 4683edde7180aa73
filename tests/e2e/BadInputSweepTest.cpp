// The bad-input sweep: the whole game, headless, against the local configuration server answering
// badly in every way we know (an empty body, 10 MiB of junk, a deeply nested document, a document
// of empty elements, a truncated picture, a picture of 100000 x 100000 pixels, a video of random
// bytes, a redirect loop, a server that never answers), and started on a corrupt preference file
// and a corrupt settings file. In each case the game keeps playing (a tap on play still opens the
// egg station), says what went wrong in one clear log line, and the player's stored preferences
// come through whole; a corrupt preference file is kept aside byte for byte.
//
// Each case runs its own server on an ephemeral loopback port and its own data folder. The
// settings cap every request at one second, so the server that never answers ends the request by
// the web client's time-out within the case.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ConfigServer.h"
#include "app/AppSettings.h"
#include "engine/audio/AudioBackendRecording.h"
#include "engine/base/Log.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/system/DataFolder.h"
#include "game/GameNavigationController.h"
#include "run/Platform.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "sdk/StandInConfig.h"
#include "services/HubSettings.h"
#include "services/NorqUtilities.h"
#include "support/TempFolder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using configserver::FaultMode;
using game::GameState;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a returning player has stored: consent given, sound off, an item unlocked by a reward,
// a score. None of it may be lost by a bad answer.
struct Stored {
    const char* key;
    std::string text;  // empty: the integer below
    int number = 0;
};
const std::vector<Stored> kStored = {
    {"USERCONSENT", "", 1},          {"prefsSet", "", 1},
    {"soundEnabled", "", 0},         {"showAds", "", 1},
    {"FirstSessionPlayed", "", 1},   {"PlayerScore", "", 37},
    {"7_breakfast_fruits", "False"}, {"3_breakfast_drink", "False"},
};

void SeedPreferences(const fs::path& folder) {
    engine::Preferences store(engine::DataFolder::PreferencesFile(folder));
    for (const Stored& s : kStored) {
        if (s.text.empty())
            store.SetInt(s.key, s.number);
        else
            store.SetString(s.key, s.text);
    }
    ASSERT_TRUE(store.Save());
}

std::vector<std::string> AsideFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// One run of the game against one server.
class SweepRun {
  public:
    ~SweepRun() {
        platform.reset();
        if (server) server->Stop();
    }

    void StartServer(FaultMode mode) {
        configserver::ServerOptions options;
        options.port = 0;
        options.root = configserver::ConfigServer::SampleRoot();
        options.mode = mode;
        server = std::make_unique<configserver::ConfigServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }

    // The game's own settings file (or `file`), then the case's package and the server. The
    // request time-out is short only where a case waits for it: elsewhere a slow, loaded machine
    // must not turn the answer the case is about into a time-out.
    engine::Settings Settings(const std::string& bundle,
                              const fs::path& file = engine::Settings::DefaultFile(),
                              int requestTimeoutSeconds = 20) {
        engine::Settings settings = app::DeclaredSettings();
        settings.LoadFile(file);
        for (const std::string& line : std::vector<std::string>{
                 "packageName=" + bundle,
                 "requestTimeoutSeconds=" + std::to_string(requestTimeoutSeconds),
                 "screenWidth=640", "screenHeight=360",
                 std::string("baseUrl=") +
                     (server ? server->BaseUrl() : "http://127.0.0.1:9/GSrvrsControl/")})
            settings.ApplyOverride(line);
        return settings;
    }

    void StartGame(engine::Settings settings) {
        run::PlatformOptions options;
        options.dataDir = folder.path;
        platform = std::make_unique<run::Platform>(std::move(settings), options);
        platform->SetInputSource(&script);
        platform->engine.scene().SetBuilder(scene::BuildBootScene);
        platform->engine.scene().ReloadNow();
        if (auto* hub = services::NorqUtilities::Instance(); hub && hub->IsAskingForConsent()) {
            askedForConsent = true;
            hub->ConsentReceived(true);
        }
    }

    // Frames of 1/60 s until `seconds` of game time have passed and no transfer is left (at
    // most 30 s of wall-clock time, against a hung case).
    void Play(double seconds) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const double until = platform->engine.time().time() + seconds;
        while ((platform->engine.time().time() < until || platform->web.ActiveCount() > 0) &&
               std::chrono::steady_clock::now() < guard) {
            platform->engine.RunFrame(1.0 / 60.0);
            if (platform->web.ActiveCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(platform->web.ActiveCount(), 0u) << "a transfer never ended";
    }

    // The game still plays: play on the main menu opens the egg station.
    void ExpectTheGamePlays() {
        auto* navigation = game::GameNavigationController::Instance();
        ASSERT_NE(navigation, nullptr);
        ASSERT_EQ(navigation->navigationStack, std::vector<GameState>{GameState::MainMenu});
        engine::Vec2 point;
        ASSERT_TRUE(scene::DemoPlay::ButtonScreenPoint(GameState::MainMenu, "PlayButton", point));
        script.QueueTap(script.NextFrame(), point);
        for (int i = 0; i < 6; ++i) platform->engine.RunFrame(1.0 / 60.0);
        EXPECT_EQ(navigation->navigationStack,
                  (std::vector<GameState>{GameState::MainMenu, GameState::CookingEgg}));
    }

    // Ends the game as a quit does, then reads back what it left on the disk.
    engine::Preferences StopGame() {
        platform.reset();
        engine::Preferences store(engine::DataFolder::PreferencesFile(folder.path));
        EXPECT_TRUE(store.Load());
        return store;
    }

    std::string LogText() const {
        std::string text;
        for (const std::string& line : log.Texts()) text += "  " + line.substr(0, 300) + "\n";
        return text;
    }

    engine::LogCapture log;
    testsupport::TempFolder folder;
    engine::InputSourceScripted script;
    std::unique_ptr<configserver::ConfigServer> server;
    std::unique_ptr<run::Platform> platform;
    bool askedForConsent = false;
};

void ExpectStoredKept(const engine::Preferences& store) {
    for (const Stored& s : kStored) {
        if (s.text.empty())
            EXPECT_EQ(store.GetInt(s.key, -1), s.number) << s.key;
        else
            EXPECT_EQ(store.GetString(s.key), s.text) << s.key;
    }
}

struct ServerCase {
    const char* name;
    FaultMode mode;
    const char* bundle;              // chooses the document (tools/config-server/sample/routes.txt)
    std::vector<std::string> lines;  // each logged at least once
    const char* networksStart;       // how the ad networks started
};

const ServerCase kServerCases[] = {
    {"empty body",
     FaultMode::Empty,
     "com.example.breakfastkitchen",
     {"services: the ad configuration server's answer is empty"},
     "FROM TIME EXPIRATION"},
    {"10 MiB of junk",
     FaultMode::Flood,
     "com.example.breakfastkitchen",
     {"services: no answer from the ad configuration server (response larger than 1048576 bytes)"},
     "FROM TIME EXPIRATION"},
    {"deeply nested document",
     FaultMode::Nested,
     "com.example.breakfastkitchen",
     {"services: the ad configuration document nests deeper than"},
     "FROM TIME EXPIRATION"},
    {"every element empty",
     FaultMode::Normal,
     "test.bad_input.all_empty",
     {"services: the ad configuration stopped at \"interstitialRateGameOver\""},
     "FROM TIME EXPIRATION"},
    {"promotion elements empty",
     FaultMode::Normal,
     "test.bad_input.promo_fields_empty",
     {"services: the promotion banner picture has no name"},
     "FROM SUCCESSFUL FETCH"},
    {"truncated PNG",
     FaultMode::Normal,
     "test.bad_input.truncated_banner",
     {"truncated-banner.png' not loaded (cannot decode"},
     "FROM SUCCESSFUL FETCH"},
    {"PNG of 100000x100000 pixels",
     FaultMode::Normal,
     "test.bad_input.huge_banner",
     {"huge-banner.png' not loaded (size 100000x100000 outside"},
     "FROM SUCCESSFUL FETCH"},
    {"video of random bytes",
     FaultMode::Normal,
     "test.bad_input.random_video",
     {"services: the downloaded promotion video \"random-bytes.webm\" does not play"},
     "FROM SUCCESSFUL FETCH"},
    {"redirect loop",
     FaultMode::RedirectLoop,
     "com.example.breakfastkitchen",
     {"services: no answer from the ad configuration server (Maximum (5) redirects followed)"},
     "FROM TIME EXPIRATION"},
    {"server never answers",
     FaultMode::Hang,
     "com.example.breakfastkitchen",
     // curl names the phase the second ran out in ("Operation" or, on a machine too loaded to
     // finish the loopback connect in time, "Connection"): either is the answer we want.
     {"services: no answer from the ad configuration server (", "timed out after 1"},
     "FROM TIME EXPIRATION"},
};

class BadServerAnswer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(BadServerAnswer, TheGamePlaysOnSaysWhyAndKeepsThePreferences) {
    const ServerCase& c = GetParam();
    SweepRun run;
    SeedPreferences(run.folder.path);
    run.StartServer(c.mode);
    run.StartGame(run.Settings(c.bundle, engine::Settings::DefaultFile(),
                               c.mode == FaultMode::Hang ? 1 : 20));
    EXPECT_FALSE(run.askedForConsent) << "the stored consent was read";
    run.Play(12);
    for (const std::string& line : c.lines)
        EXPECT_TRUE(run.log.Contains(line)) << line << "\n" << run.LogText();
    EXPECT_TRUE(run.log.Contains(std::string("ADNETWORK INITIALIZED ") + c.networksStart))
        << run.LogText();
    run.ExpectTheGamePlays();
    engine::Preferences store = run.StopGame();
    ExpectStoredKept(store);
    EXPECT_TRUE(AsideFiles(run.folder.path).empty());
    for (const auto& entry : fs::directory_iterator(run.folder.path))
        EXPECT_EQ(entry.path().extension(), ".dat")
            << "nothing but the store is left: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Sweep, BadServerAnswer, ::testing::ValuesIn(kServerCases),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             // "10 MiB of junk" -> 10MiBOfJunk
                             std::string name;
                             bool wordStart = true;
                             for (const char* p = info.param.name; *p; ++p) {
                                 const auto c = static_cast<unsigned char>(*p);
                                 if (!std::isalnum(c)) {
                                     wordStart = true;
                                     continue;
                                 }
                                 name += static_cast<char>(wordStart ? std::toupper(c) : c);
                                 wordStart = false;
                             }
                             return name;
                         });

TEST(BadStartFiles, ACorruptPreferenceFileIsKeptAsideAndTheGameStartsWithAnEmptyStore) {
    SweepRun run;
    const fs::path file = engine::DataFolder::PreferencesFile(run.folder.path);
    std::string junk = "BREAKFAST-PREFERENCES 1\nsize 64 crc32 0badf00d\n";
    for (int i = 0; i < 200; ++i) junk += static_cast<char>((i * 73 + 11) & 0xff);
    std::ofstream(file, std::ios::binary) << junk;
    run.StartServer(FaultMode::Normal);
    run.StartGame(run.Settings("com.example.breakfastkitchen"));
    EXPECT_TRUE(run.askedForConsent) << "the store starts empty, as on a first run";
    EXPECT_EQ(run.log.Count("system: cannot use the preference file " + file.string()), 1u)
        << run.LogText();
    EXPECT_TRUE(run.log.Contains("; starting with an empty store"));
    run.Play(8);
    EXPECT_TRUE(run.log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH")) << run.LogText();
    run.ExpectTheGamePlays();

    engine::Preferences store = run.StopGame();
    const std::vector<std::string> aside = AsideFiles(run.folder.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(run.folder.path / aside[0]), junk) << "kept aside untouched";
    EXPECT_TRUE(run.log.Contains(aside[0]));
    EXPECT_EQ(store.GetInt("prefsSet"), 1) << "the game wrote a fresh store of its own";
}

TEST(BadStartFiles, ACorruptSettingsFileIsReportedLineByLineAndTheDefaultsPlay) {
    SweepRun run;
    SeedPreferences(run.folder.path);
    const fs::path file = run.folder.path / "corrupt.settings";
    std::string text = "screenWidth = 99999999999\n";           // 1: out of range
    text += std::string("\x00\x01\x02 = \xff\xfe", 8) + "\n";   // 2: binary junk
    text += "baseUrl = file:///etc/passwd\n";                   // 3: not a web address
    text += "requestTimeoutSeconds = nan\n";                    // 4: not a number in range
    text += "storeTarget\n";                                    // 5: no '='
    text += "packageName = " + std::string(5000, 'x') + "/\n";  // 6: not a package name
    text += "fillRate = 7\n";                                   // 7: out of range
    for (int i = 0; i < 64; ++i) text += static_cast<char>((i * 151 + 7) & 0xff);  // 8+: noise
    std::ofstream(file, std::ios::binary) << text;
    run.StartServer(FaultMode::Normal);
    const engine::Settings settings = run.Settings("com.example.breakfastkitchen", file);
    for (int line = 1; line <= 7; ++line)
        EXPECT_TRUE(run.log.Contains("base: " + file.string() + ":" + std::to_string(line) + ": "))
            << line << "\n"
            << run.LogText();
    EXPECT_EQ(sdk::StandInConfig::FromSettings(settings).fillRate, sdk::StandInConfig{}.fillRate);
    EXPECT_EQ(services::HubSettings::Read(settings).storeTarget,
              services::HubSettings::StoreTarget::GooglePlay);
    run.StartGame(settings);
    run.Play(8);
    EXPECT_TRUE(run.log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH")) << run.LogText();
    run.ExpectTheGamePlays();
    ExpectStoredKept(run.StopGame());
    EXPECT_TRUE(AsideFiles(run.folder.path).empty());
}

}  // namespace
}  // namespace e2e
