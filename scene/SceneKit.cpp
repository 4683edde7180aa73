/*
 * Builds screen pieces by layering components on a plain child object: a group becomes a sprite, a
 * sprite becomes a button, and tweens or touch catchers go on top. The order matters, since a
 * widget needs its picture and size before a collider or catcher is measured from it. No state is
 * kept here: the objects live in the scene tree, and the returned pointers let a screen builder
 * wire them to its panel.
 */
#include "scene/SceneKit.h"

#include <algorithm>
#include <string>

#include "behaviours/MyDestroyObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/NotNowAnswer.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenRotation.h"
#include "ui/UIPanel.h"
#include "ui/UITools.h"
#include "ui/Wiggle.h"

namespace scene {

namespace {
// Both sides must be positive for the given size to count: {120, 0} falls back to pixel-perfect
// just as {0, 0} does. Fractions are cut off, not rounded.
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

engine::Vec3 ArrowSpace(engine::GameObject* grid, engine::Transform* camera, engine::Vec3 local) {
    const engine::Vec3 world = grid->transform().TransformPoint(local);
    // Without a camera the plain world position is returned.
    return camera ? camera->TransformPoint(world) : world;
}

engine::GameObject* AddSprite(engine::GameObject* parent, const std::string& name,
                              const std::string& picture, engine::Vec3 at, int depth,
                              engine::Vec2 size) {
    engine::GameObject* object = AddGroup(parent, name, at);
    auto* sprite = object->AddComponent<ui::UISprite>();
    sprite->spriteName = picture;
    sprite->depth = depth;
    // Comes after the picture is named, because a pixel-perfect size depends on the picture.
    Size(sprite, size);
    return object;
}

engine::GameObject* AddPicture(engine::GameObject* parent, const std::string& name,
                               const std::string& picture, engine::Vec3 at, int depth,
                               engine::Vec2 size) {
    engine::GameObject* object = AddGroup(parent, name, at);
    auto* texture = object->AddComponent<ui::UITexture>();
    // An empty name leaves the widget without a picture until other code sets one.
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
    // Measured from the widget's final size, each side on its own: a 60x200 picture gets a 96x200
    // box.
    box->size = {std::max(kMinTouchSize, static_cast<float>(sprite->width)),
                 std::max(kMinTouchSize, static_cast<float>(sprite->height)), 0};
    object->AddComponent<ui::UIButton>();
    return object;
}

// The largest scale counts for layout: a 205-unit plate with a `grow` of 1.06 reaches about 217
// units, and that extent has to stay inside the play area.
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

// Ends at scale 1, so the object is back at its natural size after each bounce; BackOut overshoots
// slightly before settling there.
ui::TweenScale* AddBounce(engine::GameObject* object) {
    auto* bounce = object->AddComponent<ui::TweenScale>();
    bounce->from = {0.8f, 0.8f, 1};
    bounce->to = {1, 1, 1};
    bounce->duration = 0.25f;
    bounce->method = ui::Ease::BackOut;
    bounce->SetEnabled(false);
    return bounce;
}

engine::GameObject* AddSparkle(engine::GameObject* parent) {
    // Above every picture of a screen, the stamped items included (their depths only grow).
    constexpr int kSparkleDepth = 1 << 20;
    // Offset from the group's centre and side length in UI units, start delay in seconds.
    struct Twinkle {
        engine::Vec3 at;
        float side;
        float delay;
    };
    constexpr Twinkle kTwinkles[] = {
        {{0, 0, 0}, 120, 0}, {{-58, 42, 0}, 64, 0.12f}, {{62, -36, 0}, 56, 0.22f}};
    engine::GameObject* sparkle = AddGroup(parent, "sparkle");
    int index = 0;
    for (const Twinkle& twinkle : kTwinkles) {
        engine::GameObject* piece =
            AddSprite(sparkle, "twinkle" + std::to_string(index), "sparkle", twinkle.at,
                      kSparkleDepth + index, {twinkle.side, twinkle.side});
        ++index;
        piece->transform().localScale = {0, 0, 1};  // until its pop starts
        auto* pop = piece->AddComponent<ui::TweenScale>();
        pop->from = {0.2f, 0.2f, 1};
        pop->to = {1, 1, 1};
        pop->delay = twinkle.delay;
        pop->duration = 0.3f;
        pop->method = ui::Ease::BackOut;
        auto* turn = piece->AddComponent<ui::TweenRotation>();
        turn->from = {0, 0, 0};
        turn->to = {0, 0, 90};
        turn->delay = twinkle.delay;
        turn->duration = 0.7f;
        auto* fade = piece->AddComponent<ui::TweenAlpha>();
        fade->from = 1;
        fade->to = 0;
        // The fade starts halfway through the turn and ends with it, 0.7 seconds after the
        // twinkle's delay.
        fade->delay = twinkle.delay + 0.35f;
        fade->duration = 0.35f;
    }
    // Has to outlast the slowest twinkle, which ends at 0.22 + 0.35 + 0.35 = 0.92 seconds; longer
    // delays or durations need a later removal too.
    sparkle->AddComponent<behaviours::MyDestroyObject>()->destroyTime = 1.0f;
    sparkle->SetActive(false);
    return sparkle;
}

// Call it once the picture has its size, as the catcher's box is computed here from the widget. An
// object without a widget gets neither catcher nor wiggle.
void AnswerTouchesNotNow(engine::GameObject* picture, float amplitude) {
    const auto* widget = picture->GetComponent<ui::UIWidget>();
    if (!widget) return;
    game::NotNowAnswer::AddCatcher(picture,
                                   {std::max(kMinTouchSize, static_cast<float>(widget->width)),
                                    std::max(kMinTouchSize, static_cast<float>(widget->height))});
    picture->AddComponent<ui::Wiggle>()->amplitude = amplitude;
}

// The picture stays visible and the button component stays in place; an object without a box
// collider is left as it is.
void DisableTouch(engine::GameObject* object) {
    if (auto* box = object->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

// `root` itself is not compared. A child's whole subtree is searched before its next sibling, so
// among equal names, such as a plate and its ring, the first in that order wins.
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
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
    // Switched off before the panel and background are added, so the template is never active
    // while it is being filled.
    object->SetActive(false);
    object->AddComponent<ui::UIPanel>();
    AddSprite(object, "Background", background, {0, 0, 0}, 0, {1280, 720});
    return object;
}
}  // namespace scene

#include "ui/PictureLibrary.h"

namespace scene {
// The choice is made at the time of the call, and `fallback` is returned without a check of its
// own.
std::string PictureOr(const std::string& picture, const std::string& fallback) {
    return ui::PictureLibrary::Default().Has(picture) ? picture : fallback;
}
}  // namespace scene
