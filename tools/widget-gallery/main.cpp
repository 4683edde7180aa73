// widget-gallery: a test scene of the widget kit, drawn headless and saved as a screenshot.
// It shows a panel background with a title label, the game's buttons laid out by a grid, a
// clipping scroll view of items (one of them locked) between two arrows, a pulsing pointer hint,
// a spinning button, a faded button and a pressed-looking one.
#include <iostream>
#include <string>

#include "behaviours/Rotate.h"
#include "behaviours/ScaleUpDown.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "ui/SpringPanel.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

namespace {

engine::GameObject* Sprite(engine::GameObject* parent, const std::string& picture, engine::Vec3 at,
                           int depth) {
    engine::GameObject* object = ui::UITools::AddChild(parent, picture);
    object->transform().localPosition = at;
    auto* sprite = object->AddComponent<ui::UISprite>();
    sprite->spriteName = picture;
    sprite->depth = depth;
    sprite->MakePixelPerfect();
    return object;
}

engine::GameObject* Button(engine::GameObject* parent, const std::string& picture, engine::Vec3 at,
                           int depth) {
    engine::GameObject* object = Sprite(parent, picture, at, depth);
    auto* sprite = object->GetComponent<ui::UISprite>();
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = {static_cast<float>(sprite->width), static_cast<float>(sprite->height), 0};
    auto* button = object->AddComponent<ui::UIButton>();
    button->normalSprite = picture;
    button->onClick.Add([picture] { engine::Log::Info("gallery: " + picture + " clicked"); });
    return object;
}

engine::GameObject* Label(engine::GameObject* parent, const std::string& text, engine::Vec3 at,
                          int size, engine::Color color, int depth) {
    engine::GameObject* object = ui::UITools::AddChild(parent, "label");
    object->transform().localPosition = at;
    auto* label = object->AddComponent<ui::UILabel>();
    label->text = text;
    label->fontSize = size;
    label->fontPath = engine::Font::kBoldPath;
    label->color = color;
    label->depth = depth;
    return object;
}

void Build(engine::Scene& scene) {
    engine::GameObject* rootObject = scene.CreateObject("UI Root");
    auto* root = rootObject->AddComponent<ui::UIRoot>();
    root->MakeCamera()->backgroundColor = {0.55f, 0.82f, 0.98f, 1};

    auto* background =
        Sprite(rootObject, "panel_background", {0, 10, 0}, 1)->GetComponent<ui::UISprite>();
    background->width = 1100;
    background->height = 620;
    Sprite(rootObject, "panel_title", {0, 300, 0}, 2);
    Label(rootObject, "Widget gallery", {0, 306, 0}, 40, {1, 1, 1, 1}, 3);

    // The game's buttons in a grid of seven per row.
    engine::GameObject* buttons = ui::UITools::AddChild(rootObject, "buttons");
    buttons->transform().localPosition = {-435, 170, 0};
    auto* grid = buttons->AddComponent<ui::UIGrid>();
    grid->cellWidth = 145;
    grid->cellHeight = 140;
    grid->maxPerLine = 7;
    for (const char* name :
         {"button_play", "button_next", "button_back", "button_home", "button_sound", "button_mute",
          "button_menu", "button_replay", "button_rate", "button_more", "button_settings",
          "button_close", "button_delete"})
        Button(buttons, name, {0, 0, 0}, 10);
    grid->Reposition();
    // A spinning settings button, a faded close button and a pulsing play button.
    buttons->transform().GetChild(10)->gameObject().AddComponent<behaviours::Rotate>()->speed = 45;
    buttons->transform().GetChild(11)->gameObject().GetComponent<ui::UISprite>()->alpha = 0.4f;
    buttons->transform().GetChild(0)->gameObject().AddComponent<behaviours::ScaleUpDown>();
    engine::GameObject* more = &buttons->transform().GetChild(9)->gameObject();
    more->GetComponent<ui::UISprite>()->color = {0.75f, 0.75f, 0.75f, 1};

    // A clipped, draggable row of items between two arrows; item 4 is locked.
    engine::GameObject* window = Sprite(rootObject, "panel_window", {0, -200, 0}, 2);
    window->GetComponent<ui::UISprite>()->width = 760;
    window->GetComponent<ui::UISprite>()->height = 200;
    engine::GameObject* area = ui::UITools::AddChild(rootObject, "scroll area");
    area->transform().localPosition = {0, -200, 0};
    auto* panel = area->AddComponent<ui::UIPanel>();
    panel->clipping = true;
    panel->clipSize = {640, 170};
    panel->depth = 1;
    auto* view = area->AddComponent<ui::UIScrollView>();
    view->momentumAmount = 0;
    engine::GameObject* row = ui::UITools::AddChild(area, "row");
    row->transform().localPosition = {-250, 0, 0};
    auto* rowGrid = row->AddComponent<ui::UIGrid>();
    rowGrid->cellWidth = 150;
    const char* items[] = {"button_play", "button_rate", "button_sound",   "button_more",
                           "button_home", "button_next", "button_settings"};
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* item = Button(row, items[i], {0, 0, 0}, 3);
        item->AddComponent<ui::UIDragScrollView>();
        if (i == 4) Sprite(item, "lock", {0, 0, 0}, 4);
    }
    rowGrid->Reposition();
    Button(rootObject, "arrow_left", {-430, -200, 0}, 5);
    Button(rootObject, "arrow_right", {430, -200, 0}, 5);
    // Scroll the row by one item with the spring, as the arrows would.
    ui::SpringPanel::Begin(*area, area->transform().localPosition + engine::Vec3{-150, 0, 0}, 8);

    // The pointer hint over the locked item, in a panel above the scroll view's.
    engine::GameObject* hints = ui::UITools::AddChild(rootObject, "hints");
    hints->AddComponent<ui::UIPanel>()->depth = 2;
    engine::GameObject* hand = Sprite(hints, "pointer_hand", {180, -240, 0}, 20);
    auto* bob = hand->AddComponent<ui::TweenScale>();
    bob->from = {1, 1, 1};
    bob->to = {1.1f, 1.1f, 1};
    bob->duration = 0.4f;
    bob->style = ui::UITweener::Style::PingPong;
    bob->PlayForward();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "widget-gallery.png";
    engine::Engine engine;
    auto renderer = engine::Renderer::CreateHeadless(engine);
    if (!renderer) {
        std::cerr << "widget-gallery: no renderer\n";
        return 1;
    }
    Build(engine.scene());
    for (int i = 0; i < 75; ++i) engine.RunFrame(1.0 / 60);
    if (!renderer->SaveScreenshot(out)) return 1;
    std::cout << "widget-gallery: wrote " << out << "\n";
    return 0;
}
