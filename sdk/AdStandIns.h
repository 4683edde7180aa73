// The two ad SDK stand-ins as the platform runs them: the mediation agent and the video-ads
// stand-in stepped by the engine, drawn by an overlay on the renderer, and given the presses that
// land on their views through an input filter. The platform creates one after its renderer,
// tuned from the build settings, and reads its input through FilteredInput; the adapters reach
// the stand-ins through MediationAgent::Current() and VideoAds::Current().
//
// Without a renderer nothing is drawn, but ads still run and still take their presses; one made
// later (the browser opens its canvas after the scene has begun) is handed over by StartDrawing.
// It must be destroyed before the renderer and the engine it was given.
#pragma once

#include <memory>

#include "sdk/AdOverlay.h"
#include "sdk/MediationAgent.h"
#include "sdk/NativeViewInput.h"
#include "sdk/StandInConfig.h"
#include "sdk/VideoAds.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace sdk {

class AdStandIns {
  public:
    AdStandIns(engine::Engine& engine, const StandInConfig& config, engine::Renderer* renderer);
    AdStandIns(const AdStandIns&) = delete;
    AdStandIns& operator=(const AdStandIns&) = delete;

    // Draws on `renderer` from now on, when made without one; once.
    void StartDrawing(engine::Renderer& renderer);

    MediationAgent mediation;
    VideoAds videoAds;

    // The input the game should read: `source` without what the ads' views take.
    engine::InputSource& FilteredInput(engine::InputSource& source) {
        input.SetSource(&source);
        return input;
    }
    bool CoversScreen() const { return mediation.ShowingAd() || videoAds.ShowingAd(); }

  private:
    NativeViewInput input;
    std::unique_ptr<AdOverlay> overlay;  // last: goes first
};

}  // namespace sdk
