/*
 * Builds screen objects in layers: AddGroup makes and places a child, AddSprite and AddPicture put
 * a widget on it, and AddButton adds touch to a sprite. The tween helpers then attach motion to a
 * finished object, and the pointers returned let callers adjust the result. FindChild and
 * PictureOr are lookups that change nothing.
 */
#include "scene/SceneKit.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "ui/UIPanel.h"
#include "ui/UITools.h"

namespace scene {

namespace {
// Both sides must be positive for a fixed size; {100, 0} counts as no size and gives the picture's
// own. Fractions are cut off, so 99.9 becomes 99.
void Size(ui::UIWidget* widget, engine::Vec2 size) {
    if (size.x > 0 && size.y > 0) {
        widget->width = static_cast<int>(size.x);
        widget->height = static_cast<int>(size.y);
    } else {
        widget->MakePixelPerfect();
    }
}
}  // namespace

engine::GameObject* AddGroup(engine::GameObject* parent, const std::string& name, engine::Vec3 at) {
    engine::GameObject* object = ui::UITools::AddChild(parent, name);
    object->transform().localPosition = at;
    return object;
}

engine::GameObject* AddSprite(engine::GameObject* parent, const std::string& name,
                              const std::string& picture, engine::Vec3 at, int depth,
                              engine::Vec2 size) {
    engine::GameObject* object = AddGroup(parent, name, at);
    auto* sprite = object->AddComponent<ui::UISprite>();
    sprite->spriteName = picture;
    sprite->depth = depth;
    // Comes after the picture name is set, because pixel-perfect sizing needs a picture to
    // measure.
    Size(sprite, size);
    return object;
}

engine::GameObject* AddPicture(engine::GameObject* parent, const std::string& name,
                               const std::string& picture, engine::Vec3 at, int depth,
                               engine::Vec2 size) {
    engine::GameObject* object = AddGroup(parent, name, at);
    auto* texture = object->AddComponent<ui::UITexture>();
    // An empty name leaves the widget without a picture, for code that supplies one later.
    if (!picture.empty()) texture->SetPicture(picture);
    texture->depth = depth;
    Size(texture, size);
    return object;
}

engine::GameObject* AddButton(engine::GameObject* parent, const std::string& name,
                              const std::string& picture, engine::Vec3 at, int depth,
                              engine::Vec2 size) {
    engine::GameObject* object = AddSprite(parent, name, picture, at, depth, size);
    auto* sprite = object->GetComponent<ui::UISprite>();
    auto* box = object->AddComponent<engine::BoxCollider>();
    // Uses the widget's final size, so it must follow AddSprite. A 60 by 140 picture gets a 96 by
    // 140 box: each side is raised on its own and the picture is not stretched.
    box->size = {std::max(kMinTouchSize, static_cast<float>(sprite->width)),
                 std::max(kMinTouchSize, static_cast<float>(sprite->height)), 0};
    object->AddComponent<ui::UIButton>();
    return object;
}

// Adds a new tween on each call, so call it once per object. It is returned so that a caller can
// change its timing, as the frying flame does.
ui::TweenScale* AddPulse(engine::GameObject* object, bool playing, float grow) {
    auto* pulse = object->AddComponent<ui::TweenScale>();
    pulse->from = {1, 1, 1};
    pulse->to = {grow, grow, 1};
    pulse->duration = 0.45f;
    pulse->method = ui::Ease::EaseInOut;
    pulse->style = ui::UITweener::Style::PingPong;
    pulse->SetEnabled(playing);
    return pulse;
}

// Ends at scale 1, so the object rests at its normal size after a press. BackOut overshoots
// slightly before settling, and the tween stays off until something plays it.
ui::TweenScale* AddBounce(engine::GameObject* object) {
    auto* bounce = object->AddComponent<ui::TweenScale>();
    bounce->from = {0.8f, 0.8f, 1};
    bounce->to = {1, 1, 1};
    bounce->duration = 0.25f;
    bounce->method = ui::Ease::BackOut;
    bounce->SetEnabled(false);
    return bounce;
}

void DisableTouch(engine::GameObject* object) {
    // Does nothing on an object without a box collider. Any pulse on the object is left as it was,
    // so callers choose that separately.
    if (auto* box = object->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    // A child is compared before its descendants, and its whole subtree is searched before the
    // next sibling. With duplicate names the first in that order wins, and the root itself is
    // never a match.
    for (engine::Transform* child : root->transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (engine::GameObject* found = FindChild(&child->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace scene

namespace scene {
engine::GameObject* AddScreenTemplate(engine::GameObject* parent, const std::string& name,
                                      const std::string& background) {
    engine::GameObject* object = ui::UITools::AddChild(parent, name);
    // Switched off before anything is added, so the template is never active with a component on
    // it.
    object->SetActive(false);
    object->AddComponent<ui::UIPanel>();
    // Depth 0 puts the background behind the screens' other widgets, which use depths from 1 up.
    AddSprite(object, "Background", background, {0, 0, 0}, 0, {1280, 720});
    return object;
}
}  // namespace scene

#include "ui/PictureLibrary.h"

namespace scene {
std::string PictureOr(const std::string& picture, const std::string& fallback) {
    // The fallback is not looked up, so it has to be a picture that the library has.
    return ui::PictureLibrary::Default().Has(picture) ? picture : fallback;
}
}  // namespace scene
