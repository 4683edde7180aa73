// Builds the service hub's scene object from its build settings on a screen of the given size: the
// hub, both ad network adapters, and the child canvases the hub's start-up looks for, with their
// look:
//  - "NorqCrossPromoBannerCanvas": nine placements named after the banner positions, each a
//    texture widget in the ad bands (NorqAdBands.h: the middle row in the band the mediation
//    banner leaves free) that opens the promoted game's store page when tapped;
//  - "NorqCrossPromoVideoCanvas": the "CrossPromoVideoHolder" (the video's texture widget at the
//    right end of the band the mediation banner leaves free, with its "Text_Label_Name" label
//    beside it, hidden) and the "CrossPromoVideoPlayer";
//  - "NorqPreLoaderCanvas", "NorqSocialShareCanvas" (with its picture slot), hidden after start;
//  - "NorqParentalGateCanvas": the grown-ups' gate (NorqParentalGate.h), hidden, modal while
//    shown and drawn above every other canvas of the hub;
//  - the consent pop-ups for both orientations (a question, "Yes" and "No" answers and a
//    privacy-policy link; modal while shown), the message pop-up and the social connect screen,
//    all hidden.
// The gate, the consent pop-ups and the message pop-up stand on top of the game while shown
// (ui::UIPopUp): the back key cancels the gate and closes the message, and leaves the consent
// question up until it is answered.
//
// The hub's canvases are drawn by a UI camera of their own, above the game's, on their own
// layer (kLayer) far from the game's UI, so the game's cameras and press routing never see them.
// The hub's creation hook runs when Build returns (the object is activated last), so the consent
// question is asked, or the delayed start begins, at that moment.
#pragma once

#include "engine/render/ScreenSettings.h"
#include "services/HubSettings.h"

namespace engine {
class Scene;
}  // namespace engine

namespace services {

class NorqUtilities;

class NorqHubBuilder {
  public:
    static constexpr int kLayer = 29;
    // Where the hub's UI lives in the world, away from the game's.
    static constexpr float kOffsetX = 100000;

    // The hub object is a root object named "NorqUtilities".
    static NorqUtilities* Build(engine::Scene& scene, const HubSettings& settings,
                                const engine::ScreenSettings& screen = {});
};

}  // namespace services
