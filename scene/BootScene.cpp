#include "scene/BootScene.h"

#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenSettings.h"
#include "game/GameManager.h"
#include "game/GameNavigationController.h"
#include "game/SoundManager.h"
#include "scene/ScreenPictures.h"
#include "scene/Screens.h"
#include "scene/SoundClips.h"
#include "sdk/AdOverlay.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqUtilities.h"
#include "ui/PictureLibrary.h"
#include "ui/UILabel.h"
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

game::SoundManager* AddSoundManager(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("SoundManager");
    auto* music = object->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    engine::GameObject* loopObject = scene.CreateObject("InGameLoopAudioSource", object);
    auto* loop = loopObject->AddComponent<engine::AudioSource>();
    loop->SetLoop(true);
    auto* sound = object->AddComponent<game::SoundManager>();
    sound->inGameLoopAudioSource = loop;
    sound->isMultipleSounds = true;
    return sound;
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

game::GameNavigationController* AddNavigation(engine::Scene& scene) {
    engine::GameObject* holder = scene.CreateObject("GameNavigationController");
    holder->tag = std::string(game::GameNavigationController::kTag);
    auto* controller = holder->AddComponent<game::GameNavigationController>();
    controller->mode = game::GameNavigationController::Mode::Prefabs;
    controller->initialState = game::GameState::MainMenu;
    auto* pictures = holder->AddComponent<ScreenPictures>();
    for (const ScreenEntry& screen : kScreens) pictures->leadsTo[screen.state] = screen.leadsTo;
    pictures->alwaysKept = {sdk::AdOverlay::kHouseAdPicture, sdk::AdOverlay::kCloseButtonPicture};
    return controller;
}

// What the steps of one build hand on to the ones after them.
struct BuildState {
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* templates = nullptr;
    game::SoundManager* sound = nullptr;
    game::GameNavigationController* controller = nullptr;
    size_t nextClip = 0;
    size_t nextScreen = 0;
    // The picture preload: every object once the screens are in, and how far the loads and the
    // uploads have gone.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> objects;
    std::vector<bool> shownFirst;  // beside objects
    size_t nextLoaded = 0;
    size_t nextUploaded = 0;
};

// Runs `piece` (true when the step is done) at least once and again while the budget lasts.
template <class Piece>
bool WhileBudget(const BootBudget& budget, Piece piece) {
    for (;;) {
        if (piece()) return true;
        if (budget.Spent()) return false;
    }
}

// A step done in one piece.
BootStep Whole(std::string name, std::function<void(engine::Scene&)> build) {
    return {std::move(name), [build = std::move(build)](engine::Scene& scene, const BootBudget&) {
                build(scene);
                return true;
            }};
}

// The first frame's drawing made ready: the template of the screen shown first and the consent
// question that may stand over it, at the sizes they are drawn at (see Renderer::PrepareDrawing).
void PrepareFirstScreen(engine::Renderer& renderer, const BuildState& state) {
    if (game::GameNavigationController* controller = state.controller)
        for (const engine::Ref<game::BasePanel>& panel : controller->panels)
            if (panel && panel->state == controller->initialState)
                renderer.PrepareDrawing(*panel->gameObject());
}

void PrepareConsentQuestion(engine::Renderer& renderer) {
    if (services::NorqUtilities* hub = services::NorqUtilities::Instance()) {
        const bool portrait = hub->orientation == services::NorqUtilities::AppOrientation::portrait;
        if (engine::GameObject* popup =
                (portrait ? hub->consentPopUpPortrait : hub->consentPopUpLandscape).Get())
            renderer.PrepareDrawing(*popup);
    }
}

// Every object of the built scene (screen templates included), taken once the screens are in,
// and whether each may show in the first frames: all but those of the templates of the screens
// not shown first, whose pictures ScreenPictures makes ready once the game runs.
const std::vector<engine::Ref<engine::GameObject>>& BuiltObjects(engine::Scene& scene,
                                                                 BuildState& state) {
    if (!state.objects) {
        state.objects.emplace();
        std::set<const engine::Transform*> later;
        if (const game::GameNavigationController* controller = state.controller)
            for (const engine::Ref<game::BasePanel>& panel : controller->panels)
                if (panel && panel->state != controller->initialState)
                    later.insert(&panel->gameObject()->transform());
        for (engine::GameObject* object : scene.AllObjects()) {
            bool shownLater = false;
            for (const engine::Transform* at = &object->transform(); at && !shownLater;
                 at = at->parent())
                shownLater = later.contains(at);
            state.objects->emplace_back(object);
            state.shownFirst.push_back(!shownLater);
        }
    }
    return *state.objects;
}

// Loads every picture an object that may show first names and renders every label's text, then
// the house ad's pictures, which the first ad shows. No renderer is needed yet. A screen's copy
// of a label keeps its rendered text. One object a piece.
bool LoadPictures(engine::Scene& scene, BuildState& state) {
    const std::vector<engine::Ref<engine::GameObject>>& objects = BuiltObjects(scene, state);
    if (state.nextLoaded == objects.size()) {
        ++state.nextLoaded;
        ui::PictureLibrary& pictures = ui::PictureLibrary::Default();
        pictures.Get(sdk::AdOverlay::kHouseAdPicture);
        pictures.Get(sdk::AdOverlay::kCloseButtonPicture);
    }
    if (state.nextLoaded > objects.size()) return true;
    const size_t index = state.nextLoaded++;
    if (engine::GameObject* object = objects[index].Get()) {
        if (state.shownFirst[index])
            for (ui::UISprite* sprite : object->GetComponents<ui::UISprite>())
                sprite->MainTexture();
        for (ui::UILabel* label : object->GetComponents<ui::UILabel>()) label->Refresh();
    }
    return false;
}

// Hands the loaded pictures and every label text to the renderer, so that no frame waits for an
// upload when the first screen shows, then the house ad's pictures (the ad covers the screen: its
// stretched copy is made here too and kept) and the first frame's drawing. One object a piece,
// and each of the last four a piece of its own: each waits on the GPU.
bool UploadPictures(engine::Scene& scene, BuildState& state) {
    const std::vector<engine::Ref<engine::GameObject>>& objects = BuiltObjects(scene, state);
    engine::Renderer* renderer = scene.engine().services().renderer;
    const size_t index = state.nextUploaded++;
    if (index < objects.size()) {
        engine::GameObject* object = objects[index].Get();
        if (!object || !renderer) return false;
        if (state.shownFirst[index])
            for (ui::UISprite* sprite : object->GetComponents<ui::UISprite>())
                if (engine::TexturePtr picture = sprite->MainTexture()) renderer->Prepare(picture);
        for (ui::UILabel* label : object->GetComponents<ui::UILabel>())
            if (engine::TexturePtr text = label->MainTexture()) renderer->Prepare(text);
        return false;
    }
    ui::PictureLibrary& pictures = ui::PictureLibrary::Default();
    switch (renderer ? index - objects.size() : 4) {
        case 0:
            renderer->Prepare(pictures.Get(sdk::AdOverlay::kHouseAdPicture), renderer->width(),
                              renderer->height());
            return false;
        case 1:
            renderer->Prepare(pictures.Get(sdk::AdOverlay::kCloseButtonPicture));
            return false;
        case 2:
            PrepareFirstScreen(*renderer, state);
            return false;
        case 3:
            PrepareConsentQuestion(*renderer);
            return true;
        default:
            return true;
    }
}

}  // namespace

std::vector<BootStep> BootSteps() {
    auto state = std::make_shared<BuildState>();
    std::vector<BootStep> steps;
    steps.push_back(
        Whole("ui root", [state](engine::Scene& scene) { state->uiRoot = AddUi(scene); }));
    steps.push_back(Whole("game manager", AddGameManager));
    steps.push_back(Whole(
        "sound manager", [state](engine::Scene& scene) { state->sound = AddSoundManager(scene); }));
    steps.push_back({"sound clips", [state](engine::Scene&, const BootBudget& budget) {
                         return WhileBudget(budget, [&] {
                             if (state->nextClip < SoundClipCount())
                                 LoadSoundClip(*state->sound, state->nextClip++);
                             return state->nextClip >= SoundClipCount();
                         });
                     }});
    steps.push_back(Whole("service hub", AddServiceHub));
    // The templates' holder and the controller, then one screen of the table (Screens.h) a piece.
    steps.push_back({"screens", [state](engine::Scene& scene, const BootBudget& budget) {
                         return WhileBudget(budget, [&] {
                             if (!state->controller) {
                                 state->templates = scene.CreateObject("Panels", state->uiRoot);
                                 state->controller = AddNavigation(scene);
                             } else if (state->nextScreen < std::size(kScreens)) {
                                 state->controller->panels.emplace_back(
                                     kScreens[state->nextScreen++].build(state->templates));
                             }
                             return state->nextScreen >= std::size(kScreens);
                         });
                     }});
    steps.push_back({"picture loads", [state](engine::Scene& scene, const BootBudget& budget) {
                         return WhileBudget(budget, [&] { return LoadPictures(scene, *state); });
                     }});
    steps.push_back({"picture uploads",
                     [state](engine::Scene& scene, const BootBudget& budget) {
                         return WhileBudget(budget, [&] { return UploadPictures(scene, *state); });
                     },
                     true});
    return steps;
}

void BuildBootScene(engine::Scene& scene) {
    const BootBudget unlimited = BootBudget::Unlimited();
    for (BootStep& step : BootSteps())
        while (!step.run(scene, unlimited)) {
        }
}

}  // namespace scene
