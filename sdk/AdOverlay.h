// Draws what the ad SDK stand-ins show over the game: the mediation banner at its place and, over
// everything, the full-screen house ad of either stand-in with its countdown badge and its close
// button. It draws in the renderer's overlay pass (after the frame's end-of-frame routines), so
// screen captures never contain it.
//
// Pictures: "ads/house_ad" (the ad, stretched over the screen) and "ads/house_ad_close" from the
// picture library; text in DejaVu Sans Bold. A missing picture shows the library's placeholder
// (logged once by it); a missing font leaves the texts out. Geometry comes from the stand-ins
// (HouseAd::CloseButtonRect, MediationAgent::BannerRect), so what is drawn is where presses are
// taken (the close button of a rewarded video whose reward is earned pulses inside its area).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/Texture.h"
#include "sdk/HouseAd.h"

namespace engine {
class Renderer;
}

namespace sdk {

class MediationAgent;
class VideoAds;

class AdOverlay {
  public:
    // The house ad's pictures, which a loading step may read and upload before the first ad.
    static constexpr const char* kHouseAdPicture = "ads/house_ad";
    static constexpr const char* kCloseButtonPicture = "ads/house_ad_close";

    // Either stand-in may be absent. Registers its drawer with the renderer until destroyed; the
    // renderer and the stand-ins must outlive it.
    AdOverlay(engine::Renderer& renderer, const MediationAgent* mediation,
              const VideoAds* videoAds);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Draw(engine::ScreenPainter& painter);

    // The countdown badge's text for an ad in this state ("Ad 5", "Reward in 3", "Reward earned").
    static std::string BadgeText(const HouseAd& ad);
    // The close button's drawn size, a share of its press area: 1, except once a rewarded video's
    // reward is earned, when it pulses between kCloseButtonSmallest and 1 (a beat of
    // kCloseButtonBeat seconds) to show the way out. The press area stays the same.
    static constexpr float kCloseButtonSmallest = 0.8f;
    static constexpr double kCloseButtonBeat = 0.9;
    static float CloseButtonScale(const HouseAd& ad);

  private:
    void DrawBanner(engine::ScreenPainter& painter, ScreenRect place);
    void DrawHouseAd(engine::ScreenPainter& painter, const HouseAd& ad);
    // The text drawn in white with its left edge at x, centred on y, at most `height` tall.
    void DrawText(engine::ScreenPainter& painter, const std::string& text, float x, float y,
                  float height, engine::Color colour);
    engine::TexturePtr Text(const std::string& text);

    engine::Renderer& renderer;
    const MediationAgent* mediation;
    const VideoAds* videoAds;
    int drawer = 0;
    std::shared_ptr<engine::Font> font;
    bool fontTried = false;
    std::map<std::string, engine::TexturePtr> texts;
};

}  // namespace sdk
