// A headless run of the engine for tests of game components, built by the one run
// assembly (run::Platform) as the game builds its own: preferences in memory only (or in a given
// data folder), the recording audio backend, a scripted input source read at the start of every
// frame, the application services and the preference flush at the end of every frame. It has no
// web client, no renderer and no ad stand-ins; a test that needs one adds it.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"
#include "run/Platform.h"
#include "support/Frames.h"
#include "support/RunOptions.h"
#include "support/TempFolder.h"

namespace testsupport {

inline run::PlatformOptions HeadlessWorldOptions(const std::filesystem::path* folder) {
    run::PlatformOptions options = TestRunOptions();
    if (folder) {
        options.dataDir = *folder;
        options.memoryOnlyPreferences = false;
    }
    return options;
}

class HeadlessWorld {
  public:
    // `folder` (none: no folder, the preferences stay in memory) is the data folder that holds
    // the preference file.
    explicit HeadlessWorld(const std::filesystem::path* folder = nullptr)
        : platform({}, HeadlessWorldOptions(folder)) {
        platform.SetInputSource(&script);
    }

    void Frames(int count) { RunFrames(engine, count); }
    // Queues a key for the next frame.
    void PressNextFrame(engine::Key key) { script.QueueKey(script.NextFrame(), key); }

    engine::Scene& scene() { return engine.scene(); }
    engine::AudioBackendRecording& recording() { return *audio.Recording(); }

    engine::InputSourceScripted script;  // before the platform, which reads it every frame
    run::Platform platform;
    engine::Preferences& preferences = *platform.preferences;
    engine::AudioSystem& audio = *platform.audio;
    engine::Input& input = platform.input;
    engine::Application& application = platform.application;
    engine::Engine& engine = platform.engine;
};

}  // namespace testsupport
