#include "sdk/AdStandIns.h"

namespace sdk {

namespace {
// The two networks fill independently of each other, each still repeatable from the seed.
StandInConfig OtherSeed(StandInConfig config) {
    config.randomSeed = config.randomSeed * 2654435761u + 1;
    return config;
}
}  // namespace

AdStandIns::AdStandIns(engine::Engine& engine, const StandInConfig& config,
                       engine::Renderer* renderer)
    : mediation(config, &engine),
      videoAds(OtherSeed(config), &engine),
      // The video-ads house ad is drawn on top, so it is asked first.
      input([this](engine::Vec2 p) { return videoAds.HandlePress(p) || mediation.HandlePress(p); },
            [this] { return CoversScreen(); },
            // The same order for the back key: it closes the ad on top.
            [this] {
                if (!videoAds.HandleBack()) mediation.HandleBack();
            }) {
    if (renderer) StartDrawing(*renderer);
}

void AdStandIns::StartDrawing(engine::Renderer& renderer) {
    if (!overlay) overlay = std::make_unique<AdOverlay>(renderer, &mediation, &videoAds);
}

}  // namespace sdk
