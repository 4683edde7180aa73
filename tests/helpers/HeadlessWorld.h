// A headless engine with its platform services, for tests of game components: a preference
// store in a fresh temporary folder, the recording audio backend, a scripted input source read
// at the start of every frame, and the application services. The engine goes first at the end,
// so destroy hooks still find the services.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"

namespace testing_support {

inline std::filesystem::path MakeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "breakfast-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

class TempFolder {
  public:
    TempFolder() : path(MakeTempFolder()) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path path;
};

class HeadlessWorld {
  public:
    // `folder` (none: a fresh one of its own) holds the preference file.
    explicit HeadlessWorld(const std::filesystem::path* folder = nullptr)
        : preferences((folder ? *folder : ownFolder.path) / "preferences"),
          audio(std::make_unique<engine::AudioBackendRecording>()) {
        preferences.Load();
        engine::EngineServices& services = engine.services();
        services.preferences = &preferences;
        services.audio = &audio;
        services.input = &input;
        services.application = &application;
        engine.AddHook(engine::FrameStep::BeginFrame, [this] {
            input.BeginFrame(script);
            audio.Advance(engine.time().unscaledDeltaTime(),
                          static_cast<int64_t>(engine.time().frameCount()));
        });
    }

    static constexpr double kFrame = 1.0 / 60.0;
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    // Queues a key for the next frame.
    void PressNextFrame(engine::Key key) { script.QueueKey(script.NextFrame(), key); }

    engine::Scene& scene() { return engine.scene(); }
    engine::AudioBackendRecording& recording() { return *audio.Recording(); }

    TempFolder ownFolder;
    engine::Preferences preferences;
    engine::AudioSystem audio;
    engine::InputSourceScripted script;
    engine::Input input;
    engine::Application application;
    engine::Engine engine;
};

}  // namespace testing_support
