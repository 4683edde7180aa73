/*
 * Runs the breakfast decorating screen: a category button opens an item window, a pick there
 * closes it, and the pick becomes either a stamp for the plate or the drink shown beside it. Click
 * handlers only change flags, pulses and templates; Update turns later presses into copies, and
 * LateUpdate moves the guidance on once something is placed. Lock state lives in the manager's
 * catalogs and is mirrored by each button's lock overlay, which the pulsing code reads, so
 * overlays must be refreshed before pulses. The flags isWindowOpen, isItemSelected and
 * isItemCreated decide whether a press or release counts.
 */
#include "decoration/ToppingsSceneOne_Breakfast.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/NotNowAnswer.h"
#include "game/Praise.h"
#include "game/ScreenActions.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UIPopUp.h"
#include "ui/UITexture.h"
#include "ui/UITools.h"

namespace decoration {

namespace {
// A button's lock overlay: its first child (none when it has no children).
engine::Ref<engine::GameObject> LockOf(const engine::Ref<engine::GameObject>& button) {
    if (!button || button->transform().children().empty()) return {};
    return engine::Ref<engine::GameObject>(&button->transform().children().front()->gameObject());
}
// Stops an object's pulse and puts it back at its normal size.
void StopPulse(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    if (auto* pulse = object->GetComponent<ui::TweenScale>()) {
        // A tween that is already off leaves the scale untouched, so repeated calls do not disturb
        // a resting object. An object with no tween at all still has its scale set to 1.
        if (!pulse->enabled()) return;
        pulse->SetEnabled(false);
    }
    object->transform().localScale = {1, 1, 1};
}
// Starts an object's pulse (its scale tween) unless it already plays.
void StartPulse(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    // The enabled test lets callers ask again at every refresh without calling PlayForward on a
    // pulse already running.
    if (auto* pulse = object->GetComponent<ui::TweenScale>(); pulse && !pulse->enabled())
        pulse->PlayForward();
}
}  // namespace

namespace {
// Fetched anew at each use instead of being stored; callers test for null and then skip the work
// that needs a catalog, the plate name or the depth counter.
game::GameManager* Manager() {
    return game::GameManager::Instance();
}
}  // namespace

bool ToppingsSceneOne_Breakfast::InsideArea(engine::Vec3 world) {
    const double x = world.x;
    const double y = world.y;
    // The edges are inclusive, but in double precision: a float 0.6 widens to about 0.60000002 and
    // falls outside, as does a float 0.4 at the top, about 0.40000001.
    return x >= -0.6 && x <= 0.6 && y >= -0.6 && y <= 0.4;
}

uint32_t ToppingsSceneOne_Breakfast::StampSeed(uint32_t setting, uint64_t clockTicks) {
    // Zero is reserved to mean "use the clock", so a fixed seed has to be some other number.
    if (setting != 0) return setting;
    // SplitMix64's finaliser: neighbouring ticks give unrelated seeds.
    uint64_t z = clockTicks + 0x9E3779B97F4A7C15ull;
    // The products are meant to wrap modulo 2^64, which unsigned arithmetic guarantees; a signed
    // type would make the overflow undefined.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Folds the high half into the low half before the cut to 32 bits, so the upper bits still
    // influence the seed.
    return static_cast<uint32_t>(z ^ (z >> 32));
}

void ToppingsSceneOne_Breakfast::Start() {
    game::HideCrossPromo();
    // Seeded here, not in the template: every showing is a copy of the template's random source.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Kept in a field as well as fed to the generator: a non-zero playSeed given back as the
    // stampSeed setting starts the same sequence of angle picks.
    playSeed = StampSeed(game::GameSettings::Of(engine().services()).stampSeed,
                         static_cast<uint64_t>(ticks));
    random.seed(playSeed);
    engine::GameObject* cameraObject = gameObject()->scene().FindWithTag("Camera");
    mainCamera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    ingredients.clear();
    game::GameManager* manager = Manager();
    const std::string plate = manager ? manager->plateIndex : std::string();
    for (const ObjectRef& object : plates) game::SetShown(object, object && object->name == plate);
    InitializeFruitsArray();
    InitializeBreadsArray();
    InitializeDrinksArray();
    InitializeExtrasArray();
}

// Pairs catalog entry and button by index and only ever hides overlays, so a locked item depends
// on the scene showing its lock from the start. The lock test comes first: with three entries and
// two buttons, a locked third entry is passed over, while an unlocked one ends the refresh.
void ToppingsSceneOne_Breakfast::RefreshOverlays(const catalog::ItemCatalog* catalog,
                                                 const std::vector<ObjectRef>& buttons) {
    if (!catalog) return;
    for (size_t index = 0; index < catalog->size(); ++index) {
        if ((*catalog)[index].item.isLocked()) continue;
        if (index >= buttons.size() || !buttons[index]) return;  // a scene error: stop here
        if (engine::Transform* overlay = buttons[index]->transform().GetChild(0))
            overlay->gameObject().SetActive(false);
    }
}

void ToppingsSceneOne_Breakfast::InitializeFruitsArray() {
    if (auto* m = Manager()) RefreshOverlays(&m->breakfast_fruitsList, fruits);
}
void ToppingsSceneOne_Breakfast::InitializeBreadsArray() {
    if (auto* m = Manager()) RefreshOverlays(&m->breakfast_breadsList, breads);
}
void ToppingsSceneOne_Breakfast::InitializeDrinksArray() {
    if (auto* m = Manager()) RefreshOverlays(&m->breakfast_drinksList, drinks);
}
void ToppingsSceneOne_Breakfast::InitializeExtrasArray() {
    if (auto* m = Manager()) RefreshOverlays(&m->breakfast_extrasList, extras);
}

void ToppingsSceneOne_Breakfast::ButtonClicked(const ObjectRef& windowObject,
                                               const ObjectRef& grid1, const ObjectRef& grid2,
                                               const ObjectRef& grid3, const ObjectRef& grid4) {
    game::PlayClick();
    // The flag and the grids must be set before PulseTakeableItems runs at the end, because it
    // pulses nothing while the flag is false and picks out the open row by which buttons are
    // active in the hierarchy.
    isWindowOpen = true;
    game::Show(windowObject);
    game::Show(grid1);
    game::Hide(grid2);
    game::Hide(grid3);
    game::Hide(grid4);
    SetDecoratingButtonsEnabled(false);
    // The window shows what can be taken; the buttons behind it wait.
    for (const ObjectRef& button : categoryButtons) StopPulse(button);
    StopPulse(nextBtn);
    PulseTakeableItems();
}

// Walks all four rows so that one call both starts the open row and quiets the others; with the
// window closed it stops everything. A button without a lock child never counts as takeable.
void ToppingsSceneOne_Breakfast::PulseTakeableItems() {
    for (const auto* row : {&fruits, &breads, &drinks, &extras})
        for (const ObjectRef& button : *row) {
            const ObjectRef lock = LockOf(button);
            const bool takeable = isWindowOpen && button && button->activeInHierarchy() && lock &&
                                  !lock->activeSelf();
            if (takeable)
                StartPulse(button);
            else
                StopPulse(button);
        }
}

engine::GameObject* ToppingsSceneOne_Breakfast::ButtonOf(const catalog::BaseItem& item) const {
    game::GameManager* manager = Manager();
    if (!manager) return nullptr;
    const std::pair<const catalog::ItemCatalog*, const std::vector<ObjectRef>*> rows[] = {
        {&manager->breakfast_fruitsList, &fruits},
        {&manager->breakfast_breadsList, &breads},
        {&manager->breakfast_drinksList, &drinks},
        {&manager->breakfast_extrasList, &extras}};
    for (const auto& [catalog, buttons] : rows) {
        const catalog::BaseItem* found = catalog->Find(item.id);
        // Both id and name have to match, so an entry that shares only the id in one catalog does
        // not end the search in the next.
        if (!found || found->itemName != item.itemName) continue;
        for (const ObjectRef& button : *buttons)
            if (button && button->name == item.id) return button.Get();
    }
    return nullptr;
}

// Serves the close button and also each successful pick. The flag is cleared before
// PulseTakeableItems so that the item pulses stop, and then the guidance halted by ButtonClicked
// resumes: next if guidedToNext is set, otherwise the category buttons.
void ToppingsSceneOne_Breakfast::CrossBtnClicked() {
    game::Hide(window);
    isWindowOpen = false;
    StopPulse(closeBtn);
    SetDecoratingButtonsEnabled(true);
    PulseTakeableItems();
    if (guidedToNext)
        StartPulse(nextBtn);
    else
        for (const ObjectRef& button : categoryButtons) StartPulse(button);
}

void ToppingsSceneOne_Breakfast::SetDecoratingButtonsEnabled(bool enabled) {
    for (const ObjectRef& object : {deleteBtn, nextBtn})
        if (object)
            if (auto* button = object->GetComponent<ui::UIButton>()) button->SetIsEnabled(enabled);
}

// A null result tells the caller to leave the window open and change nothing, whether the item is
// unknown or locked. A locked item stays unpicked even if its video is granted later, since the
// reward path only unlocks.
const catalog::BaseItem* ToppingsSceneOne_Breakfast::PickItem(catalog::ItemCatalog* catalog,
                                                              const ObjectRef& item) {
    game::PlayClick();
    if (!catalog || !item) return nullptr;
    const catalog::BaseItem* found = catalog->Find(item->name);
    if (!found) return nullptr;  // a scene error: the button is not named with a key
    // Recorded before the lock test, so this holds the last recognised item tapped, locked or not;
    // the RewardUser without arguments works from it.
    itemToUnlock = *found;
    hasItemToUnlock = true;
    if (!found->isLocked()) return found;
    if (auto* hub = game::Hub()) {
        // The reward unlocks the item whose tap started the show, whatever is tapped meanwhile.
        engine::Ref<ToppingsSceneOne_Breakfast> self(this);
        hub->ShowVideoAd(
            [self, earned = *found] {
                if (self) self->RewardUser(earned);
            },
            [self, lock = LockOf(item)] {
                // No video to show: the lock answers, nothing is unlocked.
                if (self) game::AnswerNotNow(lock.Get());
            },
            this);
    } else {
        game::AnswerNotNow(LockOf(item).Get());
    }
    return nullptr;
}

// Prepares itemTxt as the template that Update copies at each press; nothing lands on the plate
// here. Choosing another item just gives the same template a new picture.
void ToppingsSceneOne_Breakfast::StampItem(catalog::ItemCatalog* catalog, const ObjectRef& item,
                                           const std::string& folder) {
    const catalog::BaseItem* picked = PickItem(catalog, item);
    if (!picked) return;
    CrossBtnClicked();
    if (itemTxt)
        if (auto* picture = itemTxt->GetComponent<ui::UITexture>()) {
            picture->SetPicture(folder + picked->id);
            // Has to follow SetPicture, because the size is taken from the picture now set.
            picture->MakePixelPerfect();
        }
    isItemSelected = true;
    ShowPointer();
}

void ToppingsSceneOne_Breakfast::FruitsItemClicked(const ObjectRef& item) {
    auto* m = Manager();
    StampItem(m ? &m->breakfast_fruitsList : nullptr, item, kFruitFolder);
}
void ToppingsSceneOne_Breakfast::BreadsItemClicked(const ObjectRef& item) {
    auto* m = Manager();
    StampItem(m ? &m->breakfast_breadsList : nullptr, item, kBreadFolder);
}
void ToppingsSceneOne_Breakfast::ExtraItemClicked(const ObjectRef& item) {
    auto* m = Manager();
    StampItem(m ? &m->breakfast_extrasList : nullptr, item, kExtraFolder);
}

// Leaves isItemSelected and itemTxt alone, so a stamp chosen earlier stays in hand after a drink
// is picked.
void ToppingsSceneOne_Breakfast::DrinkItemClicked(const ObjectRef& item) {
    auto* m = Manager();
    const catalog::BaseItem* picked = PickItem(m ? &m->breakfast_drinksList : nullptr, item);
    if (!picked) return;
    CrossBtnClicked();
    game::Show(drinkTxt);
    if (!drinkTxt) return;
    if (auto* picture = drinkTxt->GetComponent<ui::UITexture>())
        picture->SetPicture(kDrinkFolder + picked->id);
    if (auto* pop = drinkTxt->GetComponent<ui::TweenScale>()) {
        // Rewinding first makes the pop play in full again when a second drink replaces the first.
        pop->ResetToBeginning();
        pop->PlayForward();
    }
    game::Praise(sparkle, drinkTxt.Get());
}

void ToppingsSceneOne_Breakfast::OnDisable() {
    // Leaving the screen ends its rewarded show's claim: a reward arriving later unlocks nothing.
    if (auto* hub = game::Hub()) hub->ForgetRewardedVideo(*this);
}

void ToppingsSceneOne_Breakfast::RewardUser() {
    // Before the first recognised tap itemToUnlock is only a default item, and the flag keeps that
    // from being unlocked.
    if (hasItemToUnlock) RewardUser(itemToUnlock);
}

// The order matters: unlock, refresh the overlays, then pulse. The refresh reads the lock state
// back from the catalogs, and PulseTakeableItems recognises the new item only by its hidden lock.
void ToppingsSceneOne_Breakfast::RewardUser(const catalog::BaseItem& earned) {
    earned.SetIsLocked(false);
    InitializeFruitsArray();
    InitializeBreadsArray();
    InitializeDrinksArray();
    InitializeExtrasArray();
    // The new item shows itself: a sparkle on its button, and it pulses with the other takeable.
    // Made on the button itself: it draws in the window's clipped row, and the row's pager counts
    // only the buttons.
    if (engine::GameObject* button = ButtonOf(earned)) game::Praise(sparkle, button, button);
    PulseTakeableItems();
}

void ToppingsSceneOne_Breakfast::ShowPointer() {
    if (!pointer) return;
    if (engine::GameObject* hint = ui::UITools::AddChild(gameObject(), *pointer))
        hint->SetActive(true);
}

engine::Vec3 ToppingsSceneOne_Breakfast::PointerWorldPosition() const {
    engine::Input* input = engine().services().input;
    engine::Vec2 screen = input ? input->MousePosition() : engine::Vec2{};
    // A touch takes precedence over the mouse position whenever at least one finger is down.
    if (input && input->TouchCount() > 0) screen = input->GetTouch(0).position;
    if (!mainCamera) return {};
    return mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// One stamp passes through three steps here: a press creates the copy, each frame moves it, a
// release keeps or destroys it. Pressed at (0.2, 0.1) and released at (0.7, 0.1), a copy is made
// and then destroyed, since 0.7 is beyond the right edge; released at (0.5, 0.1) it joins
// ingredients.
void ToppingsSceneOne_Breakfast::Update() {
    engine::Input* input = engine().services().input;
    if (!input) return;
    // A press off the plate area (on a category button, beside the plate) stamps nothing: a copy
    // made there could never be seen, yet a release on the plate would keep it. Nor does a press
    // on a pop-up standing over the screen (the item window, the grown-ups' gate).
    if (input->GetMouseButtonDown(0) && !isWindowOpen && isItemSelected && itemTxt && shape &&
        !ui::UIPopUp::Topmost(gameObject()->scene()) && InsideArea(PointerWorldPosition())) {
        engine::GameObject* copy = ui::UITools::AddChild(shape.Get(), *itemTxt);
        if (copy) {
            copy->SetActive(true);
            itemClone = copy;
            const engine::Vec3 at = PointerWorldPosition();
            copy->transform().SetPosition(at);
            // The distribution includes both ends, so four offsets give indices 0 to 3. On an
            // empty list size() - 1 would wrap to a huge index, hence the test; the copy then
            // keeps its rotation.
            if (!angleOffsets.empty()) {
                std::uniform_int_distribution<size_t> pick(0, angleOffsets.size() - 1);
                copy->transform().SetRotation(
                    engine::Quat::Euler({0, 0, angleOffsets[pick(random)]}));
            }
            auto* picture = copy->GetComponent<ui::UITexture>();
            if (game::GameManager* manager = Manager(); picture && manager)
                picture->depth = manager->depthIndex++;
            isItemCreated = true;
        }
    }
    // Runs ahead of the release check, so a copy that is kept already sits at the pointer's place
    // in the frame of the release.
    if (isItemCreated && itemClone) itemClone->transform().SetPosition(PointerWorldPosition());
    if (input->GetMouseButtonUp(0) && !isWindowOpen && isItemSelected) {
        // A release with no copy following (the tap on an item button that closed the window
        // and chose the item) places nothing: it would otherwise count the previous copy again.
        const bool placing = isItemCreated;
        // Cleared before the outcome is decided, so the drag ends whether the copy is kept or
        // removed.
        isItemCreated = false;
        if (!placing) {
        } else if (InsideArea(PointerWorldPosition())) {
            // Appended in the order of placing, which lets DeleteBtnClicked take the newest copy
            // off the back.
            if (itemClone) ingredients.push_back(itemClone);
            game::Show(deleteBtn);
            if (auto* sound = game::Sounds()) sound->PlayItemPlaceSound();
            game::Praise(sparkle, itemClone.Get());
        } else if (itemClone) {
            gameObject()->scene().Destroy(itemClone.Get());
        }
    }
}

void ToppingsSceneOne_Breakfast::LateUpdate() {
    // The switch is one-way: deleting every copy afterwards does not bring the category pulses
    // back. drinkTxt must start inactive, or the guidance would move on at once.
    if (guidedToNext) return;
    if (!ingredients.empty() || (drinkTxt && drinkTxt->activeSelf())) GuideToNext();
}

void ToppingsSceneOne_Breakfast::GuideToNext() {
    // CrossBtnClicked reads this flag too. On a first drink it still finds it false and restarts
    // the category pulses, which the loop below then stops when LateUpdate sees the drink.
    guidedToNext = true;
    for (const ObjectRef& button : categoryButtons) StopPulse(button);
    game::Arm(nextBtn);
}

void ToppingsSceneOne_Breakfast::VeilTapped() {
    game::AnswerNotNow(closeBtn.Get());
    // This pulse lasts until CrossBtnClicked stops it, by the close button or by a pick.
    if (closeBtn)
        if (auto* pulse = closeBtn->GetComponent<ui::TweenScale>()) pulse->PlayForward();
}

void ToppingsSceneOne_Breakfast::DeleteBtnClicked() {
    game::PlayClick();
    if (ingredients.empty()) return;
    // Removed from the list before the object is destroyed, so ingredients does not keep an entry
    // for it; the reference is tested because the object may already be gone.
    ObjectRef last = ingredients.back();
    ingredients.pop_back();
    if (last) gameObject()->scene().Destroy(last.Get());
}

void ToppingsSceneOne_Breakfast::NextBtnClicked() {
    game::PlayClick();
    // With no item selected, Update ignores further presses and releases, so no new stamps appear
    // once the finish flow begins.
    isItemSelected = false;
    BeginFinish();
}

}  // namespace decoration
