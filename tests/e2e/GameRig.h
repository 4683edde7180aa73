// The whole game, headless, for end-to-end tests: the run assembly with a fresh data folder,
// the recording audio backend and a scripted input source, the real scene, and the consent
// question answered. Taps land at the screen points of the live screens' buttons, found by
// name (DemoPlay::ButtonScreenPoint), never at fixed pixels. The screen lookups and drags are
// ScreenRig's, shared with the scene tests' rig.
//
// A rig made with the game's own settings (GameSettings) has the ad keys, so the ad SDK
// stand-ins start and show their house ads; it never reaches the configuration server, so the
// networks start from the hub's fallback wait. Without settings no ad is ever shown.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "engine/audio/AudioBackendRecording.h"
#include "engine/input/InputSourceScripted.h"
#include "run/Platform.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "sdk/AdStandIns.h"
#include "sdk/HouseAd.h"
#include "services/NorqUtilities.h"
#include "support/Frames.h"
#include "support/ScreenRig.h"
#include "support/TempFolder.h"

namespace e2e {

class GameRig : public testsupport::ScreenRig {
  public:
    explicit GameRig(engine::Settings settings = {})
        : platform(std::move(settings), Options(folder.path)) {
        platform.SetInputSource(&script);
        platform.engine.scene().SetBuilder(scene::BuildBootScene);
        platform.engine.scene().ReloadNow();
        Frames(2);
        if (auto* hub = services::NorqUtilities::Instance(); hub && hub->IsAskingForConsent())
            hub->ConsentReceived(false);
        Frames(2);
    }

    // The settings the game ships with (ad keys included), with the configuration server at a
    // closed loopback port: its request fails at once and nothing leaves the machine.
    static engine::Settings GameSettings() {
        engine::Settings settings = app::DeclaredSettings();
        EXPECT_TRUE(settings.LoadFile(std::filesystem::path(BREAKFAST_SOURCE_DIR) / "settings" /
                                      "breakfast.settings"));
        EXPECT_TRUE(settings.Set("baseUrl", "http://127.0.0.1:9/"));
        return settings;
    }

    static run::PlatformOptions Options(const std::filesystem::path& dir) {
        run::PlatformOptions options;
        options.dataDir = dir;
        return options;
    }

    void Frames(int count) override { testsupport::RunFrames(platform.engine, count); }

    bool Shown(game::GameState state, const std::string& name) {
        engine::GameObject* object = Find(state, name);
        return object && object->activeInHierarchy();
    }

    // Taps the button and lets the tap's two frames and a few more run.
    void Tap(game::GameState state, const std::string& name) {
        engine::Vec2 point;
        ASSERT_TRUE(scene::DemoPlay::ButtonScreenPoint(state, name, point))
            << "no button " << name << " on " << game::GameStateName(state);
        script.QueueTap(script.NextFrame(), point);
        Frames(4);
    }
    // The full-screen house ad that is up (none when no ad covers the screen).
    const sdk::HouseAd* ShowingAd() {
        sdk::AdStandIns* ads = platform.ads.get();
        if (!ads) return nullptr;
        if (const sdk::HouseAd* ad = ads->mediation.ShowingAd()) return ad;
        return ads->videoAds.ShowingAd();
    }
    // Taps the close button of the house ad that is up, as the player would, through the input.
    void CloseAd() {
        const sdk::StandInConfig& config = platform.ads->mediation.Config();
        const sdk::ScreenRect r =
            sdk::HouseAd::CloseButtonRect(config.screenWidth, config.screenHeight);
        script.QueueTap(script.NextFrame(),
                        engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        Frames(4);
    }

    engine::AudioBackendRecording& recording() { return *platform.audio->Recording(); }
    std::vector<std::string> Plays() {
        std::vector<std::string> clips;
        for (const engine::AudioEvent& event : recording().Events())
            if (event.kind == engine::AudioEvent::Kind::Play ||
                event.kind == engine::AudioEvent::Kind::OneShot)
                clips.push_back(event.clip);
        return clips;
    }

    testsupport::TempFolder folder;
    engine::InputSourceScripted script;
    run::Platform platform;

  protected:
    engine::InputSourceScripted& Script() override { return script; }
};

}  // namespace e2e
