// Hub tests: a run built by the run assembly with every service the hub reaches (an
// in-memory preference store, recording audio, an application whose link opener records links,
// a data folder of the test's own, the build settings), both ad SDK stand-ins and their test
// control, and the hub object as the game builds it. The run has no web client and no renderer,
// and the stand-ins are not hooked into the frame loop: their answers come only from the control.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"
#include "run/Platform.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "services/HubSettings.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqIronSourceImplementation.h"
#include "services/NorqUnityAdsImplementation.h"
#include "services/NorqUtilities.h"
#include "support/Frames.h"
#include "support/RunOptions.h"
#include "support/TempFolder.h"

namespace services::testing {

class HubFixture : public ::testing::Test {
  protected:
    HubFixture() {
        application.SetOpener([this](const std::string& url) { opened.push_back(url); });
        settings.orientation = HubSettings::Orientation::Landscape;
        settings.packageName = "com.example.breakfast";
        settings.publisherKey = "examplekids";
        settings.ironSourceAppKey = "mediation-key";
        settings.unityAdsGameId = "video-game-id";
        settings.privacyPolicies = {{"otherkids", "https://example.com/other"},
                                    {"examplekids", "https://example.com/privacy"}};
    }
    static run::PlatformOptions Options(const std::filesystem::path& dataDir) {
        run::PlatformOptions options = testsupport::TestRunOptions();
        options.dataDir = dataDir;  // the promotion's cache; the preferences stay in memory
        return options;
    }

    NorqUtilities* BuildHub() {
        hub = NorqHubBuilder::Build(world.scene(), settings);
        ironSource = hub->gameObject()->GetComponent<NorqIronSourceImplementation>();
        unityAds = hub->gameObject()->GetComponent<NorqUnityAdsImplementation>();
        return hub;
    }
    // A returning player's hub with the networks started at once from the defaults.
    NorqUtilities* StartedHub() {
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName.clear();  // no configuration request, no fallback timer
        BuildHub();
        videoAds.Initialize("video-game-id", true);
        hub->StartAdNetwork("STARTED");
        return hub;
    }
    void RunFrames(int count) { testsupport::RunFrames(world, count); }
    void RunSeconds(double seconds) { testsupport::RunSeconds(world, seconds); }
    // Texts of the lines logged through the service logger, without its markup.
    static std::vector<std::string> NorqLines(const engine::LogCapture& log) {
        std::vector<std::string> lines;
        const std::string open = "<color=yellow>NORQINFO - \"", close = "\"</color>";
        for (const std::string& text : log.Texts())
            if (text.starts_with(open) && text.ends_with(close))
                lines.push_back(text.substr(open.size(), text.size() - open.size() - close.size()));
        return lines;
    }

    testsupport::TempFolder dataFolder;  // first: it goes after the run that uses it
    const std::filesystem::path& folder = dataFolder.path;
    run::Platform platform{{}, Options(folder)};
    engine::Engine& world = platform.engine;
    engine::Preferences& prefs = *platform.preferences;
    engine::AudioSystem& audio = *platform.audio;
    engine::Application& application = platform.application;
    HubSettings settings;  // the hub's build settings, handed to the builder
    sdk::MediationAgent mediation;
    sdk::VideoAds videoAds;
    sdk::TestControl control{&mediation, &videoAds};
    std::vector<std::string> opened;
    NorqUtilities* hub = nullptr;
    NorqIronSourceImplementation* ironSource = nullptr;
    NorqUnityAdsImplementation* unityAds = nullptr;
};

}  // namespace services::testing
