#include "app/Platform.h"

#include "engine/base/Log.h"
#include "engine/system/DataFolder.h"

namespace app {

Platform::Platform(engine::Settings settings_, PlatformOptions options)
    : settings(std::move(settings_)) {
    dataFolder = engine::DataFolder::Resolve(options.dataDir);
    if (dataFolder) {
        preferences =
            std::make_unique<engine::Preferences>(engine::DataFolder::PreferencesFile(*dataFolder));
        preferences->Load();
        application.SetPersistentDataPath(dataFolder->string());
    } else {
        engine::Log::Error("No data folder: preferences live in memory for this run only");
        preferences = std::make_unique<engine::Preferences>(std::filesystem::path());
    }
    audio = engine::AudioSystem::Create(options.hardwareAudio);
    // Reads the member: the parameter settings_ has already been moved from.
    web.SetCertificateAuthorityFile(settings.caFile);
    AttachServices();
    CreateRenderer(options.window);
    ads = std::make_unique<sdk::AdStandIns>(engine, sdk::StandInConfig::FromSettings(settings),
                                            renderer.get());
}

Platform::~Platform() {
    Shutdown();
    ads.reset();
    renderer.reset();
    // Scene objects go while the services they may touch in their destroy hooks still exist.
    engine.scene().DestroyAll();
}

void Platform::AttachServices() {
    engine::EngineServices& services = engine.services();
    // The engine gets plain pointers to this object's members, so they must stay in place while it
    // runs.
    services.settings = &settings;
    services.preferences = preferences.get();
    services.audio = audio.get();
    services.web = &web;
    services.input = &input;
    services.application = &application;

    engine.AddHook(engine::FrameStep::BeginFrame, [this] {
        if (inputSource) {
            input.BeginFrame(ads ? ads->FilteredInput(*inputSource) : *inputSource);
            if (input.QuitRequested()) application.Quit();
        }
        web.Step();
        audio->Advance(engine.time().unscaledDeltaTime(),
                       static_cast<int64_t>(engine.time().frameCount()));
    });
    engine.AddHook(engine::FrameStep::EndFrame, [this] { preferences->FlushIfDirty(); });
}

void Platform::CreateRenderer(bool window) {
    engine::RendererSettings drawing;
    drawing.width = settings.screenWidth;
    drawing.height = settings.screenHeight;
    drawing.window = window;
    renderer = engine::Renderer::Create(engine, drawing);
    // Only a failed window gets a second try, so renderer can still be null afterwards.
    if (!renderer && window) {
        engine::Log::Warning("No window could be opened; drawing headless instead");
        drawing.window = false;
        renderer = engine::Renderer::Create(engine, drawing);
    }
}

// May be called more than once, as the destructor calls it too: a store with nothing unsaved is
// not written again.
void Platform::Shutdown() {
    // One last try even after a failed flush.
    if (preferences && preferences->IsDirty()) preferences->Save();
}

}  // namespace app
