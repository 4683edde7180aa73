// The finish flow of the decoration screen: the next button hides itemToTurnoff and starts the
// capture, which waits for the end of the frame (the frame is drawn without those objects and
// before the native-view overlays), reads the panel area from the screen's bottom-left corner
// into `tex`, scales the paint canvas to the area's shape at a height of 1024 units and enables
// it. StartEating, 0.1 s of game time after the tap (so always after the capture), hands a copy
// of the picture to the canvas and turns the screen into the eating screen. The capture's frame
// draws the screen twice already, so the capture routine goes on a piece at the end of each frame
// after it (CaptureScreenshot), each about a screen's worth of bytes: the plate alone read back
// and the copy made, then the canvas for that copy built and uploaded (its texture, its clearing
// image and pixels, its upload), then the food told from the plate.
//
// The ending: in the same end of frame the camera draws the screen once more, offscreen and
// without the food (eatenFood); at the end of the next frame that drawing is read back, and once
// the canvas is ready the pixels where the two pictures differ, outside the ad bands, are the
// food (foodPixels).
// StartEating puts the chosen plate, empty, under the canvas where the capture had it, so a bite
// shows the plate and not the table, and shows the hand over it. Each bite after that checks the
// share of the food's pixels the canvas has cleared: a bite that cleared none of it, beside the
// drink and the buttons, ate nothing (the mat, the empty rim, a spot already eaten) and answers
// with the not-now sound. At kEatenShare the fanfare plays and the burst shows; kCelebrationSeconds
// later the burst goes, again shows pulsing over the plate and home slides beside it (rate stays
// still). As eating starts the capture goes to the screen's PlateKeeper (when it has one), which
// keeps it in the gallery over the next frames. Again pops to the main menu and pushes the egg
// station: a new breakfast, every screen a fresh copy.
//
// Failures: a panel with no area, or a screen without a renderer, stops the capture with a log
// line (the canvas stays off); StartEating without a picture logs and leaves the screen as it is.
// Without a camera or an offscreen target the food cannot be told from the plate: the plate
// then never counts as eaten (one log line) and the screen stays as it is otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "decoration/PlateKeeper.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "game/NotNowAnswer.h"
#include "game/ScreenActions.h"
#include "paint/ClearedShare.h"
#include "services/HubSettings.h"
#include "services/Norq.h"
#include "services/NorqAdBands.h"
#include "ui/TweenPosition.h"
#include "ui/UIButton.h"
#include "ui/UIEventSystem.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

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
        engine::Log::Error(
            "decoration: the screen has no UI panel, so there is no area to capture");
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
        engine::Log::Error("decoration: the screen's panel has no area (" + PanelNumber(width) +
                           " x " + PanelNumber(height) + "); nothing is captured");
        co_return;
    }
    texCopy = nullptr;
    tex = engine::Texture::Create(pixelsWide, pixelsHigh, engine::TextureFormat::ARGB32);
    tex->name = "breakfast picture";
    if (!tex->ReadPixels(engine::RectInt{0, 0, pixelsWide, pixelsHigh}, 0, 0))
        engine::Log::Warning("decoration: the breakfast picture could not be read from the screen");
    tex->Apply();
    const bool plateDrawn = DrawPlateWithoutFood();

    if (paint::EatingPaint* canvas = mpaint.Get()) {
        canvas->transform().localScale = {kCanvasHeight / (height / width), kCanvasHeight, 1};
        canvas->SetEnabled(true);
    }
    // The capture's frame draws the screen twice already; what follows is cut into steps of
    // about a screen's worth of bytes each, one at the end of each frame after it.
    const engine::TexturePtr picture = tex;
    // The plate alone read back (its drawing lasts until the end of the next frame), and the
    // manager's copy of the picture (its pixels shared until one of the two is written).
    co_await engine::WaitForEndOfFrame();
    engine::TexturePtr plateAlone = plateDrawn ? ReadPlateAlone() : nullptr;
    if (tex == picture && !tex->IsDestroyed() && !isEatingStarted) texCopy = tex->Duplicate();
    // The eating canvas for that copy: its texture, its clearing image and pixels, its upload,
    // so that the first eating frame does none of it.
    for (bool done = false; !done;) {
        co_await engine::WaitForEndOfFrame();
        paint::EatingPaint* canvas = mpaint.Get();
        done = !canvas || !texCopy || isEatingStarted || canvas->PrepareCanvasStep(texCopy);
    }
    // Last the food, told from the plate alone: only the bites read it. Eating may have started
    // by then; until the food is known every bite counts as eating, as it does without it.
    co_await engine::WaitForEndOfFrame();
    if (plateAlone && tex == picture)
        foodPixels = FoodAgainstPlate(*plateAlone, pixelsWide, pixelsHigh);
}

bool ToppingsSceneOne_Breakfast::DrawPlateWithoutFood() {
    engine::Renderer* renderer = engine().services().renderer;
    engine::Camera* camera = mainCamera.Get();
    if (!renderer || !camera || !tex) {
        engine::Log::Warning(
            "decoration: the plate cannot be drawn without its food; it never counts as eaten");
        return false;
    }
    std::vector<engine::GameObject*> hidden;
    for (const ObjectRef& food : eatenFood)
        if (food && food->activeSelf()) {
            food->SetActive(false);
            hidden.push_back(food.Get());
        }
    // Drawn at the screen's size, as the capture's frame was.
    const bool drawn =
        renderer->DrawCameraOffscreen(*camera, renderer->width(), renderer->height());
    for (engine::GameObject* food : hidden) food->SetActive(true);
    if (!drawn)
        engine::Log::Warning(
            "decoration: the plate without its food could not be drawn; it never counts as eaten");
    return drawn;
}

engine::TexturePtr ToppingsSceneOne_Breakfast::ReadPlateAlone() {
    engine::Renderer* renderer = engine().services().renderer;
    if (!renderer || !tex) return nullptr;
    engine::TexturePtr whole =
        engine::Texture::Create(renderer->width(), renderer->height(), tex->format());
    if (!renderer->ReadDrawnCamera(*whole)) {
        engine::Log::Warning(
            "decoration: the plate without its food could not be read; it never counts as eaten");
        whole->Destroy();
        return nullptr;
    }
    return whole;
}

std::vector<uint8_t> ToppingsSceneOne_Breakfast::FoodAgainstPlate(engine::Texture& whole, int width,
                                                                  int height) {
    engine::Renderer* renderer = engine().services().renderer;
    if (!renderer || !tex || tex->IsDestroyed()) {
        whole.Destroy();
        return {};
    }
    const std::span<const uint8_t> from = std::as_const(whole).GetRawTextureData();
    // The ad bands along the top and bottom edges are never food: a promotion drawn there by its
    // own camera is in the capture but not in the drawing without the food, and would otherwise
    // count as food no bite can clear.
    const int screenHeight = renderer->height();
    const int band = static_cast<int>(
        std::ceil(static_cast<float>(screenHeight) * services::NorqAdBands::kHeight /
                  services::NorqAdBands::kScreenHeight));
    if (whole.width() == width && whole.height() == height) {
        // The capture is the whole screen: no cut-out copy.
        std::vector<uint8_t> mask =
            paint::ContentMask(std::as_const(*tex).GetRawTextureData(), from);
        paint::LeaveOutRows(mask, width, band, screenHeight - band);
        whole.Destroy();
        return mask;
    }
    // Cut to the captured corner.
    std::vector<uint8_t> behind(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const int rows = std::min(height, whole.height());
    const size_t rowBytes = static_cast<size_t>(std::min(width, whole.width())) * 4;
    for (int row = 0; row < rows; ++row)
        std::memcpy(behind.data() + static_cast<size_t>(row) * width * 4,
                    from.data() + static_cast<size_t>(row) * whole.width() * 4, rowBytes);
    whole.Destroy();
    std::vector<uint8_t> mask = paint::ContentMask(std::as_const(*tex).GetRawTextureData(), behind);
    paint::LeaveOutRows(mask, width, band, screenHeight - band);
    return mask;
}

void ToppingsSceneOne_Breakfast::ShowEatenPlate() {
    ObjectRef chosen;
    for (const ObjectRef& plate : plates)
        if (plate && plate->activeInHierarchy()) chosen = plate;
    if (!chosen || !eatenPlate) return;
    const auto* from = chosen->GetComponent<ui::UISprite>();
    auto* to = eatenPlate->GetComponent<ui::UISprite>();
    if (!from || !to) return;
    to->spriteName = from->spriteName;
    to->width = from->width;
    to->height = from->height;
    const engine::Vec3 place = chosen->transform().position();
    eatenPlate->transform().SetPosition(place);
    game::Show(eatenPlate);
    for (const ObjectRef& over : {biteHint, celebration, againBtn})
        if (over) over->transform().SetPosition(place);
}

void ToppingsSceneOne_Breakfast::StartEating() {
    if (!tex || tex->IsDestroyed()) {
        engine::Log::Warning(
            "decoration: eating starts without a picture of the plate; the screen stays as it is");
        return;
    }
    engine::TexturePtr picture = texCopy ? std::exchange(texCopy, nullptr) : tex->Duplicate();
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
    // The gallery keeps the capture, shrunk and written a piece a frame while the child eats.
    if (PlateKeeper* keeper = gameObject()->GetComponent<PlateKeeper>()) keeper->Keep(tex);
    game::Show(finalBtn);
    ShowEatenPlate();
    game::Show(biteHint);
    isEatingStarted = true;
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

void ToppingsSceneOne_Breakfast::BiteTaken() {
    const paint::EatingPaint* canvas = mpaint.Get();
    // Without the food's mask every bite counts as eating, as nothing can be told apart.
    if (isEatingStarted && canvas && !foodPixels.empty()) {
        const float share = paint::ClearedShare(canvas->pixels, foodPixels);
        const bool ateFood = share > eatenShare;
        eatenShare = share;
        engine::Input* input = engine().services().input;
        const engine::Vec2 at = input ? input->MousePosition() : engine::Vec2{};
        if (!ateFood && !PressOnDrink(at)) {
            // The button under the finger answers for itself.
            if (!PressOnButton(at)) game::AnswerNotNow(nullptr);
            return;
        }
    }
    if (game::SoundManager* sound = game::Sounds()) sound->PlayEatingSound();
    if (!isEatingStarted || isPlateEaten) return;
    game::Hide(biteHint);
    if (!canvas || paint::ClearedShare(canvas->pixels, foodPixels) < kEatenShare) return;
    isPlateEaten = true;
    Celebrate();
}

bool ToppingsSceneOne_Breakfast::PressOnDrink(engine::Vec2 screen) const {
    // The drink is hidden with the live breakfast once eating starts; its place is in the picture.
    if (!drinkTxt || !drinkTxt->activeSelf() || !mainCamera) return false;
    const auto* widget = drinkTxt->GetComponent<ui::UIWidget>();
    if (!widget) return false;
    const engine::Vec3 local = drinkTxt->transform().InverseTransformPoint(
        mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0}));
    return std::abs(local.x) <= widget->width / 2.0f && std::abs(local.y) <= widget->height / 2.0f;
}

bool ToppingsSceneOne_Breakfast::PressOnButton(engine::Vec2 screen) const {
    for (const ui::UIEventSystem* router :
         gameObject()->scene().FindObjectsOfType<ui::UIEventSystem>())
        if (const engine::GameObject* hit = router->HitTest(screen))
            if (hit->GetComponent<ui::UIButton>()) return true;
    return false;
}

void ToppingsSceneOne_Breakfast::Celebrate() {
    if (game::SoundManager* sound = game::Sounds()) sound->PlayCelebrationSound();
    game::Show(celebration);
    Invoke(&ToppingsSceneOne_Breakfast::InviteAgain, kCelebrationSeconds);
}

void ToppingsSceneOne_Breakfast::InviteAgain() {
    game::Hide(celebration);
    game::Show(againBtn);
    game::Arm(againBtn);
    if (homeBtn)
        if (auto* slide = homeBtn->GetComponent<ui::TweenPosition>()) slide->PlayForward();
}

void ToppingsSceneOne_Breakfast::AgainBtnClicked() {
    game::PlayClick();
    auto* navigation = game::GameNavigationController::Instance();
    if (!navigation) return;
    navigation->PopMenuToState(game::GameState::MainMenu);
    navigation->PushPanel(game::GameState::CookingEgg);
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
