// A small UI world for the widget tests: an engine, a UI root with its camera and press routing,
// scripted input, and (when asked) a headless renderer so that pixels can be read.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/Frames.h"
#include "ui/UIEventSystem.h"
#include "ui/UIRoot.h"

namespace ui::testing {

using testsupport::kFrame;

class UITestScene {
  public:
    explicit UITestScene(bool withRenderer = false, int width = 1280, int height = 720) {
        if (withRenderer) renderer = engine::Renderer::CreateHeadless(engine, width, height);
        engine.services().input = &input;
        engine.AddHook(engine::FrameStep::BeginFrame, [this] { input.BeginFrame(script); });
        rootObject = engine.scene().CreateObject("UI Root");
        root = rootObject->AddComponent<UIRoot>();
        camera = root->MakeCamera();
        camera->backgroundColor = engine::Color::Black();
        events = camera->gameObject()->GetComponent<UIEventSystem>();
    }

    engine::GameObject* Create(const char* name, engine::GameObject* parent = nullptr) {
        return engine.scene().CreateObject(name, parent ? parent : rootObject);
    }
    // A box collider of the widget's size, as buttons have.
    static engine::BoxCollider* AddBox(engine::GameObject& object, float w, float h) {
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = {w, h, 0};
        return box;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    // Runs frames until `seconds` of game time have passed since the call (fixed steps).
    void Seconds(double seconds) { Frames(testsupport::FramesIn(seconds)); }

    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Input input;
    engine::InputSourceScripted script;
    engine::GameObject* rootObject = nullptr;
    UIRoot* root = nullptr;
    engine::Camera* camera = nullptr;
    UIEventSystem* events = nullptr;
};

}  // namespace ui::testing
