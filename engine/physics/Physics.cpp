/*
 * Casts a ray at the live colliders of a scene and returns either the nearest hit or a list sorted
 * by distance. Both queries go through CastAll, which does the filtering and passes each hit to a
 * callback, at most one per collider; they differ in what the callback keeps.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
template <class Fn>
void CastAll(const Scene& scene, const Ray& ray, float maxDistance, int layerMask, Fn&& onHit) {
    // The negated comparison also turns away a NaN distance, while infinity passes.
    if (ray.direction.Length() == 0 || !(maxDistance >= 0)) return;
    for (GameObject* object : scene.AllObjects()) {
        if (!(Physics::LayerBit(object->layer) & layerMask) || !object->activeInHierarchy())
            continue;
        for (Collider* collider : object->GetComponents<Collider>()) {
            if (!collider->IsLive()) continue;
            if (auto hit = collider->Cast(ray, maxDistance)) onHit(*hit);
        }
    }
}
}  // namespace

// Uses the current engine's scene; without an engine nothing is hit.
std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    Engine* engine = Engine::Current();
    if (!engine) return std::nullopt;
    return Raycast(engine->scene(), ray, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           int layerMask) {
    std::optional<RaycastHit> best;
    CastAll(scene, ray, maxDistance, layerMask, [&](const RaycastHit& hit) {
        // On equal distances the collider met first in the scene's order wins.
        if (!best || hit.distance < best->distance) best = hit;
    });
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Scene& scene, const Ray& ray, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    CastAll(scene, ray, maxDistance, layerMask,
            [&](const RaycastHit& hit) { hits.push_back(hit); });
    // A stable sort keeps equal distances in the scene's order, so the first entry agrees with
    // what Raycast picks.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine
