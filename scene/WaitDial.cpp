/*
 * Builds a hidden dial face with a ring of unlit lights in a child group, and gives that group the
 * component that runs for the wait's seconds.
 */
#include "scene/WaitDial.h"

#include <cmath>
#include <numbers>

#include "behaviours/ProgressDial.h"
#include "scene/SceneKit.h"

namespace scene {

namespace {
constexpr int kLights = 8;
constexpr float kLightRadius = 50;
}  // namespace

engine::GameObject* AddWaitDial(engine::GameObject* parent, const std::string& name,
                                engine::Vec3 at, int depth, float seconds) {
    engine::GameObject* dial = AddSprite(parent, name, "progress/dial", at, depth);
    engine::GameObject* lights = AddGroup(dial, "Lights");
    for (int index = 0; index < kLights; ++index) {
        const double angle = 2 * std::numbers::pi * index / kLights;
        // Sine for x and cosine for y start the ring at the top and run clockwise: index 0 lies at
        // (0, 50), index 2 at (50, 0).
        const engine::Vec3 spot{static_cast<float>(kLightRadius * std::sin(angle)),
                                static_cast<float>(kLightRadius * std::cos(angle)), 0};
        AddSprite(lights, "Light" + std::to_string(index + 1), "progress/light", spot, depth + 1)
            ->SetActive(false);
    }
    // Sits on the group rather than the face, so the component's object has only lights as
    // children.
    lights->AddComponent<behaviours::ProgressDial>()->seconds = seconds;
    dial->SetActive(false);
    return dial;
}

}  // namespace scene
