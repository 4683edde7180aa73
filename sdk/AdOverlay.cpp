#include "sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "sdk/MediationAgent.h"
#include "sdk/VideoAds.h"
#include "ui/PictureLibrary.h"

namespace sdk {

namespace {
constexpr int kFontPixels = 48;
constexpr size_t kMaxCachedTexts = 64;

engine::Rect ToRect(ScreenRect r) {
    return {r.x, r.y, r.width, r.height};
}
}  // namespace

AdOverlay::AdOverlay(engine::Renderer& renderer, const MediationAgent* mediation,
                     const VideoAds* videoAds)
    : renderer(renderer), mediation(mediation), videoAds(videoAds) {
    drawer = renderer.AddOverlay([this](engine::ScreenPainter& painter) { Draw(painter); });
}

AdOverlay::~AdOverlay() {
    // The registered callback captures this object, so it has to go before the object does.
    renderer.RemoveOverlay(drawer);
}

std::string AdOverlay::BadgeText(const HouseAd& ad) {
    if (ad.Kind() == HouseAdKind::RewardedVideo)
        return ad.CountdownFinished() ? "Reward earned"
                                      : "Reward in " + std::to_string(ad.SecondsShown());
    return ad.CountdownFinished() ? "Ad" : "Ad " + std::to_string(ad.SecondsShown());
}

float AdOverlay::CloseButtonScale(const HouseAd& ad) {
    if (ad.Kind() != HouseAdKind::RewardedVideo || !ad.CountdownFinished()) return 1;
    constexpr double kTwoPi = 6.283185307179586;
    // A cosine wave that starts at 0, so the button leaves full size without a jump: at 0 s the
    // scale is 1, at 0.45 s beat is 1 and the scale 0.8, at 0.9 s the scale is back at 1.
    const double beat = 0.5 - 0.5 * std::cos(kTwoPi * ad.SecondsSinceFinished() / kCloseButtonBeat);
    return static_cast<float>(1 - (1 - kCloseButtonSmallest) * beat);
}

void AdOverlay::Draw(engine::ScreenPainter& painter) {
    if (mediation && mediation->IsBannerVisible()) DrawBanner(painter, mediation->BannerRect());
    if (mediation && mediation->ShowingAd()) DrawHouseAd(painter, *mediation->ShowingAd());
    if (videoAds && videoAds->ShowingAd()) DrawHouseAd(painter, *videoAds->ShowingAd());
}

void AdOverlay::DrawBanner(engine::ScreenPainter& painter, ScreenRect place) {
    engine::Rect r = ToRect(place);
    painter.Fill(r, {0.23f, 0.16f, 0.48f, 1});
    // The border is 6% of the height but at least 2 px: 5.4 px on a 90 px banner, which leaves a
    // badge 90 - 21.6 = 68.4 px high.
    float inset = std::max(2.0f, r.height * 0.06f);
    painter.Fill({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset},
                 {1.0f, 0.9f, 0.66f, 1});
    float badge = r.height - 4 * inset;
    painter.Fill({r.x + 2 * inset, r.y + 2 * inset, badge * 1.4f, badge}, {1.0f, 0.55f, 0.1f, 1});
    DrawText(painter, "AD", r.x + 2 * inset + badge * 0.2f, r.y + r.height * 0.5f, badge * 0.6f,
             engine::Color::White());
    DrawText(painter, "Pancake Party - play now!", r.x + 3 * inset + badge * 1.6f,
             r.y + r.height * 0.5f, r.height * 0.45f, {0.48f, 0.23f, 0.0f, 1});
}

void AdOverlay::DrawHouseAd(engine::ScreenPainter& painter, const HouseAd& ad) {
    float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
    painter.Fill({0, 0, w, h}, engine::Color::Black());
    painter.DrawTexture(ui::PictureLibrary::Default().Get(kHouseAdPicture), {0, 0, w, h});

    // The countdown badge in the top left corner, as high as the close button.
    ScreenRect close = HouseAd::CloseButtonRect(painter.width(), painter.height());
    float margin = close.height * 0.25f;
    std::string badge = BadgeText(ad);
    engine::TexturePtr label = Text(badge);
    float textHeight = close.height * 0.5f;
    // Without a label the width is estimated at 0.6 of the text height per character, so the box
    // still appears: "Ad 5" at 40 px gives 96 px.
    float textWidth = label && label->height() > 0
                          ? label->width() * textHeight / static_cast<float>(label->height())
                          : textHeight * static_cast<float>(badge.size()) * 0.6f;
    painter.Fill({margin, close.y, textWidth + close.height * 0.5f, close.height},
                 {0.1f, 0.1f, 0.1f, 0.75f});
    DrawText(painter, badge, margin + close.height * 0.25f, close.y + close.height * 0.5f,
             textHeight, engine::Color::White());

    const float scale = CloseButtonScale(ad);
    // Shrinks around the centre of the press area: at scale 0.8 an 80 px button is drawn 64 px
    // wide, 8 px in from each side.
    const float side = close.height * scale;
    painter.DrawTexture(
        ui::PictureLibrary::Default().Get(kCloseButtonPicture),
        {close.x + (close.width - side) / 2, close.y + (close.height - side) / 2, side, side});
}

void AdOverlay::DrawText(engine::ScreenPainter& painter, const std::string& text, float x, float y,
                         float height, engine::Color colour) {
    engine::TexturePtr texture = Text(text);
    if (!texture || texture->height() <= 0) return;
    float scale = height / static_cast<float>(texture->height());
    float width = static_cast<float>(texture->width()) * scale;
    painter.DrawTexture(texture, {x, y - height * 0.5f, width, height}, colour);
}

engine::TexturePtr AdOverlay::Text(const std::string& text) {
    if (!fontTried) {
        // Set before loading, so a font that fails to load is not tried again on every frame.
        fontTried = true;
        font = engine::Font::Load(engine::Font::kBoldPath, kFontPixels);
    }
    if (!font) return nullptr;
    auto it = texts.find(text);
    if (it != texts.end()) return it->second;
    // A countdown adds a new string each second, so the cache is emptied at its limit; texts still
    // in use are rendered again when next asked for.
    if (texts.size() >= kMaxCachedTexts) texts.clear();
    engine::TexturePtr rendered = font->Render(text);
    texts.emplace(text, rendered);
    return rendered;
}

}  // namespace sdk
