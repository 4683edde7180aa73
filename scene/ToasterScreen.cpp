// The toaster screen's template: the toaster on the counter with a slice of bread standing in
// it, the lever on its side pulsing. The press pushes the lever down, sinks the bread, lets the
// smoke rise and a dial beside the toaster fill through the wait; the toast pops up above the
// toaster with the next button and a sparkle. A second tap on the pressed lever wiggles it, and
// so does a tap on the toaster, the bread or the toast (with the not-now sound): none of them is a
// step.
#include "engine/physics/BoxCollider.h"
#include "game/NotNowAnswer.h"
#include "game/Toster_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"
#include "scene/WaitDial.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"

namespace scene {

namespace {
// Its feet stay above a bottom banner, the popped toast below a top one.
constexpr engine::Vec3 kToaster{-40, -100, 0};
// The lever's slot on the toaster's right side, from the toaster's centre (the picture is
// 460x330; the slot runs down its body at x 404).
constexpr engine::Vec3 kLeverSlot{175, 60, 0};
// The slice sinks below the toaster's top edge (32 units under the picture's top) for good.
constexpr float kBreadSink = 170;

ui::TweenPosition* Slide(engine::GameObject* object, engine::Vec3 by, float seconds) {
    auto* slide = object->AddComponent<ui::TweenPosition>();
    slide->from = object->transform().localPosition;
    slide->to = slide->from + by;
    slide->duration = seconds;
    slide->method = ui::Ease::EaseOut;
    slide->SetEnabled(false);
    return slide;
}
}  // namespace

game::BasePanel* BuildToaster(engine::GameObject* templates) {
    engine::GameObject* screen =
        AddScreenTemplate(templates, "Toster_Breakfast", "toaster/background");
    auto* toaster = screen->AddComponent<game::Toster_Breakfast>();

    engine::GameObject* bread =
        AddSprite(screen, "simpleBread", "toaster/bread", kToaster + engine::Vec3{0, 190, 0}, 2);
    Slide(bread, {0, -kBreadSink, 0}, 0.6f);
    AnswerTouchesNotNow(bread);  // only the lever toasts it
    AnswerTouchesNotNow(AddSprite(screen, "Toaster", "toaster/toaster", kToaster, 4), 6);

    engine::GameObject* lever =
        AddButton(screen, "onBtn", "toaster/lever", kToaster + kLeverSlot, 6, {0, 0});
    Slide(lever, {0, -100, 0}, 0.3f);
    AddPulse(lever, true, 1.15f);
    // Once pressed the lever's collider is off: a second tap wiggles it with the not-now sound.
    const engine::Vec3 leverBox = lever->GetComponent<engine::BoxCollider>()->size;
    game::NotNowAnswer::AddCatcher(lever, {leverBox.x, leverBox.y});

    engine::GameObject* smoke =
        AddSprite(screen, "smoke", "cooking/smoke", kToaster + engine::Vec3{0, 300, 0}, 5);
    smoke->SetActive(false);
    smoke->GetComponent<ui::UISprite>()->alpha = 0.85f;
    auto* rise = Slide(smoke, {0, 30, 0}, 1.4f);
    rise->style = ui::UITweener::Style::PingPong;
    rise->SetEnabled(true);

    engine::GameObject* toast =
        AddSprite(screen, "bakedBread", "toaster/toast", kToaster + engine::Vec3{0, 230, 0}, 7);
    toast->SetActive(false);
    auto* pop = toast->AddComponent<ui::TweenScale>();
    pop->from = {0.4f, 0.4f, 1};
    pop->to = {1, 1, 1};
    pop->duration = 0.5f;
    pop->method = ui::Ease::BackOut;
    AnswerTouchesNotNow(toast);

    engine::GameObject* next =
        AddButton(screen, "nextBtn", "button_next", {480, 40, 0}, 8, {150, 150});
    next->SetActive(false);
    AddPulse(next, true);

    toaster->onBtn = lever;
    toaster->simpleBread = bread;
    toaster->bakedBread = toast;
    toaster->smoke = smoke;
    toaster->nextBtn = next;
    toaster->sparkle = AddSparkle(screen);
    toaster->waitDial = AddWaitDial(screen, "waitDial", kToaster + engine::Vec3{-290, 200, 0}, 9,
                                    static_cast<float>(game::Toster_Breakfast::kToastingSeconds));
    OnClick(lever, toaster, &game::Toster_Breakfast::ObBtnClicked);
    OnClick(next, toaster, &game::Toster_Breakfast::NextBtnClicked);
    AddButtonBar(screen, toaster);
    return toaster;
}

}  // namespace scene
