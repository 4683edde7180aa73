// The decoration screen's template. The chosen plate (one plate object per design, named "1" to
// "6", and "0" for no choice, showing the first design) lies in the middle with the cooked
// breakfast on it, under the child "breakfast" with the layer the stamped items go to ("shape") and
// the drink beside the plate, sized as the drink pictures are drawn (choosing a drink changes its
// picture, not its size). Four category buttons on the left open the item window over the plate:
// one window per category with a paged row (five items a page, arrows at both ends), every item
// with its lock overlay, and a close button. Delete and next sit on the right. The open window is
// drawn above everything else of the screen, the button bar included, over a veil that catches
// every tap it does not take itself; it stands on top of the screen (ui::UIPopUp), so the back key
// closes it as its close button does. The pointer hint is a hand that bobs over the plate and
// removes itself (or hides with next, so that it is never in the picture). Next hides the buttons,
// the window and the button bar (itemToTurnoff) before the picture is taken; the eating canvas and
// the final buttons are in EatingCanvas.cpp.
//
// The plate area (world x -0.6..0.6, y -0.6..0.4) is, in UI units, x -216..216 and y -216..144:
// the plate of 420 units centred at (0, -36) covers it.
#include <algorithm>
#include <array>
#include <optional>

#include "behaviours/HideWithObject.h"
#include "behaviours/MyDestroyObject.h"
#include "decoration/MyScrollView.h"
#include "decoration/PlateKeeper.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/physics/BoxCollider.h"
#include "game/BaseButtonsMenu.h"
#include "game/PlateSelection_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/EatingCanvas.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"
#include "ui/PictureLibrary.h"
#include "ui/TweenPosition.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIPopUp.h"
#include "ui/UIScrollView.h"

namespace scene {

namespace {
using decoration::MyScrollView;
using decoration::ToppingsSceneOne_Breakfast;
using ObjectRef = engine::Ref<engine::GameObject>;
using ItemHandler = void (ToppingsSceneOne_Breakfast::*)(const ObjectRef&);

constexpr engine::Vec3 kPlate{0, -36, 0};
// By the plate's lower right rim, inside the mat the background draws (x -340..340) and above a
// bottom banner.
constexpr engine::Vec3 kDrinkPlace{268, -178, 0};
// The hand hint is drawn above the plate and its food (depth 2, and made later) but under every
// stamped item (depth 3 and up), so it never covers the item just placed.
constexpr int kHintDepth = 2;
constexpr engine::Vec3 kWindow{60, -20, 0};
constexpr engine::Vec3 kRowCentre{0, -45, 0};  // the middle of the window picture's inner area
constexpr float kCell = 165;
constexpr int kPerPage = 5;
constexpr float kTile = 150;
constexpr float kItemSize = 116;
constexpr int kWindowDepth = 8;  // above the button bar's panel (6) and the eating buttons' (7)
constexpr engine::Vec2 kScreenSize{1280, 720};
// The window fits between the banners' bands; its close button sits on its top right corner.
constexpr engine::Vec2 kWindowSize{1040, 500};
constexpr engine::Vec3 kClosePlace{470, 190, 0};

struct Category {
    const char* name;
    const char* folder;
    const char* window;
    const char* tab;
    int count;
    ItemHandler handler;
    std::vector<ObjectRef> ToppingsSceneOne_Breakfast::*buttons;
};

const std::array<Category, 4> kCategories{{
    {"Fruits", ToppingsSceneOne_Breakfast::kFruitFolder, "decoration/window_fruits",
     "decoration/tab_fruits", 11, &ToppingsSceneOne_Breakfast::FruitsItemClicked,
     &ToppingsSceneOne_Breakfast::fruits},
    {"Breads", ToppingsSceneOne_Breakfast::kBreadFolder, "decoration/window_breads",
     "decoration/tab_breads", 9, &ToppingsSceneOne_Breakfast::BreadsItemClicked,
     &ToppingsSceneOne_Breakfast::breads},
    {"Drinks", ToppingsSceneOne_Breakfast::kDrinkFolder, "decoration/window_drinks",
     "decoration/tab_drinks", 9, &ToppingsSceneOne_Breakfast::DrinkItemClicked,
     &ToppingsSceneOne_Breakfast::drinks},
    {"Extras", ToppingsSceneOne_Breakfast::kExtraFolder, "decoration/window_extras",
     "decoration/tab_extras", 11, &ToppingsSceneOne_Breakfast::ExtraItemClicked,
     &ToppingsSceneOne_Breakfast::extras},
}};

// Fits an item picture into a square of `side` units, keeping its shape.
engine::Vec2 FitInto(const std::string& picture, float side) {
    std::optional<engine::Vec2> size = ui::PictureLibrary::Default().Size(picture);
    if (!size || size->x <= 0 || size->y <= 0) return {side, side};
    const float scale = std::min(side / size->x, side / size->y);
    return {size->x * scale, size->y * scale};
}

// The size the drink pictures share; none (the widget's default) when the build lacks them.
engine::Vec2 DrinkSize() {
    const std::string first = std::string(ToppingsSceneOne_Breakfast::kDrinkFolder) + "1";
    return ui::PictureLibrary::Default().Size(first).value_or(engine::Vec2{0, 0});
}

// The category buttons stand two by two on the left, right of the button bar's column and
// above the bottom band.
engine::Vec3 TabPlace(size_t index) {
    return {index % 2 == 0 ? -435.0f : -305.0f, index < 2 ? 40.0f : -100.0f, 0};
}

// One category's window: its picture, a clipped scroll area with the paged row of item buttons
// (each a tile with its lock overlay as first child and the item's picture), and two arrows.
engine::GameObject* BuildItemRow(engine::GameObject* windowObject,
                                 ToppingsSceneOne_Breakfast* screen, const Category& category,
                                 engine::Transform* camera) {
    engine::GameObject* row = AddGroup(windowObject, std::string(category.name) + "Grid");
    AddSprite(row, "WindowPicture", PictureOr(category.window, "panel_window"), {0, 0, 0}, 1,
              kWindowSize);
    engine::GameObject* area = AddGroup(row, "ScrollArea", kRowCentre);
    auto* panel = area->AddComponent<ui::UIPanel>();
    panel->depth = kWindowDepth + 1;
    panel->clipping = true;
    panel->clipSize = {kCell * kPerPage, 220};
    auto* view = area->AddComponent<ui::UIScrollView>();
    view->momentumAmount = 0.3f;

    engine::GameObject* gridObject = AddGroup(area, "Grid", {-kCell * (kPerPage - 1) / 2.0f, 0, 0});
    auto* grid = gridObject->AddComponent<ui::UIGrid>();
    grid->cellWidth = kCell;
    grid->cellHeight = kCell;
    for (int key = 1; key <= category.count; ++key) {
        const std::string name = std::to_string(key);
        const std::string picture = category.folder + name;
        engine::GameObject* item =
            AddButton(gridObject, name, PictureOr("decoration/item_slot", "panel_background"),
                      {0, 0, 0}, 3, {kTile, kTile});
        item->AddComponent<ui::UIDragScrollView>();
        AddPulse(item, false, 1.08f);  // while its window is open and it can be taken
        AddSprite(item, "Lock", "lock", {42, -42, 0}, 6,
                  {72, 72});  // first child: the lock overlay
        AddSprite(item, "Picture", picture, {0, 0, 0}, 4, FitInto(picture, kItemSize));
        engine::Ref<engine::GameObject> self(item);
        ItemHandler handler = category.handler;
        OnClick<ToppingsSceneOne_Breakfast>(
            item, screen, [self, handler](ToppingsSceneOne_Breakfast& s) { (s.*handler)(self); });
        (screen->*category.buttons).emplace_back(item);
    }
    grid->Reposition();

    auto* pager = gridObject->AddComponent<MyScrollView>();
    pager->scrollView = view;
    pager->elementsPerPage = kPerPage;
    pager->movement = MyScrollView::Movement::Horizontal;
    // The first item's place at page 0 (less a little) and the last visible cell's (plus a
    // little): an arrow shows once content lies beyond its side.
    pager->previousArrowPosition = ArrowSpace(gridObject, camera, {-10, 0, 0});
    pager->nextArrowPosition = ArrowSpace(gridObject, camera, {kCell * (kPerPage - 1) + 10, 0, 0});
    const float arrowX = kCell * kPerPage / 2 + 55;
    engine::GameObject* previous =
        AddButton(row, "PreviousArrow", "arrow_left", kRowCentre + engine::Vec3{-arrowX, 0, 0}, 20);
    engine::GameObject* next =
        AddButton(row, "NextArrow", "arrow_right", kRowCentre + engine::Vec3{arrowX, 0, 0}, 20);
    pager->previousArrow = previous->GetComponent<ui::UISprite>();
    pager->nextArrow = next->GetComponent<ui::UISprite>();
    OnClick(previous, pager, &MyScrollView::PreviousPage);
    OnClick(next, pager, &MyScrollView::NextPage);
    return row;
}
}  // namespace

game::BasePanel* BuildDecoration(engine::GameObject* templates) {
    engine::GameObject* screenObject =
        AddScreenTemplate(templates, "ToppingsSceneOne_Breakfast",
                          PictureOr("decoration/background", "plates/background"));
    auto* screen = screenObject->AddComponent<ToppingsSceneOne_Breakfast>();
    screenObject->AddComponent<decoration::PlateKeeper>();
    engine::GameObject* cameraObject = screenObject->scene().FindWithTag("Camera");
    engine::Transform* camera = cameraObject ? &cameraObject->transform() : nullptr;

    // The live breakfast that the finished picture replaces.
    engine::GameObject* breakfast = AddGroup(screenObject, "breakfast");
    // The plates start hidden: the screen shows the chosen one when it starts, and a copy is
    // drawn once before that, which would flash the top plate of the stack. Plate "0" is the
    // choice the plate screen leaves when next is tapped before any plate: the first design.
    auto addPlate = [&](const std::string& name, const std::string& design) {
        engine::GameObject* plate =
            AddSprite(breakfast, name, "plates/" + design, kPlate, 1, {420, 420});
        plate->SetActive(false);
        screen->plates.emplace_back(plate);
    };
    addPlate(std::string(game::PlateSelection_Breakfast::kNoPlate), "1");
    for (int index = 1; index <= 6; ++index) addPlate(std::to_string(index), std::to_string(index));
    engine::GameObject* food = AddGroup(breakfast, "Food", kPlate);
    AddSprite(food, "Toast", "toaster/toast", {-70, 60, 0}, 2, {130, 136});
    AddSprite(food, "Egg", "cooking/egg_cooked", {60, 50, 0}, 2, {140, 124});
    AddSprite(food, "Bacon", "cooking/bacon_cooked", {-40, -50, 0}, 2, {170, 63})
        ->transform()
        .SetLocalEulerAngles({0, 0, 10});
    AddSprite(food, "Sausage", "cooking/sausage_cooked", {70, -80, 0}, 2, {150, 59})
        ->transform()
        .SetLocalEulerAngles({0, 0, -15});
    screen->shape = AddGroup(breakfast, "shape");
    engine::GameObject* drink = AddPicture(breakfast, "drinkTxt", "", kDrinkPlace, 2, DrinkSize());
    drink->SetActive(false);
    auto* pop = drink->AddComponent<ui::TweenScale>();
    pop->from = {0.3f, 0.3f, 1};
    pop->to = {1, 1, 1};
    pop->duration = 0.45f;
    pop->method = ui::Ease::BackOut;
    screen->drinkTxt = drink;

    // The template of the stamped items and of the pointer hint.
    engine::GameObject* item = AddPicture(screenObject, "itemTxt", "", {0, 0, 0}, 3, {0, 0});
    item->SetActive(false);
    screen->itemTxt = item;
    engine::GameObject* hint = AddGroup(screenObject, "pointer");
    engine::GameObject* hand =
        AddSprite(hint, "Hand", "pointer_hand", kPlate + engine::Vec3{30, -30, 0}, kHintDepth);
    auto* bob = hand->AddComponent<ui::TweenPosition>();
    bob->from = hand->transform().localPosition;
    bob->to = bob->from + engine::Vec3{-40, 40, 0};
    bob->duration = 0.5f;
    bob->style = ui::UITweener::Style::PingPong;
    hint->AddComponent<behaviours::MyDestroyObject>()->destroyTime = 2.5f;
    hint->SetActive(false);
    screen->pointer = hint;
    screen->angleOffsets = {-30, -15, 0, 15, 30, 45};

    // The item window with one row per category.
    engine::GameObject* windowObject = AddGroup(screenObject, "Window", kWindow);
    windowObject->AddComponent<ui::UIPanel>()->depth = kWindowDepth;
    // The veil: a screen-sized collider below every widget of the window, so a tap beside the
    // window or on what shows under it lands here and acts on nothing under it...
    engine::GameObject* veil = AddGroup(windowObject, "Veil", -kWindow);
    veil->AddComponent<engine::BoxCollider>()->size = {kScreenSize.x, kScreenSize.y, 0};
    // ... and answers with a wiggle of the close button, which then pulses.
    veil->AddComponent<ui::UIButton>();
    OnClick(veil, screen, &ToppingsSceneOne_Breakfast::VeilTapped);
    engine::GameObject* close =
        AddButton(windowObject, "CloseButton", "button_close", kClosePlace, 30, {100, 100});
    AddPulse(close, false);
    screen->closeBtn = close;
    OnClick(close, screen, &ToppingsSceneOne_Breakfast::CrossBtnClicked);
    // While open the window stands on top of the screen: the back key closes it as its close
    // button does, and leaves the plate as it is.
    windowObject->AddComponent<ui::UIPopUp>()->onBack.Add(
        screen, &ToppingsSceneOne_Breakfast::CrossBtnClicked);
    std::array<ObjectRef, 4> rows;
    for (size_t index = 0; index < kCategories.size(); ++index)
        rows[index] = BuildItemRow(windowObject, screen, kCategories[index], camera);
    windowObject->SetActive(false);
    screen->window = windowObject;

    // The category buttons, each opening its own row and hiding the other three.
    for (size_t index = 0; index < kCategories.size(); ++index) {
        const Category& category = kCategories[index];
        engine::GameObject* button =
            AddButton(screenObject, std::string(category.name) + "Button",
                      PictureOr(category.tab, std::string(category.folder) + "1"), TabPlace(index),
                      10, {116, 116});
        ObjectRef windowRef(windowObject), own = rows[index], a = rows[(index + 1) % 4],
                                           b = rows[(index + 2) % 4], c = rows[(index + 3) % 4];
        OnClick<ToppingsSceneOne_Breakfast>(
            button, screen, [windowRef, own, a, b, c](ToppingsSceneOne_Breakfast& s) {
                s.ButtonClicked(windowRef, own, a, b, c);
            });
        screen->itemToTurnoff.emplace_back(button);
        AddPulse(button, true, 1.08f);
        screen->categoryButtons.emplace_back(button);
    }

    engine::GameObject* deleteButton =
        AddButton(screenObject, "deleteBtn", "button_delete", {560, 40, 0}, 10, {128, 128});
    deleteButton->SetActive(false);
    OnClick(deleteButton, screen, &ToppingsSceneOne_Breakfast::DeleteBtnClicked);
    screen->deleteBtn = deleteButton;
    engine::GameObject* next =
        AddButton(screenObject, "nextBtn", "button_next", {560, -120, 0}, 10, {140, 140});
    AddPulse(next, false);  // starts once the first item is on the plate
    OnClick(next, screen, &ToppingsSceneOne_Breakfast::NextBtnClicked);
    screen->nextBtn = next;
    // Next hides itself before the picture is taken: the hint goes with it, out of the picture,
    // and so does a praise sparkle still showing.
    hint->AddComponent<behaviours::HideWithObject>()->watched = next;
    engine::GameObject* sparkle = AddSparkle(screenObject);
    sparkle->AddComponent<behaviours::HideWithObject>()->watched = next;
    screen->sparkle = sparkle;
    game::BaseButtonsMenu* bar = AddButtonBar(screenObject, screen);
    for (engine::GameObject* hidden : {deleteButton, next, windowObject, bar->gameObject()})
        screen->itemToTurnoff.emplace_back(hidden);
    AddEatingCanvas(screenObject, screen);
    return screen;
}

}  // namespace scene
