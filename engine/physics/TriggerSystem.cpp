/*
 * Finds pairs of colliders that began to overlap and tells both objects. Step, run by the draw
 * hook, lists the live colliders, tests each pair and compares the result with the pair set kept
 * from the previous run. Delivery comes last, since hooks may change the scene.
 */
#include "engine/physics/TriggerSystem.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Generation goes in the high half, so a reused index gives a new key: generation 2, index 5
// becomes 0x0000000200000005.
uint64_t Pack(ObjectId id) {
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Edges that just touch count as overlap; z is ignored.
bool OverlapXY(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
}  // namespace

TriggerSystem::TriggerSystem(Engine& engine) : owner(engine) {
    hookId = owner.AddHook(FrameStep::Draw, [this] { Step(); });
}

// The hook captured this, so it must not outlive the system.
TriggerSystem::~TriggerSystem() {
    owner.RemoveHook(hookId);
}

void TriggerSystem::Step() {
    struct Entry {
        Ref<Collider> ref;
        Bounds bounds;
        bool trigger;
    };
    std::vector<Entry> live;
    for (GameObject* object : owner.scene().AllObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (Collider* c : object->GetComponents<Collider>())
            if (c->IsLive())
                if (auto b = c->WorldBounds()) live.push_back({Ref<Collider>(c), *b, c->isTrigger});
    }
    std::set<Key> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (!live[i].trigger && !live[j].trigger) continue;
            Collider* a = live[i].ref.Get();
            Collider* b = live[j].ref.Get();
            if (a->gameObject() == b->gameObject()) continue;
            if (!OverlapXY(live[i].bounds, live[j].bounds)) continue;
            Key key{Pack(a->Id()), Pack(b->Id())};
            now.insert(key);
            if (!touching.count(key)) entered.emplace_back(live[i].ref, live[j].ref);
        }
    // Replaced before any hook runs, so a nested Step does not report the same pairs again.
    touching = std::move(now);
    // Hooks may destroy or move things: every delivery re-checks its handles.
    for (auto& [a, b] : entered) {
        if (!a || !b) continue;
        a->gameObject()->SendTriggerEnter(*b);
        if (!a || !b) continue;
        b->gameObject()->SendTriggerEnter(*a);
    }
}

}  // namespace engine
