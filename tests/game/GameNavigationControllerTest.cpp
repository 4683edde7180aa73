// Screen navigation: registration at start, the stack under push, pop, home and the back key,
// popups, the state-changed event, templates copied in Prefabs mode, and the failure cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/GameNavigationController.h"
#include "support/HeadlessWorld.h"
#include "ui/UIPopUp.h"

namespace game {
namespace {

using Journal = std::vector<std::string>;
using Mode = GameNavigationController::Mode;
using S = GameState;

// A panel that notes its lifecycle and appearance hooks.
class TestPanel : public BasePanel {
  public:
    // Points at the fixture's journal, and hooks that run while it is null leave no entry. Copies
    // made in Prefabs mode write to the same journal, since the pointer is copied with the panel.
    Journal* journal = nullptr;
    int counter = 0;  // state a screen keeps while it is hidden

    void MenuWillAppear() override { Note("WillAppear"); }
    void MenuDidAppear() override { Note("DidAppear"); }
    void MenuWillDisappear() override { Note("WillDisappear"); }
    void MenuDidDisappear() override { Note("DidDisappear"); }

  protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }

  private:
    void Note(const char* hook) {
        // Entries read like "CookingEgg.DidAppear". The prefix comes from the panel's state, so a
        // template and its copy write the same text.
        if (journal) journal->push_back(GameStateName(state) + "." + hook);
    }
};

struct PanelCase {
    S state;
    // Belongs to the panel and not to the state: Toster is a full screen in one set of panels
    // below and a pop-up in another.
    bool isPopup = false;
};

const std::vector<PanelCase> kSevenScreens = {
    {S::MainMenu}, {S::CookingEgg},     {S::CookingSausage}, {S::CookingBacon},
    {S::Toster},   {S::PlateSelection}, {S::Decoration}};

class Navigation : public ::testing::Test {
  protected:
    // Creates the camera, the controller and one panel for each case, but runs no frame.
    // Registration happens in the first frame, so a test can still start a log capture, add
    // objects or change the controller before it.
    GameNavigationController* Build(const std::vector<PanelCase>& panelCases,
                                    Mode mode = Mode::Objects) {
        engine::GameObject* camera = world.scene().CreateObject("Main Camera");
        camera->tag = "Camera";
        // A scale other than one makes parenting visible. A copy that kept its world size under
        // this camera would end up with a local scale of 0.5, while the Prefabs test expects 1.
        camera->transform().localScale = {2, 2, 2};
        engine::GameObject* holder = world.scene().CreateObject("Navigation");
        holder->tag = std::string(GameNavigationController::kTag);
        controller = holder->AddComponent<GameNavigationController>();
        controller->mode = mode;
        for (const PanelCase& panelCase : panelCases) {
            engine::GameObject* object =
                world.scene().CreateObject(GameStateName(panelCase.state) + "Panel");
            object->SetActive(false);  // hidden in the scene: registration wakes it
            auto* panel = object->AddComponent<TestPanel>();
            panel->state = panelCase.state;
            panel->isPopup = panelCase.isPopup;
            // Set before the first frame, so the Awake that registration triggers is already
            // noted.
            panel->journal = &journal;
            // The order of this list is the order of registration, which the start-up test reads
            // back from the log.
            controller->panels.emplace_back(panel);
        }
        return controller;
    }
    // Runs the start frame, then records every announced state.
    void StartAndListen() {
        world.Frames(1);
        controller->AddGameStateChangedListener([this](S s) { announced.push_back(s); });
        journal.clear();
    }
    // The cast holds because Build() gives controllers nothing but TestPanels. In Prefabs mode the
    // result is the template, and the live copy is found in `createdPanels`.
    TestPanel* Panel(S state) const {
        return static_cast<TestPanel*>(controller->GetMenuForState(state));
    }
    // Reads the active flag of the registered panels themselves. In Prefabs mode those are the
    // hidden templates, so this helper says something about Objects mode only.
    std::vector<S> Shown() const {
        std::vector<S> out;
        for (const auto& [state, panel] : controller->panelsTable)
            if (panel->gameObject()->activeSelf()) out.push_back(state);
        return out;
    }
    void PushAll(std::initializer_list<S> states) {
        // No frame runs between the pushes, so the whole stack is built within one frame.
        for (S s : states) controller->PushPanel(s);
    }

    testsupport::HeadlessWorld world;
    GameNavigationController* controller = nullptr;
    Journal journal;
    std::vector<S> announced;
};

TEST_F(Navigation, StartRegistersEveryPanelInOrderThenShowsOnlyTheInitialState) {
    engine::LogCapture log;
    Build(kSevenScreens);
    world.Frames(1);

    std::vector<std::string> creating;
    for (const std::string& line : log.Texts())
        if (line.rfind("Creating Menu ", 0) == 0) creating.push_back(line);
    EXPECT_EQ(creating, (std::vector<std::string>{
                            "Creating Menu MainMenu", "Creating Menu CookingEgg",
                            "Creating Menu CookingSausage", "Creating Menu CookingBacon",
                            "Creating Menu Toster", "Creating Menu PlateSelection",
                            "Creating Menu Decoration"}));
    EXPECT_EQ(controller->navigationStack, std::vector<S>{S::MainMenu});
    EXPECT_EQ(Shown(), std::vector<S>{S::MainMenu});
    // Registration ran every panel's creation hook; only the shown one has started.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Decoration.Awake"), 1);
    // Start is checked one frame later than Awake. Every panel is woken by registration, but
    // CookingEgg has not been shown and so must not have started.
    world.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MainMenu.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "CookingEgg.Start"), 0);
    EXPECT_EQ(GameNavigationController::Instance(), controller);
}

struct NavigationCase {
    const char* name;
    std::vector<PanelCase> panels;
    // Receives the controller after its start frame, with the initial state on the stack and no
    // announcement recorded yet.
    std::function<void(GameNavigationController&)> steps;  // after the start frame
    std::vector<S> stack;
    std::vector<S> announced;
    std::vector<S> shown;  // registration order
};

class NavigationTable : public Navigation, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTable, StackAnnouncementsAndShownPanels) {
    const NavigationCase& c = GetParam();
    Build(c.panels);
    StartAndListen();
    // No frame follows the steps, so the stack, the announcements and the visible panels must all
    // be up to date when the calls return.
    c.steps(*controller);
    EXPECT_EQ(controller->navigationStack, c.stack);
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(Shown(), c.shown);
}

// Toster is the pop-up of this set and stands between ordinary screens, so cases can push it over
// one screen and then put another on top.
const std::vector<PanelCase> kWithPopup = {
    {S::MainMenu}, {S::CookingEgg}, {S::Toster, true}, {S::Decoration}};

INSTANTIATE_TEST_SUITE_P(
    Game, NavigationTable,
    ::testing::Values(NavigationCase{"PushHidesTheCurrentScreen",
                                     kSevenScreens,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                     },
                                     {S::MainMenu, S::CookingEgg},
                                     {S::CookingEgg},
                                     {S::CookingEgg}},
                      NavigationCase{"PopReturnsOneScreen",
                                     kSevenScreens,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         n.PushPanel(S::CookingBacon);
                                         // The stack goes from MainMenu, CookingEgg, CookingBacon
                                         // back to MainMenu, CookingEgg. The uncovered screen is
                                         // announced again, which gives three announcements for
                                         // two pushes and one pop.
                                         n.PopMenu();
                                     },
                                     {S::MainMenu, S::CookingEgg},
                                     {S::CookingEgg, S::CookingBacon, S::CookingEgg},
                                     {S::CookingEgg}},
                      NavigationCase{"HomeFromSevenDeepAnnouncesMainMenuOnce",
                                     kSevenScreens,
                                     [](GameNavigationController& n) {
                                         for (S s :
                                              {S::CookingEgg, S::CookingBacon, S::CookingSausage,
                                               S::Toster, S::PlateSelection, S::Decoration})
                                             n.PushPanel(s);
                                         // Six pushes and one return give seven announcements. The
                                         // five screens passed on the way down are not announced,
                                         // so listeners hear of the destination alone.
                                         n.PopMenuToState(S::MainMenu);
                                     },
                                     {S::MainMenu},
                                     {S::CookingEgg, S::CookingBacon, S::CookingSausage, S::Toster,
                                      S::PlateSelection, S::Decoration, S::MainMenu},
                                     {S::MainMenu}},
                      NavigationCase{"PopupKeepsThePanelBelowShown",
                                     kWithPopup,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         // A push normally hides the screen below it. A pop-up
                                         // leaves it active, so both CookingEgg and Toster are
                                         // shown while Toster is the top state.
                                         n.PushPanel(S::Toster);
                                     },
                                     {S::MainMenu, S::CookingEgg, S::Toster},
                                     {S::CookingEgg, S::Toster},
                                     {S::CookingEgg, S::Toster}},
                      NavigationCase{"PoppingAPopupReShowsThePanelBelow",
                                     kWithPopup,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         n.PushPanel(S::Toster);
                                         // CookingEgg was visible all along, yet the pop announces
                                         // it again, because the top state has changed.
                                         n.PopMenu();
                                     },
                                     {S::MainMenu, S::CookingEgg},
                                     {S::CookingEgg, S::Toster, S::CookingEgg},
                                     {S::CookingEgg}},
                      NavigationCase{"AFullScreenOverAPopupHidesOnlyThePopup",
                                     kWithPopup,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         n.PushPanel(S::Toster);
                                         // A push hides just the panel directly beneath it, here
                                         // the pop-up Toster. CookingEgg, which the pop-up had
                                         // left visible, is two places down and stays active under
                                         // Decoration.
                                         n.PushPanel(S::Decoration);
                                     },
                                     {S::MainMenu, S::CookingEgg, S::Toster, S::Decoration},
                                     {S::CookingEgg, S::Toster, S::Decoration},
                                     {S::CookingEgg, S::Decoration}},
                      NavigationCase{"PushingTheTopStateAgainStacksItTwice",
                                     kSevenScreens,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         // The stack takes the same state twice and announces it
                                         // twice, but the state has one registered panel, so a
                                         // single panel is shown. Undoing this would take two
                                         // pops.
                                         n.PushPanel(S::CookingEgg);
                                     },
                                     {S::MainMenu, S::CookingEgg, S::CookingEgg},
                                     {S::CookingEgg, S::CookingEgg},
                                     {S::CookingEgg}},
                      NavigationCase{"PushOfAnUnregisteredStateChangesNothing",
                                     {{S::MainMenu}, {S::CookingEgg}},
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         // Decoration has no panel in this case. The push must be
                                         // turned down before CookingEgg is hidden, or no screen
                                         // would be left visible.
                                         n.PushPanel(S::Decoration);
                                     },
                                     {S::MainMenu, S::CookingEgg},
                                     {S::CookingEgg},
                                     {S::CookingEgg}},
                      NavigationCase{"PopOnTheLastScreenIsRefused",
                                     kSevenScreens,
                                     [](GameNavigationController& n) { n.PopMenu(); },
                                     {S::MainMenu},
                                     {},
                                     {S::MainMenu}},
                      NavigationCase{"PopToAStateNotOnTheStackIsRefused",
                                     kSevenScreens,
                                     [](GameNavigationController& n) {
                                         n.PushPanel(S::CookingEgg);
                                         // Toster is registered but not on the stack. The call
                                         // must find that out before it pops anything, since
                                         // popping until a match would take away every screen.
                                         n.PopMenuToState(S::Toster);
                                     },
                                     {S::MainMenu, S::CookingEgg},
                                     {S::CookingEgg},
                                     {S::CookingEgg}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, HomeHidesAndReShowsTheMainMenuOnce) {
    Build(kSevenScreens);
    StartAndListen();
    PushAll({S::CookingEgg, S::CookingBacon, S::CookingSausage, S::Toster, S::PlateSelection,
             S::Decoration});
    // Drops the hooks of the six pushes, so what is counted below comes from the return home
    // alone.
    journal.clear();
    controller->PopMenuToState(S::MainMenu);
    int hidden = 0;
    // The comparison adds 1 for each matching entry and 0 for the others. The pushes had already
    // hidden all screens but Decoration, so the pop runs the hiding hooks again on panels that are
    // no longer visible.
    for (const std::string& entry : journal) hidden += entry.ends_with(".DidDisappear");
    EXPECT_EQ(hidden, 7);  // six screens above it, and the main menu itself
    // The main menu is hidden along with the rest and then shown, so its appearance must be the
    // last entry. In the reverse order it would end up hidden.
    EXPECT_EQ(journal.back(), "MainMenu.DidAppear");
}

TEST_F(Navigation, BackKeyQuitsOnTheLastScreenAndPopsOnADeeperOne) {
    Build(kSevenScreens);
    StartAndListen();
    // Three presses follow: the stack goes from three screens to two, then to one, and the third
    // press asks to quit.
    PushAll({S::CookingEgg, S::CookingBacon});

    // The key is queued for the coming frame and takes effect when that frame runs, so each press
    // needs its own Frames(1).
    world.PressNextFrame(engine::Key::Escape);
    world.Frames(1);
    EXPECT_EQ(controller->navigationStack, (std::vector<S>{S::MainMenu, S::CookingEgg}));
    EXPECT_EQ(announced.back(), S::CookingEgg);
    EXPECT_FALSE(world.application.IsQuitRequested());

    world.PressNextFrame(engine::Key::Escape);
    world.Frames(1);
    // The rest of the test relies on a single screen being left, so a different stack stops it
    // here.
    ASSERT_EQ(controller->navigationStack, std::vector<S>{S::MainMenu});
    EXPECT_EQ(Shown(), std::vector<S>{S::MainMenu});
    world.PressNextFrame(engine::Key::Escape);
    world.Frames(1);
    EXPECT_TRUE(world.application.IsQuitRequested());
    // Asking to quit does not pop the last screen, so the stack is not empty while the application
    // winds down.
    EXPECT_EQ(controller->navigationStack, std::vector<S>{S::MainMenu});
}

// Pop-ups standing on top take the back key first, the last shown first: one that closes on
// Back closes and the screens stay; one that waits for its answer stays and nothing quits. Only
// with nothing on top does Back pop or quit again.
TEST_F(Navigation, BackKeyGoesFirstToWhatStandsOnTopThenToTheScreens) {
    Build(kSevenScreens);
    StartAndListen();
    // Creates a pop-up that is active from the start and so stands on top at once. Without the
    // onBack handler nothing closes it, and it keeps taking the key. The handler holds the raw
    // object pointer, which is valid for as long as the pop-up exists.
    auto popUp = [&](const char* name, bool closesOnBack) {
        engine::GameObject* object = world.scene().CreateObject(name);
        auto* standing = object->AddComponent<ui::UIPopUp>();
        if (closesOnBack) standing->onBack.Add([object] { object->SetActive(false); });
        return object;
    };
    auto back = [&] {
        world.PressNextFrame(engine::Key::Escape);
        world.Frames(1);
    };

    // On the main menu: a question that waits for its answer keeps the game from quitting.
    engine::GameObject* question = popUp("Question", false);
    // Pressing three times shows that the question takes each press, not just the first, before
    // the key could reach the main menu and quit.
    for (int press = 0; press < 3; ++press) back();
    EXPECT_TRUE(question->activeSelf());
    EXPECT_FALSE(world.application.IsQuitRequested());
    // Switching the object off is enough to take it out of the way of the back key. It does not
    // have to be destroyed.
    question->SetActive(false);  // answered

    // Deeper: a window, with a gate over it, closes one at a time before any screen pops.
    PushAll({S::CookingEgg, S::Decoration});
    // Forgets the two pushes, so the later check for no announcements covers just the two presses
    // that close the pop-ups.
    announced.clear();
    engine::GameObject* window = popUp("Window", true);
    // Created after the window and therefore the last shown, which makes it the first to take the
    // key.
    engine::GameObject* gate = popUp("Gate", true);
    back();
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(window->activeSelf());
    back();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(controller->navigationStack,
              (std::vector<S>{S::MainMenu, S::CookingEgg, S::Decoration}));
    EXPECT_TRUE(announced.empty()) << "no screen moved";

    // Shown again, the window is on top once more; destroyed, it stands nowhere.
    window->SetActive(true);
    // One press closes the window again, so becoming active a second time must have put it back in
    // line for the key.
    back();
    EXPECT_FALSE(window->activeSelf());
    window->SetActive(true);
    // The window is destroyed while it stands on top. The next press must skip it and reach the
    // screens, where it pops Decoration.
    world.scene().DestroyImmediate(window);
    back();
    EXPECT_EQ(controller->navigationStack, (std::vector<S>{S::MainMenu, S::CookingEgg}));
    // Two presses in a row: the first pops CookingEgg, and the second finds the main menu alone
    // and asks to quit.
    back();
    back();
    EXPECT_TRUE(world.application.IsQuitRequested());
}

TEST_F(Navigation, BackButtonOfAPanelPopsOneScreen) {
    Build(kSevenScreens);
    StartAndListen();
    controller->PushPanel(S::CookingEgg);
    // The panel's own button works without a key press or a frame: the call reaches the controller
    // and pops before it returns.
    Panel(S::CookingEgg)->BackBtnPressed();
    EXPECT_EQ(controller->navigationStack, std::vector<S>{S::MainMenu});
}

TEST_F(Navigation, ObjectsModeKeepsAScreenAsItWasLeft) {
    Build(kSevenScreens);
    StartAndListen();
    controller->PushPanel(S::CookingEgg);
    // Gives the screen a frame in which to start, so the count at the end can tell whether showing
    // it again starts it again.
    world.Frames(1);
    Panel(S::CookingEgg)->counter = 5;
    controller->PopMenu();
    controller->PushPanel(S::CookingEgg);
    world.Frames(1);
    // Hiding only switches the object off, so the second push shows the same panel with its fields
    // intact. Its Start is not repeated either, as the next line checks.
    EXPECT_EQ(Panel(S::CookingEgg)->counter, 5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "CookingEgg.Start"), 1);
}

TEST_F(Navigation, ASecondPanelForOneStateStopsTheStartUp) {
    engine::LogCapture log;
    // The third panel repeats the state of the second, and a valid fourth one follows to show
    // whether registration goes on after the clash.
    Build({{S::MainMenu}, {S::CookingEgg}, {S::CookingEgg}, {S::Toster}});
    world.Frames(1);
    EXPECT_EQ(controller->panelsTable.size(), 2u);
    // The line is written before the clash is found, so it appears for MainMenu and for both
    // CookingEgg panels. Toster is not reached, and the table keeps the two entries made before
    // the clash.
    EXPECT_EQ(log.Count("Creating Menu "), 3u);
    EXPECT_EQ(log.Count("a second panel for state CookingEgg"), 1u);
    // The start-up ends before an initial screen is pushed, so no panel is left visible, not even
    // those that had registered.
    EXPECT_TRUE(controller->navigationStack.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Navigation, ASecondControllerDestroysItselfAndRegistersNothing) {
    engine::LogCapture log;
    Build({{S::MainMenu}});
    engine::GameObject* second = world.scene().CreateObject("Navigation 2");
    second->tag = std::string(GameNavigationController::kTag);
    // The reference turns null once the component is destroyed, so it can be tested afterwards,
    // where a raw pointer would dangle.
    engine::Ref<GameNavigationController> duplicate =
        second->AddComponent<GameNavigationController>();
    // Both controllers list the same panel. If the second one registered as well, "Creating Menu
    // MainMenu" would be logged twice.
    duplicate->panels = controller->panels;
    // Two frames leave time for the second controller to start, find the first and have its
    // destruction carried out.
    world.Frames(2);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(log.Count("Creating Menu MainMenu"), 1u);
    EXPECT_TRUE(controller->gameObject()->SurvivesSceneChanges());
    // The instance must still be the first controller: neither the start nor the destruction of
    // the second may replace or clear it.
    EXPECT_EQ(GameNavigationController::Instance(), controller);
}

// ---- Prefabs mode -------------------------------------------------------------------------

TEST_F(Navigation, PrefabsModeShowsAFreshCopyUnderTheCameraAfterEachHide) {
    Build(kSevenScreens, Mode::Prefabs);
    StartAndListen();
    // The registered panel serves as the template and stays hidden. What the player sees is a
    // copy, kept in `createdPanels` under the same state.
    TestPanel* menuTemplate = Panel(S::MainMenu);
    // A tracked reference and not a pointer, because the test goes on to check that this copy is
    // gone.
    engine::Ref<BasePanel> first = controller->createdPanels.at(S::MainMenu);
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), menuTemplate);
    EXPECT_FALSE(menuTemplate->gameObject()->activeSelf());
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->gameObject()->parent(), world.scene().FindWithTag("Camera"));
    EXPECT_EQ(first->transform().localScale, (engine::Vec3{1, 1, 1}));
    // Marks this copy, so the next one can be told apart by its contents as well as by its
    // identity.
    static_cast<TestPanel*>(first.Get())->counter = 9;

    controller->PushPanel(S::CookingEgg);
    // The entry leaves the table during the push, while the object itself is checked for after the
    // next frame. Code that looks up a copy therefore no longer finds one that is about to be
    // destroyed.
    EXPECT_EQ(controller->createdPanels.count(S::MainMenu), 0u);
    world.Frames(1);
    EXPECT_FALSE(first);  // the hidden copy is destroyed

    controller->PopMenu();
    engine::Ref<BasePanel> second = controller->createdPanels.at(S::MainMenu);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The new copy is made from the template, whose counter is still 0, so the 9 written to the
    // first copy is lost. Prefabs mode keeps no screen state between visits, unlike Objects mode.
    EXPECT_EQ(static_cast<TestPanel*>(second.Get())->counter, 0);
    // The first copy woke before StartAndListen() cleared the journal, so the single entry belongs
    // to the second copy.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MainMenu.Awake"), 1);
}

TEST_F(Navigation, PrefabsModeReusesALiveCopyAndIgnoresHidingAMissingOne) {
    Build(kSevenScreens, Mode::Prefabs);
    StartAndListen();
    BasePanel* copy = controller->createdPanels.at(S::MainMenu).Get();
    // Shows a state whose copy is already alive. Getting the same pointer back means that no
    // second copy was made to cover or replace the first.
    controller->ShowMenuAtState(S::MainMenu);
    EXPECT_EQ(controller->createdPanels.at(S::MainMenu).Get(), copy);

    const size_t objects = world.scene().ObjectCount();
    journal.clear();
    // Toster has never been shown, so there is no copy to hide. The checks below make sure that
    // none is created just to be hidden, that no hook runs on the template and that the main
    // menu's copy stays the single entry.
    controller->HideMenuAtState(S::Toster);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.scene().ObjectCount(), objects);
    EXPECT_EQ(controller->createdPanels.size(), 1u);
}

}  // namespace
}  // namespace game
