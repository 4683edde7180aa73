/*
 * Drives the screens from a stack of states, a table of registered panels and, in Prefabs mode, a
 * map of live copies. Awake settles which controller survives; Start registers the panels, hides
 * them and pushes the first state. A push or pop hides the old top, changes the stack, tells the
 * listeners and then shows the new top. ShowPanel and HideMenu take the registered panel in both
 * modes and work out themselves whether to act on it or on its copy.
 */
#include "game/GameNavigationController.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/system/Application.h"
#include "ui/UIPopUp.h"

namespace game {

namespace {
constexpr const char* kCameraTag = "Camera";

// One panel shown: MenuWillAppear, its object activated, MenuDidAppear. A hook that destroys the
// panel ends the steps there.
void Appear(BasePanel& shown) {
    // Taken before the first hook runs: a hook may destroy the panel, and the plain reference
    // could not tell. Each later step asks this one first.
    engine::Ref<BasePanel> panel(&shown);
    shown.MenuWillAppear();
    if (panel) shown.gameObject()->SetActive(true);
    if (panel) shown.MenuDidAppear();
}

// One panel hidden: MenuWillDisappear, its object deactivated, MenuDidDisappear; likewise.
void Disappear(BasePanel& hidden) {
    // Guards the steps between the hooks in the same way as in Appear.
    engine::Ref<BasePanel> panel(&hidden);
    hidden.MenuWillDisappear();
    if (panel) hidden.gameObject()->SetActive(false);
    if (panel) hidden.MenuDidDisappear();
}
}  // namespace

GameNavigationController* GameNavigationController::Instance() {
    using Current = engine::CurrentInstance<GameNavigationController>;
    // With no engine running, nullptr is stored, so the next call searches again.
    if (!Current::Get()) {
        engine::Engine* current = engine::Engine::Current();
        Current::Set(current ? current->scene().FindObjectOfType<GameNavigationController>()
                             : nullptr);
    }
    return Current::Get();
}

void GameNavigationController::SetInstance(GameNavigationController* controller) {
    engine::CurrentInstance<GameNavigationController>::Set(controller);
}

// ---- lifecycle ----------------------------------------------------------------------------

void GameNavigationController::Awake() {
    // The controller's own subscriber: raising the event always finds one.
    AddGameStateChangedListener(&GameNavigationController::HandleGameStateChanged);
    engine::GameObject* self = gameObject();
    if (self->scene().FindGameObjectsWithTag(std::string(kTag)).size() < 2)
        self->SetSurviveSceneChanges(true);
    else
        self->scene().Destroy(self);
}

void GameNavigationController::Start() {
    if (gameObject()->IsDestroyPending()) return;  // a duplicate on its way out
    if (!PopulatePanelsHashTable()) return;
    InitializeNavigationStack();
    // Must come before the push, or the first screen would be hidden again. In Objects mode this
    // runs the hide hooks of each registered panel although none was shown yet; in Prefabs mode
    // there are no copies and nothing happens.
    HideAllPanels();
    PushPanel(initialState);
}

void GameNavigationController::Update() {
    engine::Input* input = engine().services().input;
    if (!input || !input->GetKeyDown(engine::Key::Escape)) return;
    // What stands on top of the screens (a pop-up) takes the key first.
    if (ui::UIPopUp::TakeBack(gameObject()->scene())) return;
    // Quitting needs exactly one screen. An empty stack, as after PurgeNavigationStack, falls
    // through to PopMenu, which only logs a warning.
    if (navigationStack.size() == 1) {
        if (engine::Application* application = engine().services().application)
            application->Quit();
        else
            engine::Log::Warning(
                "game: back key on the last screen, but there is no "
                "application to quit");
        return;
    }
    PopMenu();
}

bool GameNavigationController::PopulatePanelsHashTable() {
    panelsTable.clear();
    createdPanels.clear();
    for (size_t i = 0; i < panels.size(); ++i) {
        BasePanel* panel = panels[i].Get();
        if (!panel) {
            engine::Log::Error("game: panel " + std::to_string(i) +
                               " of the panel list is missing; it is left out");
            continue;
        }
        engine::Log::Info("Creating Menu " + GameStateName(panel->state));
        // Tested before the panel is added, so a state has at most one entry in the table.
        if (GetMenuForState(panel->state)) {
            engine::Log::Error("game: a second panel for state " + GameStateName(panel->state) +
                               " (" + panel->gameObject()->name + "); registration stops here");
            // Panels registered before this one stay in the table and the rest of the list is not
            // looked at. Start then returns without pushing a screen.
            return false;
        }
        panelsTable.emplace_back(panel->state, panel);
        engine::GameObject* object = panel->gameObject();
        if (mode == Mode::Objects) {
            // Runs the panel's creation hooks now; its start hook waits for its first showing.
            object->SetActive(true);
            object->SetActive(false);
        } else {
            object->SetActive(false);  // a template is never live itself
        }
    }
    return true;
}

// ---- the stack ----------------------------------------------------------------------------

void GameNavigationController::PushPanel(GameState g) {
    BasePanel* p = GetMenuForState(g);
    if (!p) {
        engine::Log::Error("game: no panel is registered for state " + GameStateName(g) +
                           "; the push is ignored");
        return;
    }
    // A popup leaves the panel under it showing. The hide has to come before push_back, while
    // back() is still the screen being left.
    if (!p->isPopup && !navigationStack.empty()) HideMenu(GetMenuForState(navigationStack.back()));
    navigationStack.push_back(g);
    ChangeGameStateTo(g);
    // Looked up again instead of using p: a listener may have destroyed the panel, and the lookup
    // then gives null, which ShowPanel logs, where p would dangle.
    ShowPanel(GetMenuForState(g));
}

void GameNavigationController::PopMenu() {
    if (navigationStack.size() < 2) {
        engine::Log::Warning(navigationStack.empty()
                                 ? "game: PopMenu on an empty stack is ignored"
                                 : "game: PopMenu on the last screen (" +
                                       GameStateName(navigationStack.back()) + ") is ignored");
        return;
    }
    // Hidden before pop_back, while the top still names the screen being left.
    HideMenu(GetMenuForState(navigationStack.back()));
    navigationStack.pop_back();
    GameState t = navigationStack.back();
    ChangeGameStateTo(t);
    // If the screen left was a popup, the one beneath was not hidden by its push, so its appear
    // hooks run again with no disappear hooks in between.
    ShowPanel(GetMenuForState(t));
}

void GameNavigationController::PopMenuToState(GameState g) {
    // Without this test the loop below would find no match and empty the whole stack.
    if (std::find(navigationStack.begin(), navigationStack.end(), g) == navigationStack.end()) {
        engine::Log::Warning("game: PopMenuToState(" + GameStateName(g) +
                             ") with that state not on the stack is ignored");
        return;
    }
    // Hides from the top down and includes the target itself before stopping. With MainMenu,
    // PlateSelection, Decoration on the stack and MainMenu asked for, all three go through
    // HideMenu and MainMenu alone stays. In Prefabs mode a live copy of the target is destroyed
    // too, so the target is shown as a new copy. If the state is on the stack twice, the walk ends
    // at the upper one.
    while (!navigationStack.empty()) {
        HideMenu(GetMenuForState(navigationStack.back()));
        if (navigationStack.back() == g) break;
        navigationStack.pop_back();
    }
    ChangeGameStateTo(g);
    ShowPanel(GetMenuForState(g));
}

std::optional<GameState> GameNavigationController::NavigationStackPeek() const {
    if (navigationStack.empty()) {
        engine::Log::Error("game: NavigationStackPeek on an empty stack");
        return std::nullopt;
    }
    return navigationStack.back();
}

// ---- the event ----------------------------------------------------------------------------

void GameNavigationController::ChangeGameStateTo(GameState g) {
    // A snapshot: listeners added or removed while the event runs take effect next time.
    auto listeners = gameStateChanged;
    for (auto& [id, listener] : listeners) listener(g);
}

int GameNavigationController::AddGameStateChangedListener(OnGameStateChange listener) {
    // An empty listener uses up an id too but is not stored; removing that id later finds nothing
    // and does no harm.
    int id = nextListenerId++;
    if (listener) gameStateChanged.emplace_back(id, std::move(listener));
    return id;
}

void GameNavigationController::RemoveGameStateChangedListener(int id) {
    std::erase_if(gameStateChanged, [id](const auto& entry) { return entry.first == id; });
}

// ---- panels -------------------------------------------------------------------------------

BasePanel* GameNavigationController::GetMenuForState(GameState g) const {
    // A destroyed panel still matches by state but its reference gives null, so callers get the
    // same answer as for an unregistered state.
    for (const auto& [state, panel] : panelsTable)
        if (state == g) return panel.Get();
    return nullptr;
}

BasePanel* GameNavigationController::LiveCopy(GameState g) const {
    auto found = createdPanels.find(g);
    return found == createdPanels.end() ? nullptr : found->second.Get();
}

BasePanel* GameNavigationController::CreateCopy(BasePanel& original) {
    engine::GameObject* templateObject = original.gameObject();
    engine::Scene& scene = templateObject->scene();
    std::vector<BasePanel*> originals = templateObject->GetComponents<BasePanel>();
    // An object may carry several panels. The position among them is what identifies the same
    // panel on the clone: the second of two gives index 1 and so copies[1].
    size_t index = std::find(originals.begin(), originals.end(), &original) - originals.begin();

    engine::GameObject* camera = scene.FindWithTag(kCameraTag);
    if (!camera)
        engine::Log::Warning("game: no object tagged \"Camera\"; the copy of " +
                             templateObject->name + " is placed at the root");
    engine::GameObject* copy = scene.Clone(*templateObject, camera);
    // The copy gets unit scale whatever scale the template had.
    copy->transform().localScale = {1, 1, 1};
    std::vector<BasePanel*> copies = copy->GetComponents<BasePanel>();
    if (index >= copies.size()) {
        engine::Log::Error("game: the copy of " + templateObject->name +
                           " lost its panel component");
        // The clone is already in the scene, so it is destroyed here and not left behind without
        // an owner.
        scene.Destroy(copy);
        return nullptr;
    }
    return copies[index];
}

void GameNavigationController::ShowPanel(BasePanel* bm) {
    if (!bm) {
        engine::Log::Error("game: ShowPanel of a missing panel");
        return;
    }
    if (mode == Mode::Objects) {
        Appear(*bm);
        return;
    }
    // Read before any hook runs; it is the key for the entry written at the end.
    const GameState state = bm->state;
    // A copy is still live when no hide came before, for example the screen under a popup that was
    // just popped. It is shown again and keeps its state.
    if (BasePanel* live = LiveCopy(state)) {
        Appear(*live);
        return;
    }
    BasePanel* copy = CreateCopy(*bm);
    if (!copy) return;
    engine::Ref<BasePanel> panel(copy);
    Appear(*copy);
    // Stored only after the appear hooks, so during a first showing LiveCopy gives none for this
    // state. If a hook destroyed the copy, the stored reference is empty and LiveCopy still gives
    // none.
    createdPanels[state] = panel;
}

void GameNavigationController::HideMenu(BasePanel* bm) {
    if (!bm) {
        engine::Log::Error("game: HideMenu of a missing panel");
        return;
    }
    if (mode == Mode::Objects) {
        Disappear(*bm);
        return;
    }
    const GameState state = bm->state;
    // In Prefabs mode bm is the template and serves only to name the state. Without a live copy
    // there is nothing to hide, so hiding a screen twice does nothing the second time.
    BasePanel* live = LiveCopy(state);
    if (!live) return;
    engine::Ref<BasePanel> panel(live);
    Disappear(*live);
    createdPanels.erase(state);
    // The entry is erased first, so the map does not keep a copy that is about to go. A hook may
    // already have destroyed the panel, in which case live must not be used.
    if (panel) live->gameObject()->scene().Destroy(live->gameObject());
}

void GameNavigationController::HideAllPanels() {
    PanelTable table = panelsTable;  // a hide hook may not change the walk
    for (const auto& [state, panel] : table) HideMenu(panel.Get());
}

}  // namespace game
