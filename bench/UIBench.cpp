// The widget kit's per-frame costs: routing a press among many buttons, and drawing a screen of
// widgets through the headless renderer.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "ui/UIButton.h"
#include "ui/UIEventSystem.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

namespace {

// A widget screen ready for input. Member order matters: each initialiser uses members declared
// above it, and destruction runs in reverse, so the renderer goes before the engine.
struct Screen {
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateHeadless(engine);
    engine::GameObject* rootObject = engine.scene().CreateObject("UI Root");
    ui::UIRoot* root = rootObject->AddComponent<ui::UIRoot>();
    ui::UIEventSystem* events = root->MakeCamera()->gameObject()->GetComponent<ui::UIEventSystem>();

    explicit Screen(int buttons) {
        for (int i = 0; i < buttons; ++i) {
            engine::GameObject* object = engine.scene().CreateObject("button", rootObject);
            // Twenty buttons to a row: button 45 is in column 5 of row 2, at (-300, -220). At 56
            // units a side, columns keep a gap of 4 while rows, 40 apart, overlap by 16.
            object->transform().localPosition = {-600.0f + (i % 20) * 60, -300.0f + (i / 20) * 40,
                                                 0};
            auto* sprite = object->AddComponent<ui::UISprite>();
            sprite->spriteName = i % 2 ? "button_play" : "button_home";
            sprite->width = sprite->height = 56;
            sprite->depth = i;
            object->AddComponent<engine::BoxCollider>()->size = {56, 56, 0};
            object->AddComponent<ui::UIButton>();
        }
        // Runs one frame here so that the first frame of the new components is not part of a
        // timing.
        engine.RunFrame(1.0 / 60);
    }
};

void BM_PressAmongButtons(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The release at the same point pairs with the press, so no iteration starts with a press
        // still held.
        screen.events->Press(0, {640, 360});
        screen.events->Release(0, {640, 360});
    }
}
BENCHMARK(BM_PressAmongButtons)->Arg(50)->Arg(500);

void BM_DrawWidgetScreen(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) screen.engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_DrawWidgetScreen)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
