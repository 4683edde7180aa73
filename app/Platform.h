// The platform services of one run, owned in one place and plugged into an engine: settings,
// the data folder and preference store, audio, web requests, input with its source, and the
// application services. The runner builds one for the game; end-to-end tests build one headless
// with a scripted input source and the recording audio backend.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/InputSource.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "engine/WebClient.h"

namespace engine {
class Engine;
}

namespace app {

struct PlatformOptions {
    std::optional<std::filesystem::path> dataDir;  // none: the user's data folder
    bool hardwareAudio = false;                    // false: the recording backend
};

class Platform {
public:
    Platform(engine::Settings settings, const PlatformOptions& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Plugs the services into the engine and hooks their per-frame steps into its frame loop.
    void Attach(engine::Engine& engine);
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

private:
    engine::InputSource* inputSource = nullptr;
};

}  // namespace app
