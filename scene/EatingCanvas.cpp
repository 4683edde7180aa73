#include "scene/EatingCanvas.h"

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
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UITools.h"

namespace scene {

namespace {
using decoration::ToppingsSceneOne_Breakfast;
constexpr float kCanvasHeight = 1024.0f;  // the finish flow's canvas height in units
constexpr float kFinalButton = 150;
}  // namespace

engine::MeshPtr BuildEatingCanvasQuad(engine::Vec2 panelSize, float unitsPerPixel) {
    engine::MeshPtr mesh = engine::Mesh::Create();
    if (!(panelSize.x > 0) || !(panelSize.y > 0)) return mesh;
    const float areaWide =
        static_cast<float>(ToppingsSceneOne_Breakfast::CapturePixels(panelSize.x, unitsPerPixel)) *
        unitsPerPixel;
    const float areaHigh =
        static_cast<float>(ToppingsSceneOne_Breakfast::CapturePixels(panelSize.y, unitsPerPixel)) *
        unitsPerPixel;
    const float scaleX = kCanvasHeight / (panelSize.y / panelSize.x);
    const float w = areaWide / scaleX;
    const float h = areaHigh / kCanvasHeight;
    mesh->vertices = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    return mesh;
}

void AddEatingCanvas(engine::GameObject* screenObject, ToppingsSceneOne_Breakfast* screen) {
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
    paint->onBite = [] {
        if (game::SoundManager* sound = game::SoundManager::Instance()) sound->PlayEatingSound();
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
    engine::GameObject* home = AddButton(finalButtons, "homeBtn", "button_home", {540, 100, 0}, 1,
                                         {kFinalButton, kFinalButton});
    AddPulse(home, true);
    OnClick(home, screen, &ToppingsSceneOne_Breakfast::HomeBtnClicked);
    engine::GameObject* rate = AddButton(finalButtons, "rateBtn", "button_rate", {540, -80, 0}, 1,
                                         {kFinalButton, kFinalButton});
    AddPulse(rate, true, 1.08f);
    OnClick(rate, screen, &ToppingsSceneOne_Breakfast::RateUsBtnClicked);
    finalButtons->SetActive(false);
    screen->finalBtn = finalButtons;
}

}  // namespace scene
