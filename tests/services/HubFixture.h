// Hub tests: an engine with every platform service the hub reaches (an in-memory preference
// store, recording audio, an application whose link opener records links, the build settings),
// both ad SDK stand-ins and their test control, and the hub object as the game builds it.
// The stand-ins are not hooked into the frame loop: their answers come only from the control.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackendRecording.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqIronSourceImplementation.h"
#include "services/NorqUnityAdsImplementation.h"
#include "services/NorqUtilities.h"

namespace services::testing {

class HubFixture : public ::testing::Test {
  protected:
    HubFixture() {
        world.services().preferences = &prefs;
        world.services().audio = &audio;
        world.services().application = &application;
        world.services().settings = &settings;
        application.SetOpener([this](const std::string& url) { opened.push_back(url); });
        // A folder of this test's own, even when other runs of the suite go on beside it.
        std::string name = (std::filesystem::temp_directory_path() / "norq-hub-XXXXXX").string();
        if (::mkdtemp(name.data())) folder = name;
        application.SetPersistentDataPath(folder.string());
        settings.orientation = engine::Settings::Orientation::Landscape;
        settings.packageName = "com.example.breakfast";
        settings.publisherKey = "examplekids";
        settings.ironSourceAppKey = "mediation-key";
        settings.unityAdsGameId = "video-game-id";
        settings.privacyPolicies = {{"otherkids", "https://example.com/other"},
                                    {"examplekids", "https://example.com/privacy"}};
    }
    ~HubFixture() override {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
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
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(1.0 / 60.0);
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Texts of the lines logged through the service logger, without its markup.
    static std::vector<std::string> NorqLines(const engine::LogCapture& log) {
        std::vector<std::string> lines;
        const std::string open = "<color=yellow>NORQINFO - \"", close = "\"</color>";
        for (const std::string& text : log.Texts())
            if (text.starts_with(open) && text.ends_with(close))
                lines.push_back(text.substr(open.size(), text.size() - open.size() - close.size()));
        return lines;
    }

    engine::Engine world;
    engine::Preferences prefs{""};
    engine::AudioSystem audio{std::make_unique<engine::AudioBackendRecording>()};
    engine::Application application;
    engine::Settings settings;
    sdk::MediationAgent mediation;
    sdk::VideoAds videoAds;
    sdk::TestControl control{&mediation, &videoAds};
    std::filesystem::path folder;
    std::vector<std::string> opened;
    NorqUtilities* hub = nullptr;
    NorqIronSourceImplementation* ironSource = nullptr;
    NorqUnityAdsImplementation* unityAds = nullptr;
};

}  // namespace services::testing
