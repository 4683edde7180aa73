#include "app/Platform.h"

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace app {

Platform::Platform(engine::Settings settings_, const PlatformOptions& options)
    : settings(std::move(settings_)) {
    dataFolder = engine::DataFolder::Resolve(options.dataDir);
    if (dataFolder) {
        preferences = std::make_unique<engine::Preferences>(engine::DataFolder::PreferencesFile(*dataFolder));
        preferences->Load();
        application.SetPersistentDataPath(dataFolder->string());
    } else {
        engine::Log::Error("No data folder: preferences live in memory for this run only");
        preferences = std::make_unique<engine::Preferences>(std::filesystem::path());
    }
    audio = engine::AudioSystem::Create(options.hardwareAudio);
}

Platform::~Platform() { Shutdown(); }

void Platform::Attach(engine::Engine& engine) {
    engine::EngineServices& services = engine.services();
    services.settings = &settings;
    services.preferences = preferences.get();
    services.audio = audio.get();
    services.web = &web;
    services.input = &input;
    services.application = &application;

    engine.AddHook(engine::FrameStep::BeginFrame, [this, &engine] {
        if (inputSource) {
            input.BeginFrame(*inputSource);
            if (input.QuitRequested()) application.Quit();
        }
        web.Step();
        audio->Advance(engine.time().unscaledDeltaTime(), static_cast<int64_t>(engine.time().frameCount()));
    });
    engine.AddHook(engine::FrameStep::EndFrame, [this] { preferences->FlushIfDirty(); });
}

void Platform::Shutdown() {
    // One last try even after a failed flush.
    if (preferences && preferences->IsDirty()) preferences->Save();
}

}  // namespace app
