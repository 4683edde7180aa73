/*
 * Plays one whole game session through scripted input: Play is a coroutine that awaits one small
 * step after another. Each step looks up its target among the live objects, turns the position
 * into a screen point, queues the input for the next frame and waits for the game to react. Two
 * pieces of state tie the steps together. Once `failed` is set, later taps, stamps, bites, shots
 * and back presses return at once, so Play still runs through to Finish; `pendingShot` hands a
 * screenshot name to the end-of-frame hook. `script` has to be set before Start runs.
 */
#include "scene/DemoPlay.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/system/Application.h"
#include "game/GameNavigationController.h"
#include "paint/ClearedShare.h"
#include "paint/EatingPaint.h"
#include "scene/SceneKit.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "services/NorqParentalGate.h"
#include "services/NorqUtilities.h"
#include "ui/UIButton.h"

namespace scene {

namespace {
using game::GameState;
constexpr double kStep = 0.6;  // seconds between taps, so each step's animation shows

// Null when there is no navigation controller or no live copy of the panel for this state.
// FindButton accepts a null root, so callers can pass the result on unchecked.
engine::GameObject* LiveScreen(GameState state) {
    auto* navigation = game::GameNavigationController::Instance();
    game::BasePanel* live = navigation ? navigation->LiveCopy(state) : nullptr;
    return live ? live->gameObject() : nullptr;
}

// Depth-first search below `root`; the root itself is not tested, and the first match in child
// order wins.
engine::GameObject* FindButton(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* child : root->transform().children()) {
        engine::GameObject& object = child->gameObject();
        // Names such as "1" or "onBtn" are not unique, so a match must also be active and carry a
        // UIButton. An object that fails the test is still searched for matching children. Play
        // relies on the active test to tell whether a window is still open.
        if (object.name == name && object.activeInHierarchy() &&
            object.GetComponent<ui::UIButton>())
            return &object;
        if (engine::GameObject* found = FindButton(&object, name)) return found;
    }
    return nullptr;
}
}  // namespace

// Projects through the camera tagged "Camera". Without an engine or such a camera the result is a
// default Vec2, not an error; HubScreenPoint reports that case by returning false.
engine::Vec2 DemoPlay::ScreenPoint(engine::Vec3 world) {
    engine::Engine* current = engine::Engine::Current();
    engine::GameObject* cameraObject = current ? current->scene().FindWithTag("Camera") : nullptr;
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return {};
    engine::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// `out` is written only when the button is found, so the caller's value survives a false result.
bool DemoPlay::ButtonScreenPoint(GameState state, const std::string& name, engine::Vec2& out) {
    engine::GameObject* button = FindButton(LiveScreen(state), name);
    if (!button) return false;
    out = ScreenPoint(button->transform().position());
    return true;
}

void DemoPlay::Start() {
    // Returns before the hook and the routine exist, so neither `finished` nor `stoppedEarly` is
    // ever set in this case.
    if (!script) {
        engine::Log::Error("scene: the demo has no scripted input source; it does not run");
        return;
    }
    // Screenshots wait for the end of the frame, after the overlays are drawn.
    shotHook = engine().AddHook(engine::FrameStep::EndFrame, [this] { TakePendingShot(); });
    StartRoutine(Play());
}

void DemoPlay::OnDestroy() {
    // The hook captures `this`, so it must be gone before the component is. -1 means no hook was
    // registered, as after an early return from Start; 0 counts as a valid id.
    if (shotHook >= 0) engine().RemoveHook(shotHook);
    shotHook = -1;
}

engine::Routine DemoPlay::Wait(double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
}

engine::Routine DemoPlay::CloseAds() {
    sdk::TestControl ads(sdk::MediationAgent::Current(), sdk::VideoAds::Current());
    // Up to 40 tries half a second apart give an ad about 20 seconds to accept its close button.
    // With no ad showing, the loop is skipped and the call costs only the 0.2 seconds at the end.
    for (int tries = 0; ads.IsShowing() && tries < 40; ++tries) {
        co_await engine::WaitForSecondsRealtime(0.5);
        // The ad may have ended by itself during the wait, so it is asked again. A press that
        // returns false simply leads to another try.
        if (ads.IsShowing() && ads.PressCloseButton())
            engine::Log::Info("scene: demo closed the ad with its close button");
    }
    // Last resort after the tries run out, so that an ad that will not close cannot hold up the
    // demo for good.
    if (ads.IsShowing()) ads.SkipShow();
    co_await engine::WaitForSecondsRealtime(0.2);
}

engine::Routine DemoPlay::WatchVideo() {
    sdk::TestControl ads(sdk::MediationAgent::Current(), sdk::VideoAds::Current());
    // Gives the video time to come up after the tap that asked for it.
    co_await engine::WaitForSecondsRealtime(0.5);
    if (ads.IsShowing()) {
        co_await Shot("08-rewarded-video");
        engine::Log::Info("scene: demo watching the rewarded video to its end");
        ads.FinishShow();
    } else {
        engine::Log::Info("scene: no rewarded video for the demo to watch");
    }
    co_await engine::WaitForSecondsRealtime(0.5);
}

// Ads are closed before the button is looked up, so the point reflects the screen as it is after
// the ad. A missing button sets `failed` but does not end Play itself. `name` is taken by value,
// so the coroutine keeps its own copy across the waits.
engine::Routine DemoPlay::Tap(GameState state, std::string name) {
    if (failed) co_return;
    co_await CloseAds();
    engine::Vec2 point;
    if (!ButtonScreenPoint(state, name, point)) {
        engine::Log::Error("scene: demo finds no button " + name + " on " +
                           game::GameStateName(state));
        failed = true;
        co_return;
    }
    engine::Log::Info("scene: demo tap " + name + " on " + game::GameStateName(state));
    script->QueueTap(script->NextFrame(), point);
    co_await engine::WaitForSecondsRealtime(kStep);
}

// Spreads one drag over ten frames: down on `frame`, moves on the next eight, up on the ninth
// after it. With `to` 30 pixels from `from` on each axis, step 4 is 15 pixels along and step 8
// lands exactly on `to`. At 60 frames a second this takes about 0.17 seconds, well within the
// kStep wait. Unlike Tap and Bite it does not close ads first.
engine::Routine DemoPlay::Stamp(engine::Vec2 from, engine::Vec2 to) {
    if (failed) co_return;
    const int64_t frame = script->NextFrame();
    script->QueueDown(frame, from);
    for (int step = 1; step <= 8; ++step) {
        const float t = static_cast<float>(step) / 8.0f;
        script->QueueMove(frame + step, from + (to - from) * t);
    }
    script->QueueUp(frame + 9, to);
    co_await engine::WaitForSecondsRealtime(kStep);
}

engine::Routine DemoPlay::Bite(engine::Vec2 at) {
    if (failed) co_return;
    co_await CloseAds();
    engine::Log::Info("scene: demo bite at " + std::to_string(static_cast<int>(at.x)) + ", " +
                      std::to_string(static_cast<int>(at.y)));
    script->QueueTap(script->NextFrame(), at);
    co_await engine::WaitForSecondsRealtime(kStep);
}

// Only leaves the name and waits for TakePendingShot to clear it. As the caller resumes after
// that, a second request cannot overwrite the first, and the next step cannot change the screen
// before the picture is taken.
engine::Routine DemoPlay::Shot(std::string name) {
    if (failed) co_return;
    pendingShot = std::move(name);
    co_await engine::WaitUntil{[this] { return !pendingShot; }};
}

void DemoPlay::TakePendingShot() {
    if (!pendingShot) return;
    // The request is cleared before anything can fail. Without a renderer, or when saving fails,
    // the waiting Shot is still released and the picture is just absent from `screenshots`.
    const std::string name = *std::exchange(pendingShot, std::nullopt);
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) return;
    std::error_code error;
    // The error_code overload keeps a failed folder creation from throwing out of the frame hook.
    std::filesystem::create_directories(screenshotDir, error);
    const std::filesystem::path path = screenshotDir / (name + ".png");
    if (renderer->SaveScreenshot(path)) {
        screenshots.push_back(path);
        engine::Log::Info("scene: demo screenshot " + path.string());
    }
}

engine::Routine DemoPlay::PassParentalGate() {
    auto* hub = services::NorqUtilities::Instance();
    services::NorqParentalGate* gate = hub ? hub->parentalGate.Get() : nullptr;
    if (!gate || !gate->IsShown()) co_return;
    engine::Log::Info("scene: demo reads the grown-ups' gate: " + gate->Question());
    co_await Shot("00-grown-ups-gate");
    // The numbers it asks for, tapped in order where the gate shows them.
    const std::vector<int> asked = gate->AskedNumbers();
    for (int number : asked) {
        // Checked before each number, because the gate may close while the numbers are being
        // tapped. The button is also looked up afresh each time.
        if (!gate->IsShown()) break;
        engine::GameObject* button = gate->AnswerButton(number);
        engine::Vec2 point;
        if (!button || !HubScreenPoint(button->transform().position(), point)) break;
        engine::Log::Info("scene: demo taps " + std::to_string(number) + " on the grown-ups' gate");
        script->QueueTap(script->NextFrame(), point);
        co_await engine::WaitForSecondsRealtime(kStep);
    }
    // Only a warning: `failed` stays unset, and AnswerConsent still has its direct answer to fall
    // back on.
    if (gate->IsShown()) engine::Log::Warning("scene: the demo's answer did not pass the gate");
}

// Hub objects are projected through the camera named "NorqUICamera", not the tagged one that
// ScreenPoint uses. `out` is left alone when it returns false.
bool DemoPlay::HubScreenPoint(engine::Vec3 world, engine::Vec2& out) {
    engine::Engine* current = engine::Engine::Current();
    engine::GameObject* cameraObject = current ? current->scene().Find("NorqUICamera") : nullptr;
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    out = {p.x, p.y};
    return true;
}

// Keeps `deco` across many waits, so the Decoration screen has to stay alive until this routine
// ends. The averaged pixel positions go to Bite unscaled, which means the food grid and the screen
// must share one pixel grid.
engine::Routine DemoPlay::EatUp() {
    if (failed) co_return;
    engine::GameObject* screen = LiveScreen(GameState::Decoration);
    auto* deco = screen ? screen->GetComponent<decoration::ToppingsSceneOne_Breakfast>() : nullptr;
    if (!deco || !deco->mpaint || deco->mpaint->texWidth <= 0) {
        engine::Log::Error("scene: the demo finds no plate to eat");
        failed = true;
        co_return;
    }
    const int width = deco->mpaint->texWidth;
    // A copy taken once: the bounds and all grid rounds work from the food as it was here,
    // whatever the bites change later.
    const std::vector<uint8_t> food = deco->foodPixels;
    const engine::RectInt box = paint::CountedBounds(food, width);
    // All four edges are inclusive. An empty box gives `right` one less than `left`, which skips
    // the loop below and ends in the error at the bottom.
    const int left = box.x, right = box.x + box.width - 1;
    const int bottom = box.y, top = box.y + box.height - 1;
    // Ever finer grids over the food, a bite in the middle of the food of each cell, until the
    // plate is eaten; at most kMaxBites.
    constexpr int kMaxBites = 60;
    int bites = 0;
    // Sides 4, 6, 8 and 10 would make 216 cells in all, but `bites` is not reset between rounds,
    // so the limit of 60 covers them together.
    for (int side = 4; side <= 10 && right >= left && !deco->isPlateEaten; side += 2) {
        for (int cy = 0; cy < side && !deco->isPlateEaten && bites < kMaxBites; ++cy)
            for (int cx = 0; cx < side && !deco->isPlateEaten && bites < kMaxBites; ++cx) {
                double sx = 0, sy = 0;
                int pixels = 0;
                // Multiplying before dividing makes neighbouring cells meet without gaps or
                // overlaps. For rows 100 to 199 and a side of 6, the cells start at 100, 116, 133,
                // 150, 166 and 183, and the last one ends before 200.
                for (int y = bottom + (top - bottom + 1) * cy / side;
                     y < bottom + (top - bottom + 1) * (cy + 1) / side; ++y)
                    for (int x = left + (right - left + 1) * cx / side;
                         x < left + (right - left + 1) * (cx + 1) / side; ++x)
                        if (food[static_cast<size_t>(y) * width + x]) sx += x, sy += y, ++pixels;
                // Cells with almost no food are not worth a bite and do not count towards the
                // limit. This also keeps the division below from seeing zero pixels.
                if (pixels < 50) continue;
                ++bites;
                co_await Bite({static_cast<float>(sx / pixels), static_cast<float>(sy / pixels)});
                if (failed) co_return;
            }
    }
    if (!deco->isPlateEaten) {
        engine::Log::Error("scene: the demo's bites did not eat the plate up");
        failed = true;
    }
}

// Taps "No" on the consent pop-up as a player would; the pop-up sits under the hub's own camera.
engine::Routine DemoPlay::AnswerConsent() {
    auto* hub = services::NorqUtilities::Instance();
    if (!hub || !hub->IsAskingForConsent()) co_return;
    // The gate comes before the question, so it has to be passed before "Button_No" is tapped.
    co_await PassParentalGate();
    engine::Scene& scene = gameObject()->scene();
    engine::GameObject* button = scene.Find("Button_No");
    if (engine::Vec2 point; button && HubScreenPoint(button->transform().position(), point)) {
        engine::Log::Info("scene: demo tap No on the consent question");
        script->QueueTap(script->NextFrame(), point);
        co_await engine::WaitForSecondsRealtime(kStep);
    }
    // Gives the same "No" without a tap, so a missed button here does not set `failed`.
    if (hub->IsAskingForConsent()) {
        engine::Log::Warning("scene: the demo's consent tap did not land; answering directly");
        hub->ConsentReceived(false);
    }
}

// There is no early exit: after a failure the steps do nothing while the plain waits still run,
// and Finish is reached either way.
engine::Routine DemoPlay::Play() {
    co_await Wait(0.2);
    co_await AnswerConsent();
    co_await Wait(0.8);
    // Shot does not close ads itself, so without this an ad could cover the menu in the picture.
    co_await CloseAds();
    co_await Shot("01-main-menu");
    co_await VisitGallery("01b-gallery", "");
    co_await Tap(GameState::MainMenu, "PlayButton");

    struct Station {
        GameState state;
        const char* first;
        const char* second;
        const char* shot;
    };
    for (Station station :
         {Station{GameState::CookingEgg, "eggBtn", "eggBtn2", "02-egg-station"},
          Station{GameState::CookingBacon, "bacon1Btn", "bacon2Btn", "03-bacon-station"},
          Station{GameState::CookingSausage, "sausage1Btn", "sausage2Btn", "04-sausage-station"}}) {
        co_await Wait(0.4);
        // Each Tap lasts at least 0.8 seconds, 0.2 in CloseAds and 0.6 for kStep, so these six
        // take about 4.8 seconds or more.
        for (const char* step :
             {"oilBtn", "onBtn", station.first, station.second, "saltBtn", "pepperBtn"})
            co_await Tap(station.state, step);
        // Tap looks for its button once and does not retry, so a pause like this must be long
        // enough for the following button to be there.
        co_await Wait(4.2);
        co_await Shot(station.shot);
        co_await Tap(station.state, "nextBtn");
    }

    co_await Wait(0.4);
    co_await Tap(GameState::Toster, "onBtn");
    co_await Wait(7.2);
    co_await Shot("05-toaster");
    co_await Tap(GameState::Toster, "nextBtn");

    co_await Wait(0.4);
    co_await Tap(GameState::PlateSelection, "3");
    co_await Shot("06-plate-selection");
    co_await Tap(GameState::PlateSelection, "nextBtn");

    co_await Wait(0.6);
    co_await Tap(GameState::Decoration, "FruitsButton");
    co_await Shot("07-fruits-window");
    co_await Tap(GameState::Decoration, "2");
    // The world origin on the screen, worked out once. The stamps and the first two bites are
    // pixel offsets from it, so the camera must not move in between.
    const engine::Vec2 centre = ScreenPoint({0, 0, 0});
    // Each stamp presses on the plate and drags the copy a little way before letting go.
    auto stamp = [&](engine::Vec2 at) { return Stamp(at + engine::Vec2{-30, -30}, at); };
    // With the centre at (400, 300) this drags from (260, 340) to (290, 370).
    co_await stamp(centre + engine::Vec2{-110, 70});
    co_await stamp(centre + engine::Vec2{120, 40});
    co_await Tap(GameState::Decoration, "FruitsButton");
    co_await Tap(GameState::Decoration, "1");
    co_await stamp(centre + engine::Vec2{0, -150});
    co_await Tap(GameState::Decoration, "deleteBtn");
    co_await Tap(GameState::Decoration, "DrinksButton");
    co_await Tap(GameState::Decoration, "1");
    co_await Tap(GameState::Decoration, "ExtrasButton");
    co_await Tap(GameState::Decoration, "NextArrow");
    co_await Tap(GameState::Decoration, "7");
    // Must directly follow the tap on the extra. Another Tap would start with CloseAds and close
    // the video instead of letting it finish.
    co_await WatchVideo();
    co_await Shot("09-extra-unlocked");
    // A data folder played before has the extra unlocked already: the first tap chose it and
    // closed the window. Otherwise the video unlocked it and this tap chooses it.
    if (engine::Vec2 item; ButtonScreenPoint(GameState::Decoration, "7", item))
        co_await Tap(GameState::Decoration, "7");
    // Still locked (no video was offered): the window stays open; close it and stamp the fruit.
    if (engine::Vec2 close; ButtonScreenPoint(GameState::Decoration, "CloseButton", close))
        co_await Tap(GameState::Decoration, "CloseButton");
    co_await stamp(centre + engine::Vec2{-150, -60});
    co_await Wait(2.6);
    co_await Shot("10-decorated-plate");

    // The finished plate is eaten: two bites, then home.
    co_await Tap(GameState::Decoration, "nextBtn");
    co_await Wait(0.4);
    co_await Bite(centre + engine::Vec2{-70, 40});
    co_await Bite(centre + engine::Vec2{90, -60});
    co_await Wait(0.6);
    co_await Shot("11-eating");
    co_await EatUp();
    co_await Wait(0.5);
    co_await Shot("11b-celebration");
    // The burst over, again pulses over the plate with home beside it.
    co_await Wait(decoration::ToppingsSceneOne_Breakfast::kCelebrationSeconds);
    co_await Shot("11c-again");
    co_await Tap(GameState::Decoration, "homeBtn");
    co_await Wait(0.6);
    co_await CloseAds();
    co_await Shot("12-main-menu");
    // The plate just eaten is the gallery's newest.
    co_await VisitGallery("13-gallery", "14-gallery-plate");
    Finish(!failed);
}

engine::Routine DemoPlay::VisitGallery(std::string shot, std::string largeShot) {
    const bool showNewest = !largeShot.empty();
    co_await Tap(GameState::MainMenu, "GalleryButton");
    // The pictures are read one a frame.
    co_await Wait(showNewest ? 1.0 : 0.4);
    co_await Shot(shot);
    if (showNewest) {
        co_await Tap(GameState::Gallery, "Plate1");
        co_await Wait(0.4);
        co_await Shot(largeShot);
        Back();  // closes the plate shown large
        co_await Wait(kStep);
    }
    // Leaves the gallery itself. When a plate was shown large, the earlier press closed only that,
    // and the wait after it keeps the two presses on separate frames.
    Back();
    co_await Wait(kStep);
}

// Not a routine: it queues the key and returns at once, so the caller has to wait for the effect.
void DemoPlay::Back() {
    if (failed) return;
    engine::Log::Info("scene: demo presses back");
    script->QueueKey(script->NextFrame(), engine::Key::Escape);
}

// Sets exactly one of the two result flags, before the application is asked to quit. With
// `quitWhenDone` off, the game keeps running and the flags are the only signal besides the log.
void DemoPlay::Finish(bool complete) {
    finished = complete;
    stoppedEarly = !complete;
    engine::Log::Info(std::string("scene: demo ") + (complete ? "done" : "stopped early") + ", " +
                      std::to_string(screenshots.size()) + " screenshots in " +
                      screenshotDir.string());
    if (!quitWhenDone) return;
    if (engine::Application* app = engine().services().application) app->Quit();
}

DemoPlay* StartDemoPlay(engine::Scene& scene, engine::InputSourceScripted& script,
                        std::filesystem::path screenshotDir) {
    engine::GameObject* object = scene.CreateObject("DemoPlay");
    auto* demo = object->AddComponent<DemoPlay>();
    // These fields are filled in after AddComponent, so Start must not run before this function
    // returns. Only the address of `script` is kept; the source has to outlive the demo.
    demo->script = &script;
    demo->screenshotDir = std::move(screenshotDir);
    return demo;
}

}  // namespace scene
