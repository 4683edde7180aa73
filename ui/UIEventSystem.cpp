/*
 * Turns input into press, drag and click calls on scene objects. ReadInput feeds each touch, or
 * the mouse when there are none, into Press, Move, Release or Drop, which share the `presses` map
 * with one entry per finger that is down. Press chooses the object once through HitTest, and the
 * later events of that finger go to it wherever the finger moves. The calls reach its components
 * through Send, which sets `current` and `currentFinger` around them.
 */
#include "ui/UIEventSystem.h"

#include <climits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "ui/UIEventHandler.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

namespace ui {

UIEventSystem* UIEventSystem::current = nullptr;
int UIEventSystem::currentFinger = kMouseFinger;

namespace {

// The draw order of what a collider belongs to: the widget on its object, else the highest
// widget under it; nothing when neither exists.
struct DepthKey {
    int panel = INT_MIN;
    int widget = INT_MIN;
    uint64_t creation = 0;
    bool operator>(const DepthKey& o) const {
        // Panel depth decides first: panel 2 with widget 0 beats panel 1 with widget 50.
        if (panel != o.panel) return panel > o.panel;
        if (widget != o.widget) return widget > o.widget;
        return creation > o.creation;
    }
};

DepthKey KeyOf(const engine::GameObject& object) {
    DepthKey key;
    key.creation = object.CreationIndex();
    if (const UIWidget* own = object.GetComponent<UIWidget>()) {
        key.panel = own->PanelDepth();
        key.widget = own->depth;
        return key;
    }
    for (const UIWidget* child : object.GetComponentsInChildren<UIWidget>()) {
        // Carries the collider object's creation index, not the child's, so ties are settled
        // between the colliders' objects.
        DepthKey candidate{child->PanelDepth(), child->depth, key.creation};
        if (candidate > key) key = candidate;
    }
    // With no widget found, the panel's depth still counts, but the widget part stays at INT_MIN
    // and loses to any deeper widget on a panel of equal depth.
    if (key.panel == INT_MIN)
        if (const UIPanel* panel = object.GetComponentInParent<UIPanel>()) key.panel = panel->depth;
    return key;
}

bool BoxContains(const engine::BoxCollider& box, engine::Vec3 world) {
    // Tested in the box's own space, so the object's rotation and scale count. Depth along z is
    // ignored and the edges belong to the box: a size of 100 accepts -50 to 50.
    engine::Vec3 p = box.transform().InverseTransformPoint(world) - box.center;
    return std::abs(p.x) <= box.size.x / 2 && std::abs(p.y) <= box.size.y / 2;
}

}  // namespace

engine::Vec3 UIEventSystem::ScreenToWorld(engine::Vec2 screen) const {
    if (const engine::Camera* camera = gameObject()->GetComponent<engine::Camera>())
        return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    if (const UIRoot* root = engine().scene().FindObjectOfType<UIRoot>())
        return root->ScreenToWorld(screen);
    return {screen.x, screen.y, 0};
}

engine::GameObject* UIEventSystem::HitTest(engine::Vec2 screen) const {
    engine::Vec3 world = ScreenToWorld(screen);
    engine::GameObject* best = nullptr;
    DepthKey bestKey;
    for (engine::BoxCollider* box : engine().scene().FindObjectsOfType<engine::BoxCollider>()) {
        if (!box->IsLive()) continue;
        engine::GameObject* object = box->gameObject();
        // The range check comes first because shifting by a number outside 0..31 is undefined.
        // Layer 5 tests bit value 32.
        if (object->layer < 0 || object->layer > 31 || !(eventMask & (1 << object->layer)))
            continue;
        if (!BoxContains(*box, world)) continue;
        if (const UIPanel* panel = object->GetComponentInParent<UIPanel>())
            if (!panel->IsVisible(world)) continue;
        DepthKey key = KeyOf(*object);
        // The first hit is taken whatever its key, since a box without widget or panel may not
        // beat the default key.
        if (!best || key > bestKey) {
            best = object;
            bestKey = key;
        }
    }
    return best;
}

template <class Fn>
void UIEventSystem::Send(engine::GameObject* target, int fingerId, Fn&& fn) {
    if (!target) return;
    engine::Ref<engine::GameObject> alive(target);
    UIEventSystem* previous = current;
    int previousFinger = currentFinger;
    current = this;
    currentFinger = fingerId;
    // Receivers are gathered before the first call, because a handler may add or remove components
    // and upset a loop over the live list.
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& component : target->Components())
        if (dynamic_cast<UIEventHandler*>(component.get())) receivers.emplace_back(component.get());
    for (const auto& ref : receivers) {
        engine::Component* component = ref.Get();
        // Checked again before each call: an earlier handler may have destroyed or disabled this
        // component, or destroyed the whole object.
        if (!component || !alive || !component->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<UIEventHandler*>(component));
    }
    current = previous;
    currentFinger = previousFinger;
}

void UIEventSystem::Press(int fingerId, engine::Vec2 screen) {
    // A second press of a finger that is still down first ends the old one as a normal release.
    // This also frees its slot before the limit is checked.
    if (presses.count(fingerId)) Release(fingerId, screen);
    if (presses.size() >= static_cast<size_t>(engine::kMaxTouches)) return;
    engine::GameObject* target = HitTest(screen);
    // Stored even when nothing was hit, so sliding onto a button later does not press it, and
    // stored before sending, so handlers already see the finger in Pressed.
    presses[fingerId] = FingerPress{target, screen, screen, false};
    Send(target, fingerId, [](UIEventHandler& h) { h.OnPress(true); });
}

void UIEventSystem::Move(int fingerId, engine::Vec2 screen) {
    auto it = presses.find(fingerId);
    if (it == presses.end()) return;
    engine::Vec2 delta = screen - it->second.last;
    it->second.last = screen;
    engine::GameObject* target = it->second.target.Get();
    if (!it->second.dragging) {
        float threshold = fingerId == kMouseFinger ? mouseDragThreshold : touchDragThreshold;
        if ((screen - it->second.start).Length() <= threshold) return;
        it->second.dragging = true;
        // Without this the way covered below the threshold would be lost: a mouse going from 100
        // to 105 to 112 starts its drag with 12, not 7.
        delta = screen - it->second.start;  // the drag covers the way since the press
        Send(target, fingerId, [](UIEventHandler& h) { h.OnDragStart(); });
    }
    if (delta.x != 0 || delta.y != 0)
        Send(target, fingerId, [delta](UIEventHandler& h) { h.OnDrag(delta); });
}

void UIEventSystem::Release(int fingerId, engine::Vec2 screen) {
    auto it = presses.find(fingerId);
    if (it == presses.end()) return;
    // The last stretch goes through Move, so a jump past the threshold at release counts as a drag
    // and not as a click.
    if (screen.x != it->second.last.x || screen.y != it->second.last.y) Move(fingerId, screen);
    // Looked up again because the handlers run by Move may have removed the entry.
    it = presses.find(fingerId);
    if (it == presses.end()) return;
    // Copied and erased before any event is sent, so handlers already see the finger as up.
    FingerPress press = it->second;
    presses.erase(it);
    engine::GameObject* target = press.target.Get();
    if (!target) return;
    if (press.dragging) Send(target, fingerId, [](UIEventHandler& h) { h.OnDragEnd(); });
    Send(target, fingerId, [](UIEventHandler& h) { h.OnPress(false); });
    // Tested after OnPress(false) has run, so a handler that hides or covers the object there
    // prevents the click.
    if (!press.dragging && HitTest(screen) == target)
        Send(target, fingerId, [](UIEventHandler& h) { h.OnClick(); });
}

void UIEventSystem::Drop(int fingerId) {
    auto it = presses.find(fingerId);
    if (it == presses.end()) return;
    engine::GameObject* target = it->second.target.Get();
    presses.erase(it);
    Send(target, fingerId, [](UIEventHandler& h) { h.OnPress(false); });
}

void UIEventSystem::CancelAll() {
    std::map<int, FingerPress> dropped;
    // The swap empties `presses` first, so handlers may change it without disturbing the loop
    // below.
    dropped.swap(presses);
    for (auto& [finger, press] : dropped)
        Send(press.target.Get(), finger, [](UIEventHandler& h) { h.OnPress(false); });
}

engine::GameObject* UIEventSystem::Pressed(int fingerId) const {
    auto it = presses.find(fingerId);
    return it == presses.end() ? nullptr : it->second.target.Get();
}

void UIEventSystem::Update() {
    ReadInput();
}

void UIEventSystem::OnDisable() {
    // No frame will read the releases while this is disabled, so pressed objects are let go now.
    CancelAll();
}

void UIEventSystem::ReadInput() {
    const engine::Input* input = engine().services().input;
    if (!input) return;
    // Touches move the pointer too; while fingers are on the screen the pointer is not read.
    bool fingers = !input->Touches().empty();
    // Recorded finger presses count as well, so when the last touch vanishes this frame still
    // takes the touch branch and drops it.
    for (const auto& [finger, press] : presses)
        if (finger != kMouseFinger) fingers = true;
    if (fingers) {
        // A mouse press still held when touches begin is settled first: dropped if canceled,
        // otherwise released where the pointer is.
        if (input->PointerCanceled())
            Drop(kMouseFinger);
        else if (presses.count(kMouseFinger))
            Release(kMouseFinger, input->MousePosition());
        for (const engine::Touch& touch : input->Touches()) {
            switch (touch.phase) {
                case engine::TouchPhase::Began:
                    Press(touch.fingerId, touch.position);
                    break;
                case engine::TouchPhase::Moved:
                case engine::TouchPhase::Stationary:
                    Move(touch.fingerId, touch.position);
                    break;
                case engine::TouchPhase::Ended:
                    Release(touch.fingerId, touch.position);
                    break;
                case engine::TouchPhase::Canceled:
                    Drop(touch.fingerId);
                    break;
            }
        }
        // A finger that vanished without an end (the input dropped it) is let go.
        std::vector<int> gone;
        for (const auto& [finger, press] : presses) {
            bool seen = false;
            for (const engine::Touch& touch : input->Touches()) seen |= touch.fingerId == finger;
            // Only collected here, since Drop erases from the map being walked.
            if (!seen) gone.push_back(finger);
        }
        for (int finger : gone) Drop(finger);
        return;
    }
    engine::Vec2 p = input->MousePosition();
    if (input->GetMouseButtonDown(0)) Press(kMouseFinger, p);
    // Comes after the button check, so a press made in the same frame is dropped too and cannot
    // click.
    if (input->PointerCanceled()) Drop(kMouseFinger);
    if (presses.count(kMouseFinger)) {
        // The second test ends the press when the button is no longer held, even if no up event
        // was seen. A press and release within one frame pass through both steps and still click.
        if (input->GetMouseButtonUp(0) || !input->GetMouseButton(0))
            Release(kMouseFinger, p);
        else
            Move(kMouseFinger, p);
    }
}

}  // namespace ui
