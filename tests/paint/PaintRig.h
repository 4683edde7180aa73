// A headless scene for the canvas component: an engine with a software renderer of the chosen
// screen size, scripted input, the recording audio backend, an orthographic camera looking
// along +z, and a canvas object on layer 8 with a mesh renderer and material. The canvas object
// starts inactive so that a test can set the scene values before the creation hook runs
// (Activate()).
//
// With a screen height of 64 the size correction scales by 64 / 1024 = 1/16, so the default
// (-32, 0) becomes (-2, 0): the canvas is (width - 2) x 64 pixels and the quad spans screen x
// 0 .. width - 2, one canvas pixel per screen pixel.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "paint/EatingPaint.h"

namespace paint::testing {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCanvasLayer = 8;

struct PaintRig {
    // The services outlive the engine, whose shutdown runs destroy hooks; the renderer goes
    // before it.
    engine::AudioSystem audio{std::make_unique<engine::AudioBackendRecording>()};
    engine::Input input;
    engine::InputSourceScripted script;
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::MaterialPtr material;
    EatingPaint* paint = nullptr;

    explicit PaintRig(int screenWidth = 96, int screenHeight = 64,
                      std::string materialName = "EatingCanvas") {
        renderer = engine::Renderer::CreateHeadless(engine, screenWidth, screenHeight);
        engine.services().input = &input;
        engine.services().audio = &audio;
        engine.AddHook(engine::FrameStep::BeginFrame, [this] {
            input.BeginFrame(script);
            audio.Advance(engine.time().unscaledDeltaTime(),
                          static_cast<int64_t>(engine.time().frameCount()));
        });

        engine::GameObject* cameraObject = engine.scene().CreateObject("PaintCamera");
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 1;

        canvasObject = engine.scene().CreateObject("EatingCanvas");
        canvasObject->layer = kCanvasLayer;
        canvasObject->SetActive(false);
        material = engine::Material::Create(std::move(materialName), "Unlit/Transparent");
        canvasObject->AddComponent<engine::MeshRenderer>()->material = material;
        paint = canvasObject->AddComponent<EatingPaint>();
        paint->paintLayerMask = engine::Physics::LayerBit(kCanvasLayer);
    }

    // Runs the creation hook (the first InitializeEverything).
    void Activate() { canvasObject->SetActive(true); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
};

}  // namespace paint::testing
