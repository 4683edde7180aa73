// A headless scene for the canvas component, a run built by the run assembly: a software
// renderer of the chosen screen size, scripted input, the recording audio backend, preferences in
// memory only, an orthographic camera looking along +z, and a canvas object on layer 8 with a
// mesh renderer and material. The canvas object starts inactive so that a test can set the scene
// values before the creation hook runs (Activate()).
//
// With a screen height of 64 the size correction scales by 64 / 1024 = 1/16, so the default
// (-32, 0) becomes (-2, 0): the canvas is (width - 2) x 64 pixels and the quad spans screen x
// 0 .. width - 2, one canvas pixel per screen pixel.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "paint/EatingPaint.h"
#include "run/Platform.h"
#include "support/Frames.h"
#include "support/RunOptions.h"

namespace paint::testing {

constexpr int kCanvasLayer = 8;

struct PaintRig {
    static run::PlatformOptions Options(int screenWidth, int screenHeight) {
        run::PlatformOptions options = testsupport::TestRunOptions();
        options.draw = true;
        options.headlessWidth = screenWidth;
        options.headlessHeight = screenHeight;
        return options;
    }

    engine::InputSourceScripted script;  // before the platform, which reads it every frame
    run::Platform platform;
    engine::Engine& engine = platform.engine;
    engine::Camera* camera = nullptr;
    engine::GameObject* canvasObject = nullptr;
    engine::MaterialPtr material;
    EatingPaint* paint = nullptr;

    explicit PaintRig(int screenWidth = 96, int screenHeight = 64,
                      std::string materialName = "EatingCanvas")
        : platform({}, Options(screenWidth, screenHeight)) {
        platform.SetInputSource(&script);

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
    void Frames(int count) { testsupport::RunFrames(engine, count); }
};

}  // namespace paint::testing
