// The decoration screen (state Decoration): the chosen plate with the cooked food, four
// category buttons that open item windows (fruits, breads, drinks, extras), a delete and a next
// button. After an item is picked each touch stamps a copy of it under the finger; the copy
// follows the finger and on release stays when it is inside the plate area (world x from -0.6 to
// 0.6, y from -0.6 to 0.4, compared in double precision) and is removed otherwise. A press
// outside the area stamps nothing, so no unseen copy is ever kept, and so does a press on a pop-up
// standing over the screen (ui::UIPopUp: the grown-ups' gate). Each copy is drawn above all
// earlier ones (GameManager::depthIndex, never reset) and turned by one of angleOffsets, picked by
// a random source seeded when the screen starts: from the stampSeed setting when it is not 0 (fixed
// angles for tests and the demo), else from the clock, so each play turns its copies anew.
// Locked items are offered for a rewarded video; the
// reward unlocks for good the item whose tap started that video, whatever was tapped meanwhile
// (the player taps it again to pick it). Leaving the screen gives up the claim of a video still
// running: its reward unlocks nothing. A drink is not
// stamped: it is shown at one fixed place beside the plate and a later drink replaces it.
//
// Interaction states, held in three flags: browsing (none set), window open (the per-frame hook
// ignores presses and releases, and the delete and next buttons are disabled until the window
// closes; the scene lays a veil under the window so that nothing else takes a tap), ready (an
// item is chosen), dragging (a copy follows the pointer).
//
// Guidance: the category buttons (`categoryButtons`) pulse until the first item is kept on the
// plate or a drink is shown; from then on they stand still and next pulses. While a window is
// open the buttons behind it (the category buttons, or next) stand still and the items of the
// shown row that can be taken (unlocked) pulse instead. A tap on a locked item when no video can be
// shown wiggles its lock with the not-now sound and unlocks nothing. A tap on the veil under an
// open window wiggles the close button with the not-now sound and sets it pulsing until the window
// closes. Praise (game::Praise with the `sparkle` template): an item kept on the plate, a drink
// shown, and the button of an item a video unlocked sparkle with the sparkle sound. The next button
// ends decorating and starts the finish flow (ToppingsFinishFlow.cpp): itemToTurnoff hidden, the
// panel area captured from the screen's bottom-left corner at the end of that frame, the paint
// canvas scaled to it and enabled, and 0.1 s of game time later the picture handed to the canvas
// (kept in GameManager::breakfastImage, the old one destroyed), finalBtn shown, the child
// "breakfast" hidden, cross promotion and a paced interstitial asked for. Home pops back to the
// main menu; rate opens the game's store page. The ending: the chosen plate, empty, shows through
// the bites (eatenPlate, under the canvas where the capture had the plate); a hand over it pulses
// until the first bite; a press that eats nothing (on the mat, the empty rim or a spot already
// eaten, and not on the drink or a button) answers with the not-now sound instead of the eating
// sound. Once kEatenShare of the food's pixels (the picture's pixels that differ from the plate
// without its food) are bitten away, the celebration runs for kCelebrationSeconds (its fanfare and
// the burst); then the large "again" button shows pulsing over the plate and home slides beside it;
// rate stays still. Again starts a new breakfast: back to the main menu, then the egg station, so
// every station starts afresh.
//
// Scene requirements: each item button is named with its catalog key and its first child is its
// lock overlay (shown by default); the window arrays hold at least as many buttons as their
// catalogs, in key order; angleOffsets is not empty. A button name that is not a key, or an array
// shorter than its catalog, stops that handler or refresh quietly (a scene error).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "catalog/BaseItem.h"
#include "catalog/ItemCatalog.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/BasePanel.h"
#include "paint/EatingPaint.h"

namespace decoration {

class ToppingsSceneOne_Breakfast : public game::BasePanel {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static constexpr const char* kFruitFolder = "breakfast/fruit/";
    static constexpr const char* kBreadFolder = "breakfast/breads/";
    static constexpr const char* kDrinkFolder = "breakfast/drinks/";
    static constexpr const char* kExtraFolder = "breakfast/adons/";

    ToppingsSceneOne_Breakfast() { state = game::GameState::Decoration; }

    engine::TexturePtr tex;
    // The manager's copy of tex, made at the end of the frame after the capture (none before).
    engine::TexturePtr texCopy;
    catalog::BaseItem itemToUnlock;
    bool hasItemToUnlock = false;
    std::vector<ObjectRef> ingredients;
    engine::Ref<engine::Camera> mainCamera;
    bool isItemCreated = false;
    bool isWindowOpen = false;
    bool isItemSelected = false;
    ObjectRef itemClone;
    ObjectRef itemTxt;
    ObjectRef drinkTxt;
    ObjectRef shape;
    ObjectRef window;
    ObjectRef sauceTxt;  // kept for the scene; not read
    std::vector<float> angleOffsets;
    std::vector<ObjectRef> fruits, breads, drinks, extras;
    std::vector<ObjectRef> plates;
    ObjectRef pointer;
    ObjectRef deleteBtn;
    ObjectRef nextBtn;  // disabled with deleteBtn while a window is open
    engine::Ref<paint::EatingPaint> mpaint;
    ObjectRef finalBtn;
    std::vector<ObjectRef> itemToTurnoff;
    // The ending (ToppingsFinishFlow.cpp), set by the scene.
    std::vector<ObjectRef> eatenFood;  // the food on the plate, left out of the plate alone
    ObjectRef eatenPlate;              // under the canvas; shows the chosen plate, empty
    ObjectRef biteHint;                // over the plate from the start of eating to the first bite
    ObjectRef celebration;             // the burst, shown when the food is eaten
    ObjectRef againBtn;                // shown pulsing once the burst is over
    ObjectRef homeBtn;                 // its position tween slides it beside again then
    std::vector<uint8_t> foodPixels;   // one byte per picture pixel, non-zero where food shows
    float eatenShare = 0;              // the share of the food eaten after the latest bite
    bool isEatingStarted = false;
    bool isPlateEaten = false;
    static constexpr float kEatenShare = 0.95f;
    static constexpr double kCelebrationSeconds = 3.0;
    std::vector<ObjectRef> categoryButtons;  // pulse until the first item is placed
    ObjectRef closeBtn;                      // the window's close button
    ObjectRef sparkle;                       // the praise sparkle's template

    // Handlers bound to the screen's buttons.
    void ButtonClicked(const ObjectRef& window, const ObjectRef& grid1, const ObjectRef& grid2,
                       const ObjectRef& grid3, const ObjectRef& grid4);
    void CrossBtnClicked();
    void FruitsItemClicked(const ObjectRef& item);
    void BreadsItemClicked(const ObjectRef& item);
    void DrinkItemClicked(const ObjectRef& item);
    void ExtraItemClicked(const ObjectRef& item);
    void DeleteBtnClicked();
    void NextBtnClicked();
    void HomeBtnClicked();
    void RateUsBtnClicked();
    // A new breakfast: pops to the main menu, then pushes the egg station.
    void AgainBtnClicked();
    // Bound to the veil under the item window: the tap acts on nothing under it.
    void VeilTapped();

    // The finish flow: the end-of-frame capture of the panel area, the hand-over of the picture
    // to the paint canvas 0.1 s after the next button, and the paced interstitial it asks for.
    engine::Routine CaptureScreenshot();
    void StartEating();
    void ShowAd();
    // The canvas's report of a bite: the eating sound, the hint goes, the check for the end.
    void BiteTaken();
    // The food is eaten: the fanfare and the burst; kCelebrationSeconds later, again.
    void Celebrate();
    void InviteAgain();
    // "market://details?id=" and the game's package name from the settings.
    static std::string RateLink();
    // A panel size as the capture logs it: the general format, at most 7 significant digits.
    static std::string PanelNumber(float value);
    // The screen pixels the capture reads for a panel side (UI units): rounded up, through the
    // UI's units per pixel (1 on a 720-pixel-high screen).
    static int CapturePixels(float units, float unitsPerPixel);

    // Unlocks the last item tapped.
    void RewardUser();
    // The reward of a rewarded video: unlocks the item that asked for it, refreshes the overlays.
    void RewardUser(const catalog::BaseItem& earned);
    void InitializeFruitsArray();
    void InitializeBreadsArray();
    void InitializeDrinksArray();
    void InitializeExtrasArray();
    void ShowPointer();

    // Whether a world point lies inside the plate area (single-precision coordinates compared
    // in double precision against the decimal bounds).
    static bool InsideArea(engine::Vec3 world);

    // The seed of a play's rotations: a stampSeed setting other than 0 as it is, else one mixed
    // from the clock's ticks (every tick gives another seed).
    static uint32_t StampSeed(uint32_t setting, uint64_t clockTicks);
    uint32_t playSeed = 0;  // the seed this play's rotations were drawn with

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Looks the tapped item up; offers a video when locked. The item, or none when it is locked
    // or unknown.
    const catalog::BaseItem* PickItem(catalog::ItemCatalog* catalog, const ObjectRef& item);
    void StampItem(catalog::ItemCatalog* catalog, const ObjectRef& item, const std::string& folder);
    static void RefreshOverlays(const catalog::ItemCatalog* catalog,
                                const std::vector<ObjectRef>& buttons);
    engine::Vec3 PointerWorldPosition() const;
    // Enables or disables the delete and next buttons (a window opens or closes).
    void SetDecoratingButtonsEnabled(bool enabled);
    // The finish flow that follows decorating (see ToppingsFinishFlow.cpp).
    void BeginFinish();
    // The plate with nothing on it, drawn offscreen as the capture's frame drew it; a frame
    // later read back (none when it cannot be); then the mask of the food: where the capture
    // differs from that drawing (which it releases).
    bool DrawPlateWithoutFood();
    engine::TexturePtr ReadPlateAlone();
    std::vector<uint8_t> FoodAgainstPlate(engine::Texture& plateAlone, int width, int height);
    // Puts the chosen plate's picture under the canvas and the hint and burst over it.
    void ShowEatenPlate();
    // The first item is on the plate: the category buttons stop inviting, next starts.
    void GuideToNext();
    // The items of the open row that can be taken pulse; every other item stands still.
    void PulseTakeableItems();
    // The item button of a catalog item (none when the screen has none).
    engine::GameObject* ButtonOf(const catalog::BaseItem& item) const;
    // Whether a press at this screen point lands on the drink, or on a button above the canvas.
    bool PressOnDrink(engine::Vec2 screen) const;
    bool PressOnButton(engine::Vec2 screen) const;

    bool guidedToNext = false;

    std::minstd_rand random;
};

}  // namespace decoration
