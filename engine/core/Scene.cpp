/*
 * Owns the scene's objects, keyed by a rising creation index, and drives their components through
 * the awake, enable, start, update, disable and destroy hooks. Hooks may create, deactivate or
 * destroy objects, so the loops that call them work on a snapshot of handles and look each one up
 * again first. Destroy only queues its target; the end-of-frame phase works through the queues and
 * then carries out a requested reload, while DestroyImmediate acts on the spot. Cloning copies a
 * subtree under a clone context and activates the copy only when it is complete.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine) : owningEngine(engine) {}

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->creationIndex = nextCreationIndex++;
    objects.emplace(raw->creationIndex, std::move(object));
    if (parent) raw->objectTransform.SetParent(&parent->transform(), false);
    return raw;
}

// ---- activation ---------------------------------------------------------------------------

void Scene::AwakeAndEnable(Component& component) {
    // Awake may destroy this component, so it is checked through a handle afterwards.
    Ref<Component> alive(&component);
    if (!component.awoken) {
        // Set before the call, so an activation triggered from inside Awake does not run it again.
        component.awoken = true;
        component.Awake();
    }
    // Awake may also have disabled the component, or a nested activation may have enabled it
    // already. The enableDelivered flag pairs each OnEnable with one OnDisable.
    if (!alive || !component.isActiveAndEnabled() || component.enableDelivered) return;
    component.enableDelivered = true;
    component.OnEnable();
}

void Scene::ActivateComponents(GameObject& object) {
    Ref<GameObject> self(&object);
    std::vector<Ref<Component>> list;
    for (const auto& c : object.components) list.emplace_back(c.get());
    for (const Ref<Component>& ref : list) {
        // A hook that destroys or deactivates this object ends the walk, children included.
        if (!self || !object.activeInHierarchy()) return;
        if (Component* c = ref.Get(); c && !c->removed) AwakeAndEnable(*c);
    }
    // Read after the object's own hooks, so children they created are covered. Components already
    // enabled are passed over by the enableDelivered check.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object.objectTransform.children())
        children.emplace_back(&child->gameObject());
    for (const Ref<GameObject>& child : children)
        if (GameObject* g = child.Get(); g && g->activeInHierarchy()) ActivateComponents(*g);
}

void Scene::DeactivateComponents(GameObject& object) {
    std::vector<Ref<Component>> list;
    for (const auto& c : object.components) list.emplace_back(c.get());
    for (const Ref<Component>& ref : list) {
        Component* c = ref.Get();
        if (!c) continue;
        // Routines stop even on a component that has not received OnEnable.
        owningEngine.scheduler().StopRoutines(*c);
        // The object already counts as inactive here, so the delivered flag, not the current
        // state, decides who gets OnDisable.
        if (c->enableDelivered) {
            c->enableDelivered = false;
            c->OnDisable();
        }
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object.objectTransform.children())
        children.emplace_back(&child->gameObject());
    // A child whose own flag is off was inactive before this change, so its branch needs no
    // disable hooks.
    for (const Ref<GameObject>& child : children)
        if (GameObject* g = child.Get(); g && g->active) DeactivateComponents(*g);
}

// ---- phases -------------------------------------------------------------------------------

template <class Fn>
void Scene::ForEachLiveComponent(Fn&& fn) {
    // Gathered before fn runs, because fn may add or erase objects. Anything created during a
    // phase is first visited by the next one.
    std::vector<Ref<Component>> list;
    for (const auto& [index, object] : objects) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components)
            if (c->isEnabled && !c->removed) list.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : list)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) fn(*c);
}

void Scene::RunStartPhase() {
    // Only components waiting when the phase begins start now; ones activated by a start hook
    // start in the next frame.
    std::vector<Ref<Component>> waiting;
    // This pass only collects; no hook runs until the list is complete.
    ForEachLiveComponent([&](Component& c) {
        if (!c.started) waiting.emplace_back(&c);
    });
    for (const Ref<Component>& ref : waiting) {
        Component* c = ref.Get();
        if (!c || c->started || !c->isActiveAndEnabled()) continue;
        // Not reset on disable, so Start runs once in a component's life.
        c->started = true;
        c->Start();
    }
}

void Scene::RunUpdatePhase() {
    ForEachLiveComponent([](Component& c) {
        // A component activated after the start phase gets no update until it has started.
        if (c.started) c.Update();
    });
}

void Scene::RunLateUpdatePhase() {
    ForEachLiveComponent([](Component& c) {
        if (c.started) c.LateUpdate();
    });
}

void Scene::SendApplicationPause(bool paused) {
    // There is no check for started, so this hook can arrive before Start.
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---- destruction --------------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending) return;
    // Keeps the object from being queued twice. It stays in the scene, and can still be found,
    // until the end of the frame.
    object->destroyPending = true;
    pendingObjectDestroys.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->removed) return;
    // The same component may be queued twice; once the first entry deletes it, the second handle
    // reads as null and is ignored.
    pendingComponentDestroys.emplace_back(component);
}

void Scene::DestroyComponentHooks(Component& component) {
    Ref<Component> alive(&component);
    owningEngine.scheduler().CancelCallbacks(component);
    owningEngine.scheduler().StopRoutines(component);
    if (component.enableDelivered) {
        component.enableDelivered = false;
        component.OnDisable();
    }
    if (!alive) return;
    if (component.awoken && !component.removed) {
        // Set before OnDestroy, so a nested destroy does not deliver it again. A component that
        // was not awoken gets no OnDestroy.
        component.removed = true;
        component.OnDestroy();
    }
    component.removed = true;
    // Repeated because OnDisable and OnDestroy may have scheduled new work.
    owningEngine.scheduler().CancelCallbacks(component);
    owningEngine.scheduler().StopRoutines(component);
}

void Scene::DestroyTree(GameObject* object) {
    Ref<GameObject> self(object);
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object->objectTransform.children())
        children.emplace_back(&child->gameObject());
    // Children go before their parent. A hook may already have destroyed a sibling, which then
    // reads as null.
    for (const Ref<GameObject>& child : children)
        if (GameObject* g = child.Get()) DestroyTree(g);
    if (!self) return;
    std::vector<Ref<Component>> list;
    for (const auto& c : object->components) list.emplace_back(c.get());
    for (const Ref<Component>& ref : list)
        if (Component* c = ref.Get()) DestroyComponentHooks(*c);
    // The hooks may have destroyed this object, leaving the raw pointer dangling.
    if (!self) return;
    // Children created by the hooks above go too.
    while (!object->objectTransform.children().empty()) {
        GameObject* late = &object->objectTransform.children().back()->gameObject();
        // Each call takes its child off the list, which is what ends the loop.
        DestroyTree(late);
    }
    // Erasing deletes the object, so it must leave its parent's child list first.
    object->objectTransform.DetachFromParent();
    objects.erase(object->creationIndex);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyTree(object);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component) return;
    Ref<Component> alive(component);
    DestroyComponentHooks(*component);
    // The hooks may have deleted the component already, for example along with its object.
    if (!alive) return;
    GameObject* object = component->owningObject;
    auto& list = object->components;
    // Searched for after the hooks, since they may have changed the list.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [component](const auto& c) { return c.get() == component; }),
               list.end());
}

void Scene::RunEndOfFramePhase() {
    // Destroy hooks may destroy more; keep going until nothing is pending.
    for (int round = 0; round < 64; ++round) {
        if (pendingObjectDestroys.empty() && pendingComponentDestroys.empty()) break;
        // The queue is moved out, so destroys requested by hooks collect in an empty one and are
        // handled in the next round. After 64 rounds the rest waits for the next frame.
        auto components = std::move(pendingComponentDestroys);
        pendingComponentDestroys.clear();
        for (const Ref<Component>& ref : components) DestroyImmediate(ref.Get());
        auto objectsToGo = std::move(pendingObjectDestroys);
        pendingObjectDestroys.clear();
        for (const Ref<GameObject>& ref : objectsToGo) DestroyImmediate(ref.Get());
    }
    if (reloadRequested) {
        // Cleared first, so a reload requested during this one is kept for the next end of frame.
        reloadRequested = false;
        ReloadNow();
    }
}

void Scene::ReloadNow() {
    std::vector<Ref<GameObject>> roots;
    // Only roots are gathered, since destroying a root takes its descendants along.
    for (const auto& [index, object] : objects)
        if (!object->parent() && !object->surviveSceneChanges) roots.emplace_back(object.get());
    for (const Ref<GameObject>& root : roots) DestroyImmediate(root.Get());
    pendingObjectDestroys.clear();
    pendingComponentDestroys.clear();
    if (sceneBuilder) sceneBuilder(*this);
}

void Scene::DestroyAll() {
    std::vector<Ref<GameObject>> roots;
    for (const auto& [index, object] : objects)
        if (!object->parent()) roots.emplace_back(object.get());
    for (const Ref<GameObject>& root : roots) DestroyImmediate(root.Get());
    // Removes root objects that destroy hooks created after the list was taken.
    objects.clear();
    pendingObjectDestroys.clear();
    pendingComponentDestroys.clear();
}

// ---- clone --------------------------------------------------------------------------------

GameObject* Scene::Clone(const GameObject& original, GameObject* parent,
                         const std::function<void(GameObject&)>& prepare) {
    std::vector<GameObject*> originals;
    // Inactive objects are copied too. Parents come before their children, which the parenting
    // step below relies on.
    original.CollectSubtree(originals, true);

    std::unordered_map<uint32_t, ObjectId> map;
    for (GameObject* o : originals) {
        // All ids are reserved before any copying, so a reference to an object later in the tree
        // can already be mapped.
        map[o->Id().index] = ObjectTable::Reserve();
        for (const auto& c : o->components)
            if (!c->removed) map[c->Id().index] = ObjectTable::Reserve();
    }

    std::unordered_map<const GameObject*, GameObject*> copies;
    GameObject* root = nullptr;
    {
        // The context covers only the copying. It ends before prepare and the hooks, where copied
        // handles must keep their targets.
        CloneContext context(map);
        for (GameObject* o : originals) {
            auto copy = std::unique_ptr<GameObject>(new GameObject(*this, *o));
            GameObject* raw = copy.get();
            raw->creationIndex = nextCreationIndex++;
            objects.emplace(raw->creationIndex, std::move(copy));
            copies[o] = raw;
            if (o == &original) {
                root = raw;
                // Keep the world placement of the original (its parent is not copied).
                raw->objectTransform.localPosition = original.transform().position();
                raw->objectTransform.localRotation = original.transform().rotation();
                raw->objectTransform.localScale = original.transform().lossyScale();
                // The local values hold the world placement at this point: an original at x = 2
                // under an unrotated, unscaled parent at x = 10 gives 12.
                if (parent) raw->objectTransform.SetParent(&parent->transform(), true);
            } else {
                // The parent's copy is already in the map, and the local values came from the copy
                // constructor.
                raw->objectTransform.SetParent(&copies.at(o->parent())->transform(), false);
            }
        }
        // A second pass, so every copied object exists before a component's copy constructor runs.
        for (GameObject* o : originals) {
            GameObject* copy = copies.at(o);
            for (const auto& c : o->components) {
                if (c->removed) continue;
                if (!c->cloner) {
                    Log::Error("core: clone of '" + o->name +
                               "': a component cannot be copied and is left out");
                    // Gives the reserved slot back. Copied handles to this component then read as
                    // none.
                    ObjectTable::Release(map.at(c->Id().index));
                    continue;
                }
                // The cloner was made where the concrete type was known, so the copy keeps that
                // type although only the base is visible here.
                std::unique_ptr<Component> duplicate = c->cloner(*c);
                duplicate->owningObject = copy;
                // Added directly, because Attach could run Awake while the rest of the tree is
                // still incomplete.
                copy->components.push_back(std::move(duplicate));
            }
        }
    }
    // Runs before Awake on the copies, so the caller can still set fields, or deactivate the root
    // and hold back all hooks.
    if (prepare) prepare(*root);
    if (root->activeInHierarchy()) ActivateComponents(*root);
    return root;
}

// ---- finds --------------------------------------------------------------------------------

GameObject* Scene::Find(const std::string& name) const {
    // An inactive match is passed over and the search goes on to the next object of that name.
    for (const auto& [index, object] : objects)
        if (object->name == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& [index, object] : objects)
        if (object->tag == tag && object->activeInHierarchy()) return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& [index, object] : objects)
        if (object->tag == tag && object->activeInHierarchy()) out.push_back(object.get());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    // Unlike the finds above, this includes inactive objects.
    for (const auto& [index, object] : objects) out.push_back(object.get());
    return out;
}

}  // namespace engine
