/*
 * Hands out slot ids for live objects and turns an id back into a pointer, or null once its object
 * is gone. An id is reserved first and bound to an address later, so a clone can know its copies'
 * ids before the copies exist. Constructing an Object does both steps; destroying it frees the
 * slot for reuse under a new generation.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/CurrentInstance.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

// Never destroyed: objects held by other statics (a picture library, say) are released during
// the program's exit in any order, and must still find the table.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

}  // namespace

ObjectId ObjectTable::Reserve() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].reserved = true;
    return {index, t.slots[index].generation};
}

void ObjectTable::Bind(ObjectId id, Object* object) {
    Table& t = TheTable();
    if (id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = object;
    ++t.live;
}

void ObjectTable::Release(ObjectId id) {
    Table& t = TheTable();
    if (id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation || !slot.reserved) return;
    // A slot reserved but never bound was not counted as live.
    if (slot.object) --t.live;
    slot.object = nullptr;
    slot.reserved = false;
    // Releasing {5, 1} moves slot 5 to generation 2: the next object there gets {5, 2}, and {5, 1}
    // resolves to null. A wrapped counter skips 0, which marks a none id.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(id.index);
}

Object* ObjectTable::Resolve(ObjectId id) {
    if (id.IsNone()) return nullptr;
    Table& t = TheTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    // A slot reserved but not yet bound also gives null.
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() {
    return TheTable().live;
}

CloneContext::CloneContext(std::unordered_map<uint32_t, ObjectId> map_) : map(std::move(map_)) {
    CurrentInstance<const CloneContext>::Enter(this);
}

CloneContext::~CloneContext() {
    CurrentInstance<const CloneContext>::Leave(this);
}

const CloneContext* CloneContext::Current() {
    return CurrentInstance<const CloneContext>::Get();
}

ObjectId CloneContext::Map(ObjectId original) const {
    auto it = map.find(original.index);
    if (it == map.end()) return original;
    // The key is the slot index; make sure it was this generation that got copied.
    if (ObjectTable::Resolve(original) == nullptr) return original;
    return it->second;
}

// Compares the slot index alone, which is enough for the copy constructor: its original is alive
// and still holds that slot.
bool CloneContext::Contains(ObjectId original) const {
    return map.count(original.index) > 0;
}

Object::Object() : id(ObjectTable::Reserve()) {
    ObjectTable::Bind(id, this);
}

Object::Object(const Object& other) {
    const CloneContext* context = CloneContext::Current();
    if (context && context->Contains(other.id)) {
        id = context->Map(other.id);
    } else {
        id = ObjectTable::Reserve();
    }
    ObjectTable::Bind(id, this);
}

Object::~Object() {
    // Runs after the derived destructors, so handles to this object still resolve during those.
    ObjectTable::Release(id);
}

}  // namespace engine
