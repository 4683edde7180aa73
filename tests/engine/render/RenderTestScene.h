// A headless engine and renderer with a camera that maps one world unit to one screen pixel and
// puts the world origin at the screen's centre: pixel (px, py) from the bottom-left covers world
// x px - W/2 .. px - W/2 + 1, y py - H/2 .. py - H/2 + 1. Plus a drawable that adds fixed quads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine::testing {

class QuadSource : public Drawable {
  public:
    std::vector<QuadDraw> quads;
    void Draw(DrawList& list, const Camera&) override {
        for (const QuadDraw& q : quads) list.Add(q);
    }
};

// A solid (or textured) quad covering the world rectangle r.
inline QuadDraw QuadAt(Rect r, Color tint, float depth = 0, TexturePtr texture = nullptr) {
    QuadDraw q;
    q.local = r;
    q.tint = tint;
    q.depth = depth;
    q.texture = std::move(texture);
    return q;
}

struct RenderScene {
    static constexpr int W = 80, H = 60;
    Engine engine;
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(engine, W, H);
    Camera* camera = nullptr;

    RenderScene() {
        GameObject* object = engine.scene().CreateObject("Camera");
        object->tag = "MainCamera";
        object->transform().localPosition = {0, 0, -10};
        camera = object->AddComponent<Camera>();
        camera->orthographicSize = H / 2.0f;
    }
    QuadSource* AddQuads(std::vector<QuadDraw> quads, int layer = 0) {
        GameObject* object = engine.scene().CreateObject("quads");
        object->layer = layer;
        auto* source = object->AddComponent<QuadSource>();
        source->quads = std::move(quads);
        return source;
    }
    // World rectangle of whole pixels, from the bottom-left pixel (px, py), w x h pixels.
    static Rect Pixels(int px, int py, int w, int h) {
        return {static_cast<float>(px - W / 2), static_cast<float>(py - H / 2),
                static_cast<float>(w), static_cast<float>(h)};
    }
    TexturePtr Frame() {
        engine.RunFrame(1.0 / 60.0);
        return renderer->CaptureScreen();
    }
};

inline void ExpectColour(Color32 actual, Color32 expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

}  // namespace engine::testing
