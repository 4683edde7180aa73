// Raises trigger hooks. Once per frame, in the draw step just before the scene is drawn (after
// the late per-frame hooks, so this frame's moves count), it compares the world XY bounds of all
// live colliders. For each pair that overlaps now, did not overlap at the previous check, and
// has at least one trigger, it calls OnTriggerEnter(other) on the components of both objects
// (first the object created first). A pair that separates may enter again later.
//
// Construct it before the Renderer so that its draw hook runs first; it removes its hook when
// destroyed.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Engine;

class TriggerSystem {
  public:
    explicit TriggerSystem(Engine& engine);
    ~TriggerSystem();
    TriggerSystem(const TriggerSystem&) = delete;
    TriggerSystem& operator=(const TriggerSystem&) = delete;

    // The check itself (the hook calls it; tests may too).
    void Step();

  private:
    using Key = std::pair<uint64_t, uint64_t>;
    Engine& owner;
    int hookId = 0;
    std::set<Key> touching;
};

}  // namespace engine
