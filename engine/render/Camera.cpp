/*
 * Converts points between world and screen space for an orthographic view, and passes drawing on
 * to the renderer. Both conversions share one unscaled camera transform, inverted on the way to
 * the screen, and the same half extents, so a change to one must be mirrored in the other.
 */
#include "engine/render/Camera.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

float Camera::aspect() const {
    if (fixedAspect) return *fixedAspect;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.0f;
}

int Camera::pixelWidth() const {
    // A destroyed texture counts as none; pixelHeight must make the same test, or aspect would mix
    // two pictures' sizes.
    if (targetTexture && !targetTexture->IsDestroyed()) return targetTexture->width();
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (targetTexture && !targetTexture->IsDestroyed()) return targetTexture->height();
    return Screen::height();
}

Mat4 Camera::WorldToCameraMatrix() const {
    return Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()).Inverse();
}

Vec3 Camera::forward() const {
    return transform().rotation().Rotate({0, 0, 1});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = WorldToCameraMatrix().MultiplyPoint(world);
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Maps -halfW..halfW to 0..pixelWidth: with size 5, aspect 2 and 800 pixels, c.x = 5 gives
    // (0.5 + 1) * 0.5 * 800 = 600. Points outside the view are not clamped.
    float sx = halfW != 0 ? (c.x / halfW + 1) * 0.5f * pixelWidth() : 0;
    float sy = halfH != 0 ? (c.y / halfH + 1) * 0.5f * pixelHeight() : 0;
    return {sx, sy, c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    int w = pixelWidth(), h = pixelHeight();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // An empty picture yields the view's centre line instead of dividing by zero.
    Vec3 c{w > 0 ? (screen.x / w * 2 - 1) * halfW : 0, h > 0 ? (screen.y / h * 2 - 1) * halfH : 0,
           screen.z};
    return Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()).MultiplyPoint(c);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    // The caller's z is ignored.
    return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), forward()};
}

bool Camera::Render() {
    Renderer* renderer = engine().services().renderer;
    if (!renderer) {
        Log::Error("render: camera on '" + gameObject()->name +
                   "': Render needs a renderer; nothing drawn");
        return false;
    }
    return renderer->RenderCamera(*this);
}

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (GameObject* object : engine->scene().FindGameObjectsWithTag("MainCamera"))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

}  // namespace engine
