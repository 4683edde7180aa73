// Base of everything that lives in a scene (objects and components) and the handle database.
//
// Each live Object owns one slot of a process-wide table: a slot index plus a generation
// counter. A handle (Ref<T>, see Ref.h) stores both; when the object is deleted the slot's
// generation moves on, so every old handle reads as none without touching freed memory.
// Clone support: while an object tree is being copied, a clone context maps the originals' slots
// to the copies' slots; copying an Object or a Ref consults it (see CloneContext).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation: a default id is none
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNone() const { return generation == 0; }
};

class Object;

class ObjectTable {
  public:
    static ObjectId Reserve();
    static void Bind(ObjectId id, Object* object);
    static void Release(ObjectId id);
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();
};

// Set while Scene::Clone copies a tree: maps original ids to the copies' reserved ids.
class CloneContext {
  public:
    explicit CloneContext(std::unordered_map<uint32_t, ObjectId> map);
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static const CloneContext* Current();
    // The copy's id for an original id, or the original id when it lies outside the tree.
    ObjectId Map(ObjectId original) const;
    bool Contains(ObjectId original) const;

  private:
    std::unordered_map<uint32_t, ObjectId> map;
};

class Object {
  public:
    Object();
    // A copy takes the reserved id of its original when cloning, a fresh id otherwise.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id; }

  private:
    ObjectId id;
};

}  // namespace engine
