// Ray casts against the colliders of a scene. A collider takes part while it is enabled and its
// object is active in the hierarchy, and only when its object's layer bit is in the layer mask.
// Trigger colliders are hit like the others. The nearest hit wins; hits at equal distance go to
// the collider created first. A ray with a zero direction hits nothing.
//
// The collider and transform pointers of a hit are valid for the current frame only: keep a
// Ref if you need one later.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ray.h"
#include "engine/core/Layers.h"

namespace engine {

class Collider;
class Transform;
class Scene;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    // Mesh colliders: the hit triangle's uvs interpolated at the hit point. Box colliders: the
    // hit point's place on the hit face, 0..1 over its width and height.
    Vec2 textureCoord{};
    int triangleIndex = -1;  // mesh colliders only
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = engine::kAllLayers;
    static constexpr int LayerBit(int layer) { return engine::LayerBit(layer); }

    // Against the current engine's scene; no engine: no hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kAllLayers);
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray,
                                             float maxDistance = kInfinity,
                                             int layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Scene& scene, const Ray& ray,
                                              float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);
};

}  // namespace engine
