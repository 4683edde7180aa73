/*
 * Tracks an object's own active flag, its components and its place in the hierarchy. Whether it
 * counts as active is worked out on demand by walking up the parents, so a flag change compares
 * the answer before and after and passes only real transitions to the owning scene, which runs the
 * hooks. A component attached to an active object is woken through that scene at once, while one
 * on an inactive object waits for activation.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name_)
    : name(std::move(name_)), owningScene(&scene) {}

// Creation index and survive flag start at their defaults; the scene adds index, parent and
// components afterwards.
GameObject::GameObject(Scene& scene, const GameObject& original)
    : Object(static_cast<const Object&>(original)),
      name(original.name),
      tag(original.tag),
      layer(original.layer),
      owningScene(&scene),
      active(original.active) {
    objectTransform.localPosition = original.objectTransform.localPosition;
    objectTransform.localRotation = original.objectTransform.localRotation;
    objectTransform.localScale = original.objectTransform.localScale;
}

GameObject::~GameObject() = default;

GameObject* GameObject::parent() const {
    Transform* p = objectTransform.parent();
    return p ? &p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent())
        if (!object->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    // Read before the flag changes. Under an inactive parent both answers are false and no hook
    // runs.
    bool wasActive = activeInHierarchy();
    active = value;
    RefreshActivation(wasActive);
}

void GameObject::RefreshActivation(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    if (nowActive)
        owningScene->ActivateComponents(*this);
    else
        owningScene->DeactivateComponents(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* raw = component.get();
    raw->owningObject = this;
    raw->cloner = cloner;
    // Owner and list entry are in place before Awake can run below.
    components.push_back(std::move(component));
    if (activeInHierarchy()) owningScene->AwakeAndEnable(*raw);
    return raw;
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const {
    // Descendants of an inactive object are inactive too, so the whole branch is pruned here.
    if (!includeInactive && !activeInHierarchy()) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : objectTransform.children())
        child->gameObject().CollectSubtree(out, includeInactive);
}

void GameObject::SendTriggerEnter(Collider& other) {
    // Handles, because a hook may destroy components or change the list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : components) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets)
        if (Component* c = target.Get(); c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
}

}  // namespace engine
