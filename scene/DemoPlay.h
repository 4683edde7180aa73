// The demo play: one whole session driven by scripted input, from the main menu to the
// eaten plate and back. It taps the real buttons where they are on the screen (found from the live
// screen objects, never fixed pixel positions): the three frying stations step by step, the
// toaster, a plate, two stamped fruits (three stamps and a delete), a drink and a tap on a
// locked item (watching the rewarded video when one is offered, then stamping the unlocked
// item), finishes the plate, takes two bites out of it and then eats it up for the celebration,
// waits for the again button, goes home, and writes a PNG of each screen into `screenshotDir`
// through the renderer. A screenshot shows what the player sees: it is taken at the end of the
// frame, after the overlays (the ads, the banner) are drawn.
//
// Ads that cover the screen are closed with their close button before each tap.
// Add it to the scene once the game scene is built (StartDemoPlay) and keep the scripted input
// source it is given as the engine's input for the whole run. It answers the consent question if
// the hub asks it, passing the grown-ups' gate first when that is on (a picture of the gate). It
// opens the gallery before the breakfast (empty on a fresh data folder) and after it (the eaten
// plate the newest, shown large once). When it is done it logs the screenshot folder as its last
// line, sets `finished` and asks the application to quit. A button it cannot find, or a plate its
// bites do not eat up, is an error line and ends the demo early (finished stays false,
// `stoppedEarly` is set, the app still quits). It plays a data folder played before as well: an
// extra unlocked by an earlier play is simply chosen. Waits are unscaled seconds, so the demo never
// hangs on a paused game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/GameState.h"

namespace engine {
class GameObject;
class InputSourceScripted;
class Scene;
}  // namespace engine

namespace scene {

class DemoPlay : public engine::Component {
  public:
    engine::InputSourceScripted* script = nullptr;  // the app's input source, outlives the scene
    std::filesystem::path screenshotDir;
    bool quitWhenDone = true;

    bool finished = false;
    bool stoppedEarly = false;
    std::vector<std::filesystem::path> screenshots;

    // The screen point of a button of the screen now shown for `state` (none: not found).
    static bool ButtonScreenPoint(game::GameState state, const std::string& name,
                                  engine::Vec2& out);
    // The screen point of a world point.
    static engine::Vec2 ScreenPoint(engine::Vec3 world);
    // The screen point of a world point of the service hub's own UI (its gate and pop-ups).
    static bool HubScreenPoint(engine::Vec3 world, engine::Vec2& out);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Play();
    engine::Routine AnswerConsent();
    // With the grown-ups' gate before the consent question: a picture of it, then the numbers
    // it asks for (read from the gate) tapped in order, as a grown-up would.
    engine::Routine PassParentalGate();
    // Bites spread over the food until the plate is eaten and celebrated (a bounded number).
    engine::Routine EatUp();
    engine::Routine Tap(game::GameState state, std::string name);
    engine::Routine Stamp(engine::Vec2 from, engine::Vec2 to);
    // A press on the eating canvas (screen pixels).
    engine::Routine Bite(engine::Vec2 at);
    engine::Routine Shot(std::string name);
    engine::Routine Wait(double seconds);
    // Closes an ad that covers the screen, as a player would (its close button).
    engine::Routine CloseAds();
    // After a tap on a locked item: watches the rewarded video to its end, when one shows.
    engine::Routine WatchVideo();
    // Main menu -> gallery (`shot`) -> unless `largeShot` is empty, the newest plate large
    // (`largeShot`) -> back to the main menu.
    engine::Routine VisitGallery(std::string shot, std::string largeShot);
    // The phone's back key, next frame.
    void Back();
    void Finish(bool complete);

    // Writes the asked-for screenshot; run by the engine at the end of each frame.
    void TakePendingShot();

    bool failed = false;
    std::optional<std::string> pendingShot;
    int shotHook = -1;
};

// Adds the demo on its own object and returns it.
DemoPlay* StartDemoPlay(engine::Scene& scene, engine::InputSourceScripted& script,
                        std::filesystem::path screenshotDir);

}  // namespace scene
