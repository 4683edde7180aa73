// The whole road of one play through the real scene, driven by taps at the live buttons' screen
// points: the frying stations step by step (unarmed buttons ignore taps, the 4 s wait), the
// toaster's 7 s, a plate (and a plate then next tapped in quick frames, by finger or mouse),
// stamping, deleting, a drink, a locked item and its rewarded video (the ad stand-ins' house ad
// closed early, then watched to its end), the finished plate with two bites taken, home and a fresh
// second play, and the plate eaten up and celebrated.
//
// Each stage of the road is a test of its own, so that the stages run side by side: a stage's
// test replays the stages before it with the same taps, its waits passed in quarter-second frames
// and no checks (ReplayRoadUpTo), then plays its own stage with every check.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "e2e/GameRig.h"
#include "game/GameManager.h"
#include "paint/ClearedShare.h"
#include "paint/EatingPaint.h"
#include "sdk/HouseAd.h"
#include "sdk/TestControl.h"
#include "ui/TweenScale.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

namespace e2e {
namespace {

using game::GameState;

struct StationNames {
    GameState state;
    const char* first;
    const char* second;
    const char* firstLook;
    const char* secondLook;
};

size_t Count(const std::vector<std::string>& clips, const std::string& clip) {
    return static_cast<size_t>(std::count(clips.begin(), clips.end(), clip));
}

void FryStation(GameRig& rig, const StationNames& s) {
    // Only the armed button takes a tap: salt before oil does nothing.
    rig.Tap(s.state, "saltBtn");
    EXPECT_FALSE(rig.Shown(s.state, "salt"));
    EXPECT_TRUE(rig.Shown(s.state, "saltBtn"));
    for (const char* step : {"oilBtn", "onBtn", s.first, s.second, "saltBtn", "pepperBtn"}) {
        rig.Tap(s.state, step);
        EXPECT_FALSE(rig.Shown(s.state, step)) << step << " stays after its tap";
    }
    for (const char* shown : {"oilTxt", "offBtn", "fire", "smoke", "salt", "pepper"})
        EXPECT_TRUE(rig.Shown(s.state, shown)) << shown;
    for (const std::string look : {s.firstLook, s.secondLook})
        EXPECT_TRUE(rig.Shown(s.state, look + "Baked") || rig.Shown(s.state, look + "Baked2"))
            << look;
    EXPECT_FALSE(rig.Shown(s.state, "nextBtn"));
    rig.Seconds(3.7);
    EXPECT_FALSE(rig.Shown(s.state, "nextBtn")) << "the next button waits 4 s";
    rig.Seconds(0.4);
    EXPECT_TRUE(rig.Shown(s.state, "nextBtn"));
}

// The stages of the road, in play order.
enum class Stage { Egg, Bacon, Sausage, Toaster, Plate, Stamping, LockedItem, Eating };

constexpr StationNames kEgg{GameState::CookingEgg, "eggBtn", "eggBtn2", "egg", "egg"};
constexpr StationNames kBacon{GameState::CookingBacon, "bacon1Btn", "bacon2Btn", "bacon1",
                              "bacon2"};
constexpr StationNames kSausage{GameState::CookingSausage, "sausage1Btn", "sausage2Btn", "sausage1",
                                "sausage2"};

// Lets `seconds` pass in quarter-second frames: timed callbacks, routine waits and ad countdowns
// come due as they do with GameRig::Seconds, in a fifteenth of the frames. Tweens and springs
// jump, so it serves the replays, never a check of something that animates.
void SecondsQuickly(GameRig& rig, double seconds) {
    for (double left = seconds; left > 1e-9; left -= 0.25)
        rig.platform.engine.RunFrame(left < 0.25 ? left : 0.25);
}

// The station's steps and its next button, with the 4 s wait (and a frame's margin) passed
// quickly.
void ReplayStation(GameRig& rig, const StationNames& s) {
    for (const char* step : {"oilBtn", "onBtn", s.first, s.second, "saltBtn", "pepperBtn"})
        rig.Tap(s.state, step);
    SecondsQuickly(rig, 4.25);
    rig.Tap(s.state, "nextBtn");
}

// Plays the stages before `stage` as the stage tests below play them, without their checks.
void ReplayRoadUpTo(GameRig& rig, Stage stage) {
    if (stage == Stage::Egg) return;
    rig.Tap(GameState::MainMenu, "PlayButton");
    ReplayStation(rig, kEgg);
    if (stage == Stage::Bacon) return;
    ReplayStation(rig, kBacon);
    if (stage == Stage::Sausage) return;
    ReplayStation(rig, kSausage);
    if (stage == Stage::Toaster) return;
    rig.Tap(GameState::Toster, "onBtn");
    SecondsQuickly(rig, 7.25);
    rig.Tap(GameState::Toster, "nextBtn");
    if (stage == Stage::Plate) return;
    rig.Tap(GameState::PlateSelection, "3");
    rig.Tap(GameState::PlateSelection, "nextBtn");
    if (stage == Stage::Stamping) return;
    rig.Tap(GameState::Decoration, "FruitsButton");
    rig.Tap(GameState::Decoration, "2");
    rig.Drag(GameRig::At(-0.25f, 0.1f), GameRig::At(-0.2f, 0.15f));
    rig.Drag(GameRig::At(0.2f, 0.0f), GameRig::At(0.25f, -0.1f));
    rig.Drag(GameRig::At(0.1f, 0.0f), GameRig::At(0.0f, 0.5f));
    rig.Tap(GameState::Decoration, "deleteBtn");
    rig.Tap(GameState::Decoration, "DrinksButton");
    rig.Tap(GameState::Decoration, "1");
    if (stage == Stage::LockedItem) return;
    rig.Tap(GameState::Decoration, "ExtrasButton");
    rig.Tap(GameState::Decoration, "NextArrow");
    rig.Seconds(1);  // the paged scroll springs to the next page
    rig.Tap(GameState::Decoration, "7");
    rig.CloseAd();
    SecondsQuickly(rig, 1);
    rig.Tap(GameState::Decoration, "7");
    SecondsQuickly(rig, rig.platform.ads->mediation.Config().adSeconds + 0.5);
    rig.CloseAd();
    rig.Frames(30);
}

decoration::ToppingsSceneOne_Breakfast* DecorationPanel(GameRig& rig) {
    return rig.Panel<decoration::ToppingsSceneOne_Breakfast>(GameState::Decoration);
}

// `count` bite points spread over the food of a picture `width` pixels wide (its mask, one byte a
// pixel): the food's bounding box cut into ever finer grids until `count` cells hold food, then
// the middle of the food in each of the `count` cells that hold the most.
std::vector<engine::Vec2> SpreadOverFood(const std::vector<uint8_t>& food, int width, int count) {
    const engine::RectInt box = paint::CountedBounds(food, width);
    if (box.width == 0) return {};
    const int left = box.x, right = box.x + box.width - 1;
    const int bottom = box.y, top = box.y + box.height - 1;
    struct Cell {
        double x = 0, y = 0;
        int pixels = 0;
    };
    for (int side = 1;; ++side) {
        std::vector<Cell> cells(static_cast<size_t>(side) * side);
        for (int y = bottom; y <= top; ++y)
            for (int x = left; x <= right; ++x) {
                if (!food[static_cast<size_t>(y) * width + x]) continue;
                const int cx = (x - left) * side / (right - left + 1);
                const int cy = (y - bottom) * side / (top - bottom + 1);
                Cell& cell = cells[static_cast<size_t>(cy) * side + cx];
                cell.x += x, cell.y += y, ++cell.pixels;
            }
        std::erase_if(cells, [](const Cell& cell) { return cell.pixels == 0; });
        if (static_cast<int>(cells.size()) < count) continue;
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.pixels > b.pixels; });
        std::vector<engine::Vec2> points;
        for (int i = 0; i < count; ++i)
            points.push_back({static_cast<float>(cells[i].x / cells[i].pixels) + 0.5f,
                              static_cast<float>(cells[i].y / cells[i].pixels) + 0.5f});
        return points;
    }
}

TEST(BreakfastRoad, PlayStartsTheEggStationWhichEndsItsSizzleOnTheWayToTheBacon) {
    GameRig rig(GameRig::GameSettings());
    ASSERT_EQ(rig.Stack(), std::vector<GameState>{GameState::MainMenu});
    rig.Tap(GameState::MainMenu, "PlayButton");
    EXPECT_EQ(rig.Stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CookingEgg}));
    EXPECT_EQ(rig.Screen(GameState::MainMenu), nullptr) << "a hidden screen's copy is gone";

    FryStation(rig, kEgg);
    EXPECT_EQ(Count(rig.Plays(), "sizzling"), 1u);
    rig.recording().ClearEvents();
    rig.Tap(GameState::CookingEgg, "nextBtn");
    EXPECT_EQ(rig.Stack().back(), GameState::CookingBacon);
    bool sizzleStopped = false;
    for (const engine::AudioEvent& event : rig.recording().Events())
        sizzleStopped |= event.kind == engine::AudioEvent::Kind::Stop && event.clip == "sizzling";
    EXPECT_TRUE(sizzleStopped) << "the bacon station's start ends the egg's sizzle";
}

TEST(BreakfastRoad, TheBaconStationLeadsToTheSausages) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Bacon);
    FryStation(rig, kBacon);
    rig.Tap(GameState::CookingBacon, "nextBtn");
    EXPECT_EQ(rig.Stack().back(), GameState::CookingSausage);
}

TEST(BreakfastRoad, TheSausageStationLeadsToTheToaster) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Sausage);
    FryStation(rig, kSausage);
    rig.Tap(GameState::CookingSausage, "nextBtn");
    ASSERT_EQ(rig.Stack().back(), GameState::Toster);
}

TEST(BreakfastRoad, TheToasterLeverPressesOnceAndToastsForSevenSeconds) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Toaster);
    rig.recording().ClearEvents();
    rig.Tap(GameState::Toster, "onBtn");
    rig.script.QueueTap(rig.script.NextFrame(), engine::Vec2{});  // (nothing there)
    engine::Vec2 lever =
        scene::DemoPlay::ScreenPoint(rig.Find(GameState::Toster, "onBtn")->transform().position());
    rig.script.QueueTap(rig.script.NextFrame(), lever);  // a second press on the lever
    rig.Frames(4);
    EXPECT_EQ(Count(rig.Plays(), "toaster"), 1u) << "the lever presses once";
    EXPECT_TRUE(rig.Shown(GameState::Toster, "smoke"));
    rig.Seconds(6.7);
    EXPECT_FALSE(rig.Shown(GameState::Toster, "bakedBread"));
    rig.Seconds(0.3);
    EXPECT_TRUE(rig.Shown(GameState::Toster, "bakedBread"));
    EXPECT_TRUE(rig.Shown(GameState::Toster, "nextBtn"));
    rig.Tap(GameState::Toster, "nextBtn");
    ASSERT_EQ(rig.Stack().back(), GameState::PlateSelection);
}

TEST(BreakfastRoad, TheLastPlateTappedIsTheOneTheDecorationShows) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Plate);
    game::GameManager* manager = game::GameManager::Instance();
    EXPECT_EQ(manager->plateIndex, "0");
    rig.Tap(GameState::PlateSelection, "2");
    rig.Tap(GameState::PlateSelection, "3");
    EXPECT_EQ(manager->plateIndex, "3");
    rig.Tap(GameState::PlateSelection, "nextBtn");
    ASSERT_EQ(rig.Stack().back(), GameState::Decoration);

    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    for (const auto& plate : deco->plates) EXPECT_EQ(plate->activeSelf(), plate->name == "3");
    // First run: keys 1 and 2 of every window are open, the rest locked.
    for (const auto* row : {&deco->fruits, &deco->breads, &deco->drinks, &deco->extras})
        for (size_t i = 0; i < row->size(); ++i)
            EXPECT_EQ((*row)[i]->transform().GetChild(0)->gameObject().activeSelf(), i >= 2);
}

// Next before any plate is tapped still serves a plate: the first design, under the choice "0".
TEST(BreakfastRoad, NextBeforeAnyPlateIsTappedServesTheFirstDesign) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Plate);
    rig.Tap(GameState::PlateSelection, "nextBtn");
    ASSERT_EQ(rig.Stack().back(), GameState::Decoration);
    EXPECT_EQ(game::GameManager::Instance()->plateIndex, "0");
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    std::vector<std::string> shown;
    for (const auto& plate : deco->plates)
        if (plate->activeInHierarchy())
            shown.push_back(plate->GetComponent<ui::UISprite>()->spriteName);
    EXPECT_EQ(shown, std::vector<std::string>{"plates/1"});
}

// Two quick taps, a plate and then next, each whole within one frame's input as a browser
// delivers them (a tap's start and end between two frames), the second in the frame right after.
struct QuickTaps {
    const char* name;
    bool plateByFinger;
    bool nextByFinger;
};

void PrintTo(const QuickTaps& taps, std::ostream* out) {
    *out << taps.name;
}

class PlateThenNextQuickly : public ::testing::TestWithParam<QuickTaps> {};

TEST_P(PlateThenNextQuickly, TakesBothTaps) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Plate);
    engine::Vec2 plate, next;
    ASSERT_TRUE(scene::DemoPlay::ButtonScreenPoint(GameState::PlateSelection, "3", plate));
    ASSERT_TRUE(scene::DemoPlay::ButtonScreenPoint(GameState::PlateSelection, "nextBtn", next));
    const auto tap = [&rig](int64_t frame, bool byFinger, engine::Vec2 at) {
        if (byFinger) {  // the same finger id again, as SDL gives a lifted finger's id out anew
            rig.script.QueueTouch(frame, 0, engine::TouchPhase::Began, at);
            rig.script.QueueTouch(frame, 0, engine::TouchPhase::Ended, at);
        } else {
            rig.script.QueueDown(frame, at);
            rig.script.QueueUp(frame, at);
        }
    };
    const int64_t frame = rig.script.NextFrame();
    tap(frame, GetParam().plateByFinger, plate);
    tap(frame + 1, GetParam().nextByFinger, next);
    rig.Frames(8);
    EXPECT_EQ(game::GameManager::Instance()->plateIndex, "3") << "the plate's tap is taken";
    ASSERT_EQ(rig.Stack().back(), GameState::Decoration) << "the next button's tap is taken";
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    for (const auto& shown : deco->plates) EXPECT_EQ(shown->activeSelf(), shown->name == "3");
}

INSTANTIATE_TEST_SUITE_P(BreakfastRoad, PlateThenNextQuickly,
                         ::testing::Values(QuickTaps{"TwoFingerTaps", true, true},
                                           QuickTaps{"TwoMouseClicks", false, false},
                                           QuickTaps{"AFingerTapThenAMouseClick", true, false},
                                           QuickTaps{"AMouseClickThenAFingerTap", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BreakfastRoad, ItemsAreStampedOnThePlateDeletedLatestFirstAndADrinkSetBeside) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Stamping);
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "FruitsButton");
    EXPECT_TRUE(deco->isWindowOpen);
    rig.Tap(GameState::Decoration, "2");
    EXPECT_FALSE(deco->isWindowOpen);
    EXPECT_TRUE(deco->isItemSelected);
    rig.recording().ClearEvents();
    rig.Drag(GameRig::At(-0.25f, 0.1f), GameRig::At(-0.2f, 0.15f));
    rig.Drag(GameRig::At(0.2f, 0.0f), GameRig::At(0.25f, -0.1f));
    rig.Drag(GameRig::At(0.1f, 0.0f), GameRig::At(0.0f, 0.5f));  // let go above the plate
    ASSERT_EQ(deco->ingredients.size(), 2u);
    EXPECT_EQ(Count(rig.Plays(), "item_place"), 2u);
    EXPECT_TRUE(rig.Shown(GameState::Decoration, "deleteBtn"));
    EXPECT_EQ(deco->shape->transform().childCount(), 2u) << "the copy let go outside is removed";
    EXPECT_EQ(deco->ingredients[0]->GetComponent<ui::UITexture>()->depth, 3);
    EXPECT_EQ(deco->ingredients[1]->GetComponent<ui::UITexture>()->depth, 4);
    EXPECT_NEAR(deco->ingredients[1]->transform().position().x, 0.25f, 1e-3f);

    engine::Ref<engine::GameObject> first = deco->ingredients[0];
    rig.Tap(GameState::Decoration, "deleteBtn");
    ASSERT_EQ(deco->ingredients.size(), 1u);
    EXPECT_EQ(deco->ingredients[0], first) << "delete removes the latest copy";

    rig.Tap(GameState::Decoration, "DrinksButton");
    rig.Tap(GameState::Decoration, "1");
    EXPECT_TRUE(rig.Shown(GameState::Decoration, "drinkTxt"));
    EXPECT_TRUE(deco->isItemSelected) << "a drink keeps the chosen item";
    EXPECT_EQ(deco->ingredients.size(), 1u);
}

// A locked item offers the rewarded video: closed early it unlocks nothing; watched to the end of
// its countdown and closed it unlocks the item for good.
TEST(BreakfastRoad, ALockedItemIsUnlockedByItsRewardedVideoWatchedToTheEnd) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::LockedItem);
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "ExtrasButton");
    rig.Tap(GameState::Decoration, "NextArrow");
    rig.Seconds(1);
    engine::Preferences& prefs = *rig.platform.preferences;
    auto lockShown = [&](size_t index) {
        return deco->extras[index]->transform().GetChild(0)->gameObject().activeSelf();
    };
    rig.Tap(GameState::Decoration, "7");
    ASSERT_NE(rig.ShowingAd(), nullptr) << "the tap on a locked item shows the rewarded video";
    EXPECT_EQ(rig.ShowingAd()->Kind(), sdk::HouseAdKind::RewardedVideo);
    EXPECT_FALSE(rig.ShowingAd()->CountdownFinished());
    rig.CloseAd();
    EXPECT_EQ(rig.ShowingAd(), nullptr);
    rig.Seconds(1);
    EXPECT_EQ(prefs.GetString("7_breakfast_extra", ""), "True")
        << "a video closed early unlocks nothing";
    EXPECT_TRUE(lockShown(6));
    EXPECT_TRUE(deco->isWindowOpen) << "a locked item leaves the window open";

    rig.Tap(GameState::Decoration, "7");
    ASSERT_NE(rig.ShowingAd(), nullptr) << "the next video has loaded";
    rig.Seconds(rig.platform.ads->mediation.Config().adSeconds + 0.5);
    ASSERT_NE(rig.ShowingAd(), nullptr);
    EXPECT_TRUE(rig.ShowingAd()->CountdownFinished());
    rig.CloseAd();
    rig.Frames(30);
    EXPECT_EQ(rig.ShowingAd(), nullptr);
    EXPECT_EQ(prefs.GetString("7_breakfast_extra", ""), "False");
    EXPECT_EQ(prefs.GetString("8_breakfast_extra", ""), "True")
        << "only the item offered is unlocked";
    EXPECT_FALSE(lockShown(6));
    EXPECT_TRUE(lockShown(7));
    EXPECT_TRUE(deco->isWindowOpen);
}

// The finished plate: next turns it into a picture, two presses take two bites out of it where
// the finger is, home goes back to the main menu and play starts a fresh egg station.
TEST(BreakfastRoad, TheFinishedPlateIsBittenWhereTheFingerPressesAndHomeStartsAFreshPlay) {
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Eating);
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "CloseButton");
    rig.Tap(GameState::Decoration, "nextBtn");
    rig.Seconds(0.2);
    paint::EatingPaint* canvas = deco->mpaint.Get();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->texWidth, 1280);
    ASSERT_TRUE(rig.Shown(GameState::Decoration, "finalBtn"));
    auto alphaAt = [&](engine::Vec2 screen) {
        const size_t x = static_cast<size_t>(screen.x), y = static_cast<size_t>(screen.y);
        return canvas->pixels[(y * static_cast<size_t>(canvas->texWidth) + x) * 4 + 3];
    };
    const engine::Vec2 bites[] = {GameRig::At(-0.2f, 0.1f), GameRig::At(0.25f, -0.2f)};
    const engine::Vec2 untouched = GameRig::At(0.0f, -0.55f);  // between and below both bites
    for (const engine::Vec2 bite : bites)
        EXPECT_EQ(alphaAt(bite), 255) << "the plate picture is opaque";
    rig.recording().ClearEvents();
    for (const engine::Vec2 bite : bites) {
        rig.script.QueueTap(rig.script.NextFrame(), bite);
        rig.Frames(4);
    }
    for (const engine::Vec2 bite : bites)
        EXPECT_EQ(alphaAt(bite), 0) << "a bite where the finger pressed";
    EXPECT_EQ(alphaAt(untouched), 255);
    EXPECT_EQ(Count(rig.Plays(), "eating"), 2u);
    rig.Tap(GameState::Decoration, "homeBtn");
    EXPECT_EQ(rig.Stack(), std::vector<GameState>{GameState::MainMenu});
    rig.Tap(GameState::MainMenu, "PlayButton");
    EXPECT_FALSE(rig.Shown(GameState::CookingEgg, "oilTxt"));
    EXPECT_TRUE(rig.Shown(GameState::CookingEgg, "oilBtn"));
}

// The ending: a hand pulses over the plate until the first bite; bites spread over the food reach
// the end within 15 and not within 5 (a bite that lands where the food is already eaten answers
// with the not-now sound). At the end the fanfare plays and the burst shows for about three
// seconds, while nothing pulses; then the large again button shows pulsing, home slides beside it
// and rate stays still. Again starts a new breakfast at a fresh egg station.
struct EndingCase {
    int bites;
    bool celebrates;
};

class BreakfastRoadEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(BreakfastRoadEnding, SpreadBitesEatThePlateAndItsEndIsCelebrated) {
    using decoration::ToppingsSceneOne_Breakfast;
    const EndingCase ending = GetParam();
    GameRig rig(GameRig::GameSettings());
    ReplayRoadUpTo(rig, Stage::Eating);
    auto* deco = DecorationPanel(rig);
    ASSERT_NE(deco, nullptr);
    rig.Tap(GameState::Decoration, "CloseButton");
    rig.Tap(GameState::Decoration, "nextBtn");
    rig.Seconds(0.2);
    auto pulsing = [&](const char* button) {
        const engine::GameObject* object = rig.Find(GameState::Decoration, button);
        const auto* pulse = object ? object->GetComponent<ui::TweenScale>() : nullptr;
        return pulse && pulse->enabled();
    };
    const char* const kFinalButtons[] = {"homeBtn", "rateBtn", "againBtn"};
    EXPECT_TRUE(rig.Shown(GameState::Decoration, "biteHint")) << "the hand shows the first bite";
    EXPECT_FALSE(rig.Shown(GameState::Decoration, "celebration"));
    EXPECT_FALSE(rig.Shown(GameState::Decoration, "againBtn"));
    for (const char* button : kFinalButtons)
        EXPECT_FALSE(pulsing(button)) << button << " waits for the plate to be eaten";
    const engine::Vec3 homeWhileEating =
        rig.Find(GameState::Decoration, "homeBtn")->transform().position();
    const engine::Vec3 rateWhileEating =
        rig.Find(GameState::Decoration, "rateBtn")->transform().position();

    const std::vector<engine::Vec2> bites =
        SpreadOverFood(deco->foodPixels, deco->mpaint->texWidth, ending.bites);
    ASSERT_EQ(bites.size(), static_cast<size_t>(ending.bites));
    rig.recording().ClearEvents();
    size_t taken = 0;
    for (const engine::Vec2 bite : bites) {
        if (deco->isPlateEaten) break;  // the celebration's seconds count from here
        rig.script.QueueTap(rig.script.NextFrame(), bite);
        rig.Frames(4);
        ++taken;
        EXPECT_FALSE(rig.Shown(GameState::Decoration, "biteHint")) << "gone with the first bite";
    }
    EXPECT_EQ(Count(rig.Plays(), "eating") + Count(rig.Plays(), "not_now"), taken)
        << "every bite answers once";
    EXPECT_GT(Count(rig.Plays(), "eating"), taken / 2);
    EXPECT_EQ(Count(rig.Plays(), "celebration"), ending.celebrates ? 1u : 0u);
    EXPECT_EQ(deco->isPlateEaten, ending.celebrates);
    EXPECT_EQ(rig.Shown(GameState::Decoration, "celebration"), ending.celebrates);
    for (const char* button : kFinalButtons)
        EXPECT_FALSE(pulsing(button)) << button << " stands still during the burst";

    rig.Seconds(ToppingsSceneOne_Breakfast::kCelebrationSeconds - 0.3);
    EXPECT_EQ(rig.Shown(GameState::Decoration, "celebration"), ending.celebrates)
        << "the burst lasts about three seconds";
    EXPECT_FALSE(rig.Shown(GameState::Decoration, "againBtn"));
    rig.Seconds(0.4);
    EXPECT_FALSE(rig.Shown(GameState::Decoration, "celebration")) << "the burst is over";
    EXPECT_EQ(rig.Shown(GameState::Decoration, "againBtn"), ending.celebrates);
    EXPECT_EQ(pulsing("againBtn"), ending.celebrates) << "again invites the next breakfast";
    EXPECT_FALSE(pulsing("homeBtn")) << "only again pulses";
    EXPECT_FALSE(pulsing("rateBtn")) << "a link out never invites";
    rig.Seconds(0.5);
    const engine::Vec3 home = rig.Find(GameState::Decoration, "homeBtn")->transform().position();
    EXPECT_EQ(home.x < homeWhileEating.x - 0.3f, ending.celebrates) << "home slides beside again";
    EXPECT_EQ(rig.Find(GameState::Decoration, "rateBtn")->transform().position(), rateWhileEating);
    EXPECT_EQ(Count(rig.Plays(), "celebration"), ending.celebrates ? 1u : 0u)
        << "one burst a plate";
    if (!ending.celebrates) return;

    rig.Tap(GameState::Decoration, "againBtn");
    EXPECT_EQ(rig.Stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CookingEgg}));
    EXPECT_EQ(rig.Screen(GameState::Decoration), nullptr) << "the eaten plate's screen is gone";
    rig.Frames(2);
    EXPECT_TRUE(rig.Shown(GameState::CookingEgg, "oilBtn")) << "the egg station starts afresh";
    EXPECT_FALSE(rig.Shown(GameState::CookingEgg, "oilTxt"));
    rig.Tap(GameState::CookingEgg, "oilBtn");
    EXPECT_TRUE(rig.Shown(GameState::CookingEgg, "oilTxt")) << "and plays";
}

INSTANTIATE_TEST_SUITE_P(Bites, BreakfastRoadEnding,
                         ::testing::Values(EndingCase{5, false}, EndingCase{15, true}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                             return std::to_string(info.param.bites) + "Bites";
                         });

// The mediation network may send the reward of a video after the player closed it. That reward
// unlocks the item whose tap started the video, not the item tapped since; once the screen has
// been left it unlocks nothing.
TEST(BreakfastRoad, ALateRewardUnlocksTheItemThatAskedForItsVideoUntilTheScreenIsLeft) {
    GameRig rig(GameRig::GameSettings());
    rig.Seconds(7);  // the networks start after the hub's fallback wait and a video loads
    rig.navigation().PushPanel(GameState::Decoration);
    rig.Frames(2);
    ASSERT_NE(rig.Panel<decoration::ToppingsSceneOne_Breakfast>(GameState::Decoration), nullptr);
    rig.Tap(GameState::Decoration, "ExtrasButton");
    rig.Tap(GameState::Decoration, "NextArrow");
    rig.Seconds(1);
    engine::Preferences& prefs = *rig.platform.preferences;
    sdk::TestControl network(&rig.platform.ads->mediation, nullptr);

    rig.Tap(GameState::Decoration, "7");
    ASSERT_NE(rig.ShowingAd(), nullptr);
    rig.CloseAd();
    rig.Tap(GameState::Decoration, "8");  // no video has loaded again yet: nothing shows
    EXPECT_EQ(rig.ShowingAd(), nullptr);
    network.FireRewardedVideoRewarded();
    rig.Frames(2);
    EXPECT_EQ(prefs.GetString("7_breakfast_extra", ""), "False");
    EXPECT_EQ(prefs.GetString("8_breakfast_extra", ""), "True");

    rig.Seconds(1);
    rig.Tap(GameState::Decoration, "9");
    ASSERT_NE(rig.ShowingAd(), nullptr);
    rig.CloseAd();
    rig.navigation().PopMenu();
    rig.Frames(2);
    ASSERT_EQ(rig.Stack(), std::vector<GameState>{GameState::MainMenu});
    engine::LogCapture log;
    network.FireRewardedVideoRewarded();
    rig.Frames(2);
    EXPECT_EQ(prefs.GetString("9_breakfast_extra", ""), "True");
    EXPECT_EQ(log.Count("belongs to no open rewarded show"), 1u);
}

TEST(BreakfastRoad, ThePepperWaitStopsWhileTheGameIsPaused) {
    GameRig rig;
    rig.Tap(GameState::MainMenu, "PlayButton");
    for (const char* step : {"oilBtn", "onBtn", "eggBtn", "eggBtn2", "saltBtn", "pepperBtn"})
        rig.Tap(GameState::CookingEgg, step);
    rig.platform.engine.time().SetTimeScale(0);
    rig.Seconds(6);
    EXPECT_FALSE(rig.Shown(GameState::CookingEgg, "nextBtn"));
    rig.platform.engine.time().SetTimeScale(1);
    rig.Seconds(4.1);
    EXPECT_TRUE(rig.Shown(GameState::CookingEgg, "nextBtn"));
}

TEST(BreakfastRoad, TheDemoPlaysTheWholeRoadAndWritesAPictureOfEachScreen) {
    GameRig rig;
    scene::DemoPlay* demo =
        scene::StartDemoPlay(rig.platform.engine.scene(), rig.script, rig.folder.path / "shots");
    engine::Ref<scene::DemoPlay> handle(demo);
    for (int frame = 0; frame < 60 * 150 && !rig.platform.application.IsQuitRequested(); ++frame)
        rig.Frames(1);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->finished);
    EXPECT_GE(handle->screenshots.size(), 9u);
    for (const auto& shot : handle->screenshots) EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    EXPECT_NE(std::find(handle->screenshots.begin(), handle->screenshots.end(),
                        rig.folder.path / "shots" / "11-eating.png"),
              handle->screenshots.end());
    EXPECT_NE(std::find(handle->screenshots.begin(), handle->screenshots.end(),
                        rig.folder.path / "shots" / "12-main-menu.png"),
              handle->screenshots.end());
    // It ends on the gallery, its plate shown large, and goes back to the main menu.
    EXPECT_EQ(handle->screenshots.back().filename(), "14-gallery-plate.png");
    EXPECT_EQ(rig.Stack(), std::vector<game::GameState>{GameState::MainMenu})
        << "the demo ends at home";
    ASSERT_TRUE(game::GameManager::Instance()->breakfastImage)
        << "the eaten plate's picture is kept";
}

}  // namespace
}  // namespace e2e
