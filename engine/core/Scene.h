// The scene: owns every scene object (in creation order) and runs the lifecycle phases that the
// frame loop asks for. Destroy is deferred to the end of the frame; DestroyImmediate is for tests
// and shutdown. Finds look at active objects only, in creation order.
//
// Reload keeps the root objects flagged to survive scene changes and rebuilds the rest with the
// scene's builder function.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return owningEngine; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies `original` and its subtree with their components. Refs that point inside the copied
    // tree point to the copies; refs outside keep their target. The copy keeps the original's
    // world placement under `parent` (none: at the root). `prepare`, when given, runs on the copy
    // before any of its components wakes (to place it, say, so that its hooks see the placement).
    GameObject* Clone(const GameObject& original, GameObject* parent = nullptr,
                      const std::function<void(GameObject&)>& prepare = {});

    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // Every object, in creation order (inactive ones included).
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const { return objects.size(); }

    void SetBuilder(std::function<void(Scene&)> builder) { sceneBuilder = std::move(builder); }
    // Asks for a reload at the end of the current frame.
    void RequestReload() { reloadRequested = true; }
    void ReloadNow();
    void DestroyAll();

    // Lifecycle phases, in the frame loop's order.
    void RunStartPhase();
    void RunUpdatePhase();
    void RunLateUpdatePhase();
    void RunEndOfFramePhase();  // deferred destroys and a requested reload
    void SendApplicationPause(bool paused);

  private:
    friend class GameObject;
    friend class Component;

    void ActivateComponents(GameObject& object);
    void DeactivateComponents(GameObject& object);
    void AwakeAndEnable(Component& component);
    void DestroyTree(GameObject* object);
    void DestroyComponentHooks(Component& component);
    template <class Fn>
    void ForEachLiveComponent(Fn&& fn);

    Engine& owningEngine;
    std::map<uint64_t, std::unique_ptr<GameObject>> objects;
    std::vector<Ref<GameObject>> pendingObjectDestroys;
    std::vector<Ref<Component>> pendingComponentDestroys;
    std::function<void(Scene&)> sceneBuilder;
    uint64_t nextCreationIndex = 1;
    bool reloadRequested = false;
};

template <class T>
T* Scene::FindObjectOfType() const {
    for (const auto& entry : objects)
        if (entry.second->activeInHierarchy())
            if (T* found = entry.second->template GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& entry : objects)
        if (entry.second->activeInHierarchy())
            for (T* found : entry.second->template GetComponents<T>()) out.push_back(found);
    return out;
}

}  // namespace engine
