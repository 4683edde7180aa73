#include "scene/BootScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenSettings.h"
#include "game/GameManager.h"
#include "game/GameNavigationController.h"
#include "game/SoundManager.h"
#include "scene/FryingScreens.h"
#include "scene/MainMenuScreen.h"
#include "scene/SoundClips.h"
#include "scene/StationScreens.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqUtilities.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

namespace scene {

namespace {

engine::GameObject* AddUi(engine::Scene& scene) {
    engine::GameObject* rootObject = scene.CreateObject("UI Root");
    auto* root = rootObject->AddComponent<ui::UIRoot>();
    engine::Camera* camera = root->MakeCamera();
    camera->backgroundColor = {1.0f, 0.95f, 0.8f, 1};
    // Stamped items are placed at the camera's own plane (pointer positions at depth 0).
    camera->nearClipPlane = -1;
    engine::GameObject* cameraObject = camera->gameObject();
    cameraObject->tag = "Camera";
    cameraObject->transform().SetParent(&rootObject->transform(), false);
    cameraObject->transform().localPosition = {0, 0, -10};
    cameraObject->transform().localScale = {1, 1, 1};
    return rootObject;
}

void AddGameManager(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("GameManager");
    object->tag = std::string(game::GameManager::kTag);
    object->AddComponent<game::GameManager>();
}

void AddSoundManager(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("SoundManager");
    auto* music = object->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    engine::GameObject* loopObject = scene.CreateObject("InGameLoopAudioSource", object);
    auto* loop = loopObject->AddComponent<engine::AudioSource>();
    loop->SetLoop(true);
    auto* sound = object->AddComponent<game::SoundManager>();
    sound->inGameLoopAudioSource = loop;
    sound->isMultipleSounds = true;
    LoadSoundClips(*sound);
}

void AddServiceHub(engine::Scene& scene) {
    const engine::Settings* settings = scene.engine().services().settings;
    if (!settings) {
        services::NorqHubBuilder::Build(scene, services::HubSettings{});
        return;
    }
    services::NorqHubBuilder::Build(scene, services::HubSettings::Read(*settings),
                                    engine::ScreenSettings::Read(*settings));
}

void AddNavigation(engine::Scene& scene, engine::GameObject* uiRoot) {
    engine::GameObject* templates = scene.CreateObject("Panels", uiRoot);
    engine::GameObject* holder = scene.CreateObject("GameNavigationController");
    holder->tag = std::string(game::GameNavigationController::kTag);
    auto* controller = holder->AddComponent<game::GameNavigationController>();
    controller->mode = game::GameNavigationController::Mode::Prefabs;
    controller->initialState = game::GameState::MainMenu;
    for (game::BasePanel* panel :
         {BuildMainMenu(templates), BuildCookingEgg(templates), BuildCookingSausage(templates),
          BuildCookingBacon(templates), BuildToaster(templates), BuildPlateSelection(templates),
          BuildDecoration(templates)})
        controller->panels.emplace_back(panel);
}

// Loads every picture a built object names (screen templates included) and hands it to the
// renderer, so that no frame waits for a PNG decode or an upload when its screen first shows.
// The picture library keeps them for the run.
void PreloadPictures(engine::Scene& scene) {
    engine::Renderer* renderer = engine::Renderer::Current();
    for (engine::GameObject* object : scene.AllObjects())
        for (ui::UISprite* sprite : object->GetComponents<ui::UISprite>())
            if (engine::TexturePtr picture = sprite->MainTexture(); picture && renderer)
                renderer->Prepare(picture);
}

}  // namespace

void BuildBootScene(engine::Scene& scene) {
    engine::GameObject* uiRoot = AddUi(scene);
    AddGameManager(scene);
    AddSoundManager(scene);
    AddServiceHub(scene);
    AddNavigation(scene, uiRoot);
    PreloadPictures(scene);
}

}  // namespace scene
