// The finish flow of the decoration screen: the next button hides itemToTurnoff and starts the
// capture, which waits for the end of the frame (the frame is drawn without those objects and
// before the native-view overlays), reads the panel area from the screen's bottom-left corner
// into `tex`, scales the paint canvas to the area's shape at a height of 1024 units and enables
// it. StartEating, 0.1 s of game time after the tap (so always after the capture), hands a copy
// of the picture to the canvas and turns the screen into the eating screen.
//
// Failures: a panel with no area, or a screen without a renderer, stops the capture with a log
// line (the canvas stays off); StartEating without a picture logs and leaves the screen as it is.
#include <cmath>
#include <cstdio>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"
#include "game/ScreenActions.h"
#include "services/HubSettings.h"
#include "services/Norq.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace decoration {

namespace {
constexpr float kCanvasHeight = 1024.0f;
constexpr double kEatingDelay = 0.1;
}  // namespace

std::string ToppingsSceneOne_Breakfast::PanelNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

int ToppingsSceneOne_Breakfast::CapturePixels(float units, float unitsPerPixel) {
    if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) unitsPerPixel = 1;
    const double pixels = static_cast<double>(units) / static_cast<double>(unitsPerPixel);
    if (!(pixels > 0)) return 0;
    // A thousandth of a pixel of slack, so that 1280 units at 2/3 unit per pixel read 1920
    // pixels and not 1921 for the float error of the ratio.
    const double rounded = std::ceil(pixels - 1e-3);
    return rounded > engine::Texture::kMaxSide ? engine::Texture::kMaxSide
                                               : static_cast<int>(rounded);
}

std::string ToppingsSceneOne_Breakfast::RateLink() {
    return "market://details?id=" + services::HubSettings::Current().packageName;
}

void ToppingsSceneOne_Breakfast::BeginFinish() {
    for (const ObjectRef& object : itemToTurnoff) game::Hide(object);
    StartRoutine(CaptureScreenshot());
    Invoke(&ToppingsSceneOne_Breakfast::StartEating, kEatingDelay);
}

engine::Routine ToppingsSceneOne_Breakfast::CaptureScreenshot() {
    co_await engine::WaitForEndOfFrame();
    ui::UIPanel* panel = gameObject()->GetComponent<ui::UIPanel>();
    if (!panel) {
        engine::Log::Error("The decoration screen has no UI panel: there is no area to capture");
        co_return;
    }
    const float width = panel->width();
    const float height = panel->height();
    services::Norq::Log("PanelWidth" + PanelNumber(width));
    services::Norq::Log("PanelHeight" + PanelNumber(height));

    const ui::UIRoot* root = ui::UIRoot::Find(*gameObject());
    const float unitsPerPixel = root ? root->PixelSizeAdjustment() : 1.0f;
    const int pixelsWide = CapturePixels(width, unitsPerPixel);
    const int pixelsHigh = CapturePixels(height, unitsPerPixel);
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        engine::Log::Error("The decoration screen's panel has no area (" + PanelNumber(width) +
                           " x " + PanelNumber(height) + "); nothing is captured");
        co_return;
    }
    tex = engine::Texture::Create(pixelsWide, pixelsHigh, engine::TextureFormat::ARGB32);
    tex->name = "breakfast picture";
    if (!tex->ReadPixels(engine::RectInt{0, 0, pixelsWide, pixelsHigh}, 0, 0))
        engine::Log::Warning("The breakfast picture could not be read from the screen");
    tex->Apply();

    if (paint::EatingPaint* canvas = mpaint.Get()) {
        canvas->transform().localScale = {kCanvasHeight / (height / width), kCanvasHeight, 1};
        canvas->SetEnabled(true);
    }
}

void ToppingsSceneOne_Breakfast::StartEating() {
    if (!tex || tex->IsDestroyed()) {
        engine::Log::Warning(
            "Eating starts without a picture of the plate; the screen stays as it is");
        return;
    }
    engine::TexturePtr picture = tex->Duplicate();
    if (game::GameManager* manager = game::GameManager::Instance()) {
        if (manager->breakfastImage) manager->breakfastImage->Destroy();
        manager->breakfastImage = picture;
    }
    if (paint::EatingPaint* canvas = mpaint.Get()) {
        engine::MeshRenderer* renderer = canvas->gameObject()->GetComponent<engine::MeshRenderer>();
        if (renderer && renderer->material) renderer->material->SetMainTexture(picture);
        canvas->InitializeEverything();
        canvas->ReadCurrentCustomBrush();
    }
    game::Show(finalBtn);
    for (engine::Transform* child : transform().children())
        if (child->gameObject().name == "breakfast") {
            child->gameObject().SetActive(false);
            break;
        }
    game::ShowCrossPromo();
    ShowAd();
}

void ToppingsSceneOne_Breakfast::ShowAd() {
    game::ShowRateControlledInterstitial();
}

void ToppingsSceneOne_Breakfast::HomeBtnClicked() {
    game::PlayClick();
    if (auto* navigation = game::GameNavigationController::Instance())
        navigation->PopMenuToState(game::GameState::MainMenu);
}

void ToppingsSceneOne_Breakfast::RateUsBtnClicked() {
    game::PlayClick();
    game::OpenLink(RateLink());
}

}  // namespace decoration
