#include "run/Platform.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/ScreenSettings.h"
#include "engine/system/DataFolder.h"
#include "run/RunSettings.h"

namespace run {

Platform::Platform(engine::Settings settings_, PlatformOptions options_)
    : settings(std::move(settings_)), options(std::move(options_)) {
    settings.Declare(RunSettingKeys());  // a reader made without them still takes the keys below
    // A headless size is the screen the game sees, so it reads one size everywhere.
    if (!options.window && options.headlessWidth > 0 && options.headlessHeight > 0) {
        settings.Set("screenWidth", std::to_string(options.headlessWidth));
        settings.Set("screenHeight", std::to_string(options.headlessHeight));
    }
    CreatePreferences(options);
    web.SetCertificateAuthorityFile(RunSettings::Read(settings).caFile);
    AttachServices(options);
    if (!options.devicesLater) {  // else OpenAudio and StartDrawing make them
        OpenAudio();
        if (options.draw) CreateRenderer(options);
    }
    if (options.adStandIns)
        ads = std::make_unique<sdk::AdStandIns>(engine, sdk::StandInConfig::FromSettings(settings),
                                                renderer.get());
}

void Platform::OpenAudio() {
    if (audio) return;
    audio = engine::AudioSystem::Create(options.hardwareAudio);
    engine.services().audio = audio.get();
}

void Platform::StartDrawing() {
    if (renderer || !options.draw) return;
    CreateRenderer(options);
    if (ads && renderer) ads->StartDrawing(*renderer);
}

void Platform::CreatePreferences(const PlatformOptions& options) {
    // Memory-only runs resolve no data folder of the user's: only one they were given.
    if (!options.memoryOnlyPreferences || options.dataDir)
        dataFolder = engine::DataFolder::Resolve(options.dataDir);
    if (dataFolder) application.SetPersistentDataPath(dataFolder->string());
    if (options.memoryOnlyPreferences) {
        preferences = std::make_unique<engine::Preferences>(engine::Preferences::MemoryOnly());
    } else if (dataFolder) {
        preferences =
            std::make_unique<engine::Preferences>(engine::DataFolder::PreferencesFile(*dataFolder));
    } else {
        // Said once here; the store's saves then keep the values in memory without a word.
        engine::Log::Error("run: no data folder, so preferences live in memory for this run only");
        preferences = std::make_unique<engine::Preferences>(engine::Preferences::MemoryOnly());
    }
    preferences->Load();
}

Platform::~Platform() {
    Shutdown();
    ads.reset();
    renderer.reset();
    // Scene objects go while the services they may touch in their destroy hooks still exist.
    engine.scene().DestroyAll();
}

void Platform::AttachServices(const PlatformOptions& options) {
    engine::EngineServices& services = engine.services();
    services.settings = &settings;
    services.preferences = preferences.get();
    services.web = options.web ? &web : nullptr;
    services.input = &input;
    services.application = &application;

    engine.AddHook(engine::FrameStep::BeginFrame, [this, stepWeb = options.web] {
        if (inputSource) {
            input.BeginFrame(ads ? ads->FilteredInput(*inputSource) : *inputSource);
            if (input.QuitRequested()) application.Quit();
        }
        if (stepWeb) web.Step();
        audio->Advance(engine.time().unscaledDeltaTime(),
                       static_cast<int64_t>(engine.time().frameCount()));
    });
    engine.AddHook(engine::FrameStep::EndFrame, [this] { preferences->FlushIfDirty(); });
}

void Platform::CreateRenderer(const PlatformOptions& options) {
    engine::RendererSettings drawing;
    const engine::ScreenSettings screen = engine::ScreenSettings::Read(settings);
    drawing.width = screen.width;
    drawing.height = screen.height;
    drawing.windowRenderer = screen.windowRenderer;
    drawing.window = options.window;
    drawing.fixedSize = options.fixedSizeWindow;
    renderer = engine::Renderer::Create(engine, drawing);
    if (!renderer && options.window) {
        engine::Log::Warning("run: no window could be opened; drawing headless instead");
        drawing.window = false;
        renderer = engine::Renderer::Create(engine, drawing);
    }
}

void Platform::Shutdown() {
    // One last try even after a failed flush.
    if (preferences && preferences->IsDirty()) preferences->Save();
}

}  // namespace run
