/*
 * Creates child objects, cloned or empty, that start at the parent's origin with no rotation,
 * scale 1 and the parent's layer. Without a parent, both forms of AddChild log an error and return
 * null.
 */
#include "ui/UITools.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace ui {

namespace {
void PlaceAtOrigin(engine::GameObject& child) {
    engine::Transform& t = child.transform();
    t.localPosition = {0, 0, 0};
    t.localRotation = engine::Quat::Identity();
    t.localScale = {1, 1, 1};
}
}  // namespace

engine::GameObject* UITools::AddChild(engine::GameObject* parent,
                                      const engine::GameObject& prefab) {
    if (!parent) {
        engine::Log::Error("ui: AddChild has no parent for a copy of '" + prefab.name + "'");
        return nullptr;
    }
    // Placed before the copy's components wake, so their hooks see where it is.
    int layer = parent->layer;
    return parent->scene().Clone(prefab, parent, [layer](engine::GameObject& child) {
        // Replaces the position, rotation and scale the prefab's top object had; those of the
        // objects below it stay.
        PlaceAtOrigin(child);
        SetLayer(child, layer);
    });
}

engine::GameObject* UITools::AddChild(engine::GameObject* parent, std::string name) {
    if (!parent) {
        engine::Log::Error("ui: AddChild has no parent for '" + name + "'");
        return nullptr;
    }
    engine::GameObject* child = parent->scene().CreateObject(std::move(name), parent);
    PlaceAtOrigin(*child);
    // The new object has no children yet, so its own layer is enough.
    child->layer = parent->layer;
    return child;
}

// Goes down the whole tree and overwrites any layer a descendant had of its own.
void UITools::SetLayer(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (engine::Transform* child : object.transform().children())
        SetLayer(child->gameObject(), layer);
}

}  // namespace ui
