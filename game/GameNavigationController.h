// Screen navigation: registers the screen panels at start, shows one full-screen panel at a time
// (popups stand over it) and keeps a stack of the screens entered and not yet left, so that the
// back key and the home button can return to earlier screens.
//
// Modes. Objects: the panels are live scene objects; showing activates one, hiding deactivates
// it, and a hidden panel keeps its whole state. Prefabs: the panels are inert templates; showing
// one creates a copy under the object tagged "Camera" (kept in createdPanels), hiding destroys
// the copy, so every showing after a hide starts fresh.
//
// Every push and pop raises GameStateChanged with the new current state, after the stack has
// changed and before the new panel is shown. The back key goes first to what stands on top of
// the screens (the topmost pop-up, ui::UIPopUp: it closes, or stays until answered); only when
// nothing stands on top does it pop one screen, or quit the application on the last one.
//
// Failures (logged, nothing thrown): pushing a state without a panel changes nothing; a second
// panel for the same state stops registration and the rest of the start-up; a missing panel
// makes ShowPanel / HideMenu do nothing. Popping the last screen and popping to a state that is
// not on the stack are refused with a warning and change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/BasePanel.h"
#include "game/GameState.h"

namespace game {

class GameNavigationController : public engine::Component {
  public:
    using GameState = game::GameState;
    enum class Mode : int32_t { Prefabs = 0, Objects = 1 };
    using OnGameStateChange = std::function<void(GameState)>;
    using PanelTable = std::vector<std::pair<GameState, engine::Ref<BasePanel>>>;

    static constexpr std::string_view kTag = "GameNavigationController";

    // The stored controller; when none is stored (or it was destroyed) the scene is searched
    // first and what is found (possibly none) is stored.
    static GameNavigationController* Instance();
    static void SetInstance(GameNavigationController* controller);

    // Set in the scene.
    std::vector<engine::Ref<BasePanel>> panels;
    Mode mode = Mode::Prefabs;
    GameState initialState = GameState::MainMenu;

    // Filled by the controller; read them, change them through the operations below.
    PanelTable panelsTable;                                     // registration order
    std::map<GameState, engine::Ref<BasePanel>> createdPanels;  // Prefabs mode: live copies
    std::vector<GameState> navigationStack;                     // bottom first; back() is the top

    void PushPanel(GameState g);
    void PopMenu();
    void PopMenuToState(GameState g);
    // The top of the stack; none (with an error line) when the stack is empty.
    std::optional<GameState> NavigationStackPeek() const;
    void PurgeNavigationStack() { navigationStack.clear(); }

    void ChangeGameStateTo(GameState g);
    void InformStateHandler(GameState g) { ChangeGameStateTo(g); }
    // Returns an id for RemoveGameStateChangedListener.
    int AddGameStateChangedListener(OnGameStateChange listener);
    void RemoveGameStateChangedListener(int id);

    BasePanel* GetMenuForState(GameState g) const;
    // The live copy of a screen's panel; none when it was never shown or is destroyed.
    BasePanel* LiveCopy(GameState g) const;
    void ShowPanel(BasePanel* bm);
    void HideMenu(BasePanel* bm);
    void ShowMenuAtState(GameState g) { ShowPanel(GetMenuForState(g)); }
    void HideMenuAtState(GameState g) { HideMenu(GetMenuForState(g)); }
    void HideAllPanels();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    static void HandleGameStateChanged(GameState) {}
    // False when registration had to stop (two panels for one state).
    bool PopulatePanelsHashTable();
    void InitializeNavigationStack() { navigationStack.clear(); }
    BasePanel* CreateCopy(BasePanel& original);

    std::vector<std::pair<int, OnGameStateChange>> gameStateChanged;
    int nextListenerId = 1;
};

}  // namespace game
