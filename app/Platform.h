// One run of the game's engine with its platform services, owned in one place: settings, the
// data folder and preference store, audio, web requests, input with its source, the application
// services, the engine and its renderer (a window when asked and possible, headless otherwise).
// The runner builds one for the game; end-to-end tests build one headless with a scripted input
// source and the recording audio backend. Members are destroyed ad stand-ins and renderer first,
// then the engine (whose shutdown hooks may still use the services), then the services.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/render/Renderer.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"
#include "engine/web/WebClient.h"
#include "sdk/AdStandIns.h"

namespace app {

struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;  // none: the user's data folder
    bool hardwareAudio = false;                    // false: the recording backend
    bool window = false;                           // false: headless drawing
};

class Platform {
  public:
    Platform(engine::Settings settings, PlatformOptions options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void SetInputSource(engine::InputSource* source) { inputSource = source; }
    // Writes what is still unsaved (quit).
    void Shutdown();

    engine::Settings settings;
    std::optional<std::filesystem::path> dataFolder;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::WebClient web;
    engine::Input input;
    engine::Application application;
    engine::Engine engine;
    engine::TriggerSystem triggers{engine};  // before the renderer: its draw hook runs first
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<sdk::AdStandIns>
        ads;  // the ad SDK stand-ins; input reaches the game through them

  private:
    void AttachServices();
    void CreateRenderer(bool window);

    engine::InputSource* inputSource = nullptr;
};

}  // namespace app
