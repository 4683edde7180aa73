#include "scene/BootScene.h"

#include <string>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "game/BasePanel.h"
#include "game/GameManager.h"
#include "game/GameNavigationController.h"
#include "game/SoundManager.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqUtilities.h"

namespace scene {

namespace {

using game::GameState;

// The screens in registration order, each with the name of its panel object.
constexpr std::pair<GameState, const char*> kScreens[] = {
    {GameState::MainMenu, "MainMenuPanel"},
    {GameState::CookingEgg, "CookingEgg_Breakfast"},
    {GameState::CookingSausage, "CookingSausage_Breakfast"},
    {GameState::CookingBacon, "CookingBacon_Breakfast"},
    {GameState::Toster, "Toster_Breakfast"},
    {GameState::PlateSelection, "PlateSelection_Breakfast"},
    {GameState::Decoration, "ToppingsSceneOne_Breakfast"},
};

void AddNavigation(engine::Scene& scene) {
    engine::GameObject* panelsRoot = scene.CreateObject("Panels");
    engine::GameObject* holder = scene.CreateObject("GameNavigationController");
    holder->tag = std::string(game::GameNavigationController::kTag);
    auto* controller = holder->AddComponent<game::GameNavigationController>();
    controller->mode = game::GameNavigationController::Mode::Objects;
    controller->initialState = GameState::MainMenu;
    for (const auto& [state, name] : kScreens) {
        engine::GameObject* object = scene.CreateObject(name, panelsRoot);
        auto* panel = object->AddComponent<game::BasePanel>();
        panel->state = state;
        controller->panels.emplace_back(panel);
    }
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
}

void AddServiceHub(engine::Scene& scene) {
    static const engine::Settings defaults;
    const engine::Settings* settings = scene.engine().services().settings;
    services::NorqHubBuilder::Build(scene, settings ? *settings : defaults);
}

}  // namespace

void BuildBootScene(engine::Scene& scene) {
    engine::GameObject* camera = scene.CreateObject("Main Camera");
    camera->tag = "Camera";
    AddGameManager(scene);
    AddSoundManager(scene);
    AddServiceHub(scene);
    AddNavigation(scene);
}

}  // namespace scene
