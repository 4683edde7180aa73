// A scene object: name, tag, layer, its own active flag, a transform (and so a place in the
// hierarchy) and a list of components. Objects are created and owned by a Scene; everything else
// holds Ref<GameObject> handles. Active in hierarchy means: active itself and every parent active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *owningScene; }
    Transform& transform() { return objectTransform; }
    const Transform& transform() const { return objectTransform; }
    GameObject* parent() const;
    uint64_t CreationIndex() const { return creationIndex; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    // Runs enable/disable hooks (and creation hooks the first time) across the subtree.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Only root objects can survive a scene reload; the flag on a child is ignored.
    void SetSurviveSceneChanges(bool value) { surviveSceneChanges = value; }
    bool SurvivesSceneChanges() const { return surviveSceneChanges; }
    bool IsDestroyPending() const { return destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Delivers a hook to every enabled component of this object.
    void SendTriggerEnter(Collider& other);

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    // The copy of `original` made by Scene::Clone (no components, no parent yet).
    GameObject(Scene& scene, const GameObject& original);
    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    void RefreshActivation(bool wasActive);
    void CollectSubtree(std::vector<GameObject*>& out, bool includeInactive) const;

    Scene* owningScene;
    Transform objectTransform{*this};
    std::vector<std::unique_ptr<Component>> components;
    uint64_t creationIndex = 0;
    bool active = true;
    bool surviveSceneChanges = false;
    bool destroyPending = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    }
    return static_cast<T*>(Attach(std::move(component), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (!c->IsRemoved())
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->IsRemoved())
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree, includeInactive);
    for (GameObject* object : subtree)
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree, includeInactive);
    std::vector<T*> out;
    for (GameObject* object : subtree)
        for (T* found : object->GetComponents<T>()) out.push_back(found);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent())
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
