#include "scene/EatingCanvas.h"

#include <cmath>
#include <string>

#include "behaviours/OwnMaterial.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/SoundManager.h"
#include "paint/EatingPaint.h"
#include "scene/SceneKit.h"
#include "ui/PictureLibrary.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UITools.h"

namespace scene {

namespace {
using decoration::ToppingsSceneOne_Breakfast;
constexpr float kCanvasHeight = 1024.0f;  // the finish flow's canvas height in units
constexpr float kFinalButton = 150;
constexpr float kAgainButton = 240;
// Home while eating, at the screen's right edge, and beside again once the plate is eaten (off
// the plate's rim and above the drink).
constexpr engine::Vec3 kHomeWhileEating{540, 100, 0};
constexpr engine::Vec3 kHomeBesideAgain{300, 10, 0};

// The plate under the canvas, in the screen's own panel (below the canvas); the finish flow
// gives it the chosen plate's picture, size and place. The food it leaves out of the plate
// alone is the cooked food and the stamped items.
void AddEatenPlate(engine::GameObject* screenObject, ToppingsSceneOne_Breakfast* screen) {
    engine::GameObject* plate = AddSprite(screenObject, "eatenPlate", "", {0, 0, 0}, 1);
    plate->SetActive(false);
    screen->eatenPlate = plate;
    // Emptied first so that a second call does not list the same food twice. Only objects named
    // "Food" directly under a "breakfast" child of the screen are collected; deeper ones are not.
    screen->eatenFood.clear();
    for (engine::Transform* child : screenObject->transform().children())
        if (child->gameObject().name == "breakfast")
            for (engine::Transform* part : child->children())
                if (part->gameObject().name == "Food")
                    screen->eatenFood.emplace_back(&part->gameObject());
    if (screen->shape) screen->eatenFood.push_back(screen->shape);
}

// The hand that pulses over the plate until the first bite (placed on the plate by the flow).
void AddBiteHint(engine::GameObject* finalButtons, ToppingsSceneOne_Breakfast* screen) {
    // The flow places the group, while the hand keeps its own offset inside it, so moving the hint
    // does not disturb the pulse on the hand.
    engine::GameObject* hint = AddGroup(finalButtons, "biteHint");
    engine::GameObject* hand = AddSprite(hint, "Hand", "pointer_hand", {30, -30, 0}, 1);
    AddPulse(hand, true, 1.15f);
    hint->SetActive(false);
    screen->biteHint = hint;
}

// The burst over the eaten plate, about three seconds (the celebration's length): stars and
// confetti fly out from its middle turning, twinkles pop up in a ring one after another, and all
// of it fades out at the end.
void AddCelebration(engine::GameObject* finalButtons, ToppingsSceneOne_Breakfast* screen) {
    static constexpr const char* kPieces[] = {"eating/star", "eating/confetti_blue",
                                              "eating/star_pink", "eating/confetti_green"};
    constexpr int kCount = 16;
    constexpr int kTwinkles = 10;
    constexpr float kPi = 3.14159265f;
    const float fadeAt = static_cast<float>(ToppingsSceneOne_Breakfast::kCelebrationSeconds) - 0.7f;
    auto fadeOut = [fadeAt](engine::GameObject* piece) {
        auto* fade = piece->AddComponent<ui::TweenAlpha>();
        fade->from = 1;
        fade->to = 0;
        fade->delay = fadeAt;
        fade->duration = 0.6f;
    };
    engine::GameObject* burst = AddGroup(finalButtons, "celebration");
    for (int index = 0; index < kCount; ++index) {
        const float angle = 2 * kPi * static_cast<float>(index) / kCount;
        const float reach = index % 2 ? 230.0f : 320.0f;
        engine::GameObject* piece = AddSprite(burst, "piece" + std::to_string(index),
                                              kPieces[index % 4], {0, 0, 0}, 2 + index % 2);
        auto* fly = piece->AddComponent<ui::TweenPosition>();
        fly->from = {0, 0, 0};
        fly->to = {std::cos(angle) * reach, std::sin(angle) * reach, 0};
        fly->duration = 0.9f;
        fly->method = ui::Ease::EaseOut;
        auto* grow = piece->AddComponent<ui::TweenScale>();
        grow->from = {0.3f, 0.3f, 1};
        grow->to = {1.2f, 1.2f, 1};
        grow->duration = 0.5f;
        grow->method = ui::Ease::BackOut;
        auto* spin = piece->AddComponent<ui::TweenRotation>();
        spin->from = {0, 0, 0};
        spin->to = {0, 0, index % 2 ? -720.0f : 720.0f};
        spin->duration = fadeAt + 0.6f;
        fadeOut(piece);
    }
    for (int index = 0; index < kTwinkles; ++index) {
        const float angle = 2 * kPi * (static_cast<float>(index) + 0.5f) / kTwinkles;
        const float reach = index % 2 ? 120.0f : 175.0f;
        engine::GameObject* twinkle =
            AddSprite(burst, "twinkle" + std::to_string(index), "sparkle",
                      {std::cos(angle) * reach, std::sin(angle) * reach, 0}, 4, {80, 80});
        twinkle->transform().localScale = {0, 0, 1};  // until its pop starts
        auto* pop = twinkle->AddComponent<ui::TweenScale>();
        pop->from = {0.2f, 0.2f, 1};
        pop->to = {1.1f, 1.1f, 1};
        pop->delay = 0.8f + 0.12f * static_cast<float>(index);
        pop->duration = 0.3f;
        pop->method = ui::Ease::BackOut;
        auto* turn = twinkle->AddComponent<ui::TweenRotation>();
        turn->from = {0, 0, 0};
        turn->to = {0, 0, 180};
        turn->duration = fadeAt + 0.6f;
        fadeOut(twinkle);
    }
    burst->SetActive(false);
    screen->celebration = burst;
}

}  // namespace

// Builds the quad in fractions of the canvas scale. It is sized from the whole pixels that
// CapturePixels reports, not from the raw panel size, so that the captured picture is not
// stretched. A scale of scaleX by kCanvasHeight turns it back into the captured area in units.
engine::MeshPtr BuildEatingCanvasQuad(engine::Vec2 panelSize, float unitsPerPixel) {
    engine::MeshPtr mesh = engine::Mesh::Create();
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    // The caller then gets an empty mesh, and the divisions below are never reached.
    if (!(panelSize.x > 0) || !(panelSize.y > 0)) return mesh;
    const float areaWide =
        static_cast<float>(ToppingsSceneOne_Breakfast::CapturePixels(panelSize.x, unitsPerPixel)) *
        unitsPerPixel;
    const float areaHigh =
        static_cast<float>(ToppingsSceneOne_Breakfast::CapturePixels(panelSize.y, unitsPerPixel)) *
        unitsPerPixel;
    // For a 1280 x 720 panel this is 1024 / 0.5625, about 1820. If the capture covers the whole
    // panel, w is 1280 / 1820 and h is 720 / 1024, both about 0.703.
    const float scaleX = kCanvasHeight / (panelSize.y / panelSize.x);
    const float w = areaWide / scaleX;
    const float h = areaHigh / kCanvasHeight;
    // The origin is the bottom left corner, not the middle, so the object has to be placed at the
    // panel's bottom left. The texture coordinates follow the same corner order.
    mesh->vertices = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    return mesh;
}

void AddEatingCanvas(engine::GameObject* screenObject, ToppingsSceneOne_Breakfast* screen) {
    AddEatenPlate(screenObject, screen);
    const ui::UIRoot* root = ui::UIRoot::Find(*screenObject);
    const engine::Vec2 panelSize = root ? root->VirtualSize() : engine::Vec2{1280, 720};
    const float unitsPerPixel = root ? root->PixelSizeAdjustment() : 1.0f;

    engine::GameObject* canvasObject =
        AddGroup(screenObject, "EatingCanvas", {-panelSize.x / 2, -panelSize.y / 2, 0});
    canvasObject->layer = kEatingCanvasLayer;
    // No size until the capture gives it the captured area's: nothing to draw or to press before.
    canvasObject->transform().localScale = {0, 0, 1};
    canvasObject->AddComponent<engine::MeshFilter>()->mesh =
        BuildEatingCanvasQuad(panelSize, unitsPerPixel);
    auto* renderer = canvasObject->AddComponent<engine::MeshRenderer>();
    renderer->material = engine::Material::Create("EatingCanvas", "Unlit/Transparent");
    renderer->sortingOrder = kEatingCanvasOrder;
    canvasObject->AddComponent<engine::MeshCollider>();
    canvasObject->AddComponent<behaviours::OwnMaterial>();  // before the canvas reads it

    auto* paint = canvasObject->AddComponent<paint::EatingPaint>();
    // The handle follows the screen into each copy of the template.
    paint->onBite = [owner = engine::Ref<ToppingsSceneOne_Breakfast>(screen)] {
        if (owner) owner->BiteTaken();
    };
    paint->createCanvasMesh = false;
    paint->connectBrushStokes = false;
    paint->paintLayerMask = engine::Physics::LayerBit(kEatingCanvasLayer);
    paint->enableMouse = true;
    paint->enableTouch = false;
    paint->drawMode = paint::DrawMode1::CustomBrush;
    paint->useCustomBrushAlpha = false;
    paint->useAdditiveColors = false;
    paint->clearColor = {255, 255, 255, 0};
    ui::PictureLibrary& pictures = ui::PictureLibrary::Default();
    paint->customBrushes = {pictures.Get("eating/bite_small"), pictures.Get("eating/bite")};
    // The bigger bite on screens of 1000 pixels or more, so a bite looks the same size.
    paint->selectedBrush = engine::Screen::height() >= 1000 ? 1 : 0;
    paint->SetEnabled(false);
    screen->mpaint = paint;

    engine::GameObject* finalButtons = AddGroup(screenObject, "finalBtn");
    finalButtons->AddComponent<ui::UIPanel>()->depth = 7;
    engine::GameObject* home = AddButton(finalButtons, "homeBtn", "button_home", kHomeWhileEating,
                                         1, {kFinalButton, kFinalButton});
    auto* slide = home->AddComponent<ui::TweenPosition>();
    slide->from = kHomeWhileEating;
    slide->to = kHomeBesideAgain;
    slide->duration = 0.4f;
    slide->method = ui::Ease::EaseInOut;
    slide->SetEnabled(false);
    OnClick(home, screen, &ToppingsSceneOne_Breakfast::HomeBtnClicked);
    screen->homeBtn = home;
    // A link out: shown, never inviting.
    engine::GameObject* rate = AddButton(finalButtons, "rateBtn", "button_rate", {540, -80, 0}, 1,
                                         {kFinalButton, kFinalButton});
    OnClick(rate, screen, &ToppingsSceneOne_Breakfast::RateUsBtnClicked);
    AddBiteHint(finalButtons, screen);
    AddCelebration(finalButtons, screen);
    // The new breakfast: a large round arrow over the eaten plate (placed there by the flow), shown
    // pulsing when the burst is over; it fades in.
    engine::GameObject* again = AddButton(finalButtons, "againBtn", "button_again", {0, 0, 0}, 4,
                                          {kAgainButton, kAgainButton});
    AddPulse(again, false, 1.1f);
    auto* fadeIn = again->AddComponent<ui::TweenAlpha>();
    fadeIn->from = 0;
    fadeIn->to = 1;
    fadeIn->duration = 0.3f;
    again->GetComponent<ui::UISprite>()->alpha = 0;
    OnClick(again, screen, &ToppingsSceneOne_Breakfast::AgainBtnClicked);
    DisableTouch(again);  // armed when it shows
    again->SetActive(false);
    screen->againBtn = again;
    finalButtons->SetActive(false);
    screen->finalBtn = finalButtons;
}

}  // namespace scene
