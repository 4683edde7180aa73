// One run of the game's engine with its platform services, owned in one place: settings, the
// data folder and preference store, audio, web requests, input with its source, the application
// services, the engine, its renderer (a window when asked and possible, headless otherwise) and
// the ad SDK stand-ins. Every run is built here: the game's (app/ adds only its scene on top),
// the browser build's, the tools' and the tests' rigs at every layer above this one. Its options
// leave out what a run does not need: tests keep their preferences in memory only (nothing
// written to disk), draw nothing or on a small headless screen, reach no web and drive the ad
// stand-ins themselves. Every frame begins with input, web and audio and ends with a preference
// flush, as in the game.
//
// The settings reader it is given gets the keys the run reads declared (RunSettingKeys); the keys
// of the modules above are declared by whoever loads the file, before it loads.
//
// The browser opens the devices late (devicesLater): the constructor then leaves the sound device
// and the renderer to OpenAudio and StartDrawing, so a host that must keep its tasks short can
// run each in a frame of its own; the ad stand-ins start without a renderer and draw once there
// is one. Frames run only once both are open.
//
// Members are destroyed ad stand-ins and renderer first, then the engine (whose shutdown hooks
// may still use the services), then the services.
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

namespace run {

struct PlatformOptions {
    // none: the user's data folder, or no data folder at all with memory-only preferences.
    std::optional<std::filesystem::path> dataDir;
    bool memoryOnlyPreferences = false;  // true: the store never touches the disk
    bool hardwareAudio = false;          // false: the recording backend
    bool web = true;                     // false: the engine has no web client
    bool draw = true;                    // false: no renderer
    bool window = false;                 // false: headless drawing
    bool fixedSizeWindow = false;        // the window is the game screen, scaled by its host
    // Headless only: the screen size, over the settings' (0: theirs).
    int headlessWidth = 0;
    int headlessHeight = 0;
    bool adStandIns = true;     // false: none (tests that drive their own through the test control)
    bool devicesLater = false;  // true: audio and the renderer wait for OpenAudio, StartDrawing
};

class Platform {
  public:
    Platform(engine::Settings settings, PlatformOptions options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void SetInputSource(engine::InputSource* source) { inputSource = source; }
    // With devicesLater: opens the sound device (once; the constructor did it otherwise).
    void OpenAudio();
    // With devicesLater: makes the renderer, when drawing, and hands it to the ad stand-ins
    // (once; the constructor did it otherwise). A window that cannot open draws headless.
    void StartDrawing();
    // Writes what is still unsaved (quit).
    void Shutdown();

    engine::Settings settings;
    std::optional<std::filesystem::path> dataFolder;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::AudioSystem> audio;
    engine::WebClient web;  // reaches the engine only with the web option
    engine::Input input;
    engine::Application application;
    engine::Engine engine;
    engine::TriggerSystem triggers{engine};  // before the renderer: its draw hook runs first
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<sdk::AdStandIns>
        ads;  // the ad SDK stand-ins; input reaches the game through them

  private:
    void AttachServices(const PlatformOptions& options);
    void CreatePreferences(const PlatformOptions& options);
    void CreateRenderer(const PlatformOptions& options);

    PlatformOptions options;
    engine::InputSource* inputSource = nullptr;
};

}  // namespace run
