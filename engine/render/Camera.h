// An orthographic camera. It looks along its object's local +z axis with local +y up; the view
// spans orthographicSize world units above and below its centre and orthographicSize * aspect
// to either side, and sees what lies between nearClipPlane and farClipPlane in front of it.
//
// Screen points are pixels with the origin at the bottom-left of the camera's picture (the game
// screen, or targetTexture when one is set); their z is the distance in front of the camera.
// Each frame the renderer draws every enabled camera of an active object that has no target
// texture, in ascending depth, each showing the drawables whose layer is in its culling mask.
// Render() draws the camera once at the moment of the call (see there).
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Ray.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
  public:
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Black();
    // Set: the camera draws only through Render(), into this texture's pixels.
    TexturePtr targetTexture;

    // Width over height: pixelWidth / pixelHeight unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float value) { fixedAspect = value; }
    void ResetAspect() { fixedAspect.reset(); }

    // The size of the camera's picture: the target texture's, else the game screen's.
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the screen point: distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Starts on the near plane under the screen point and runs along the view direction.
    Ray ScreenPointToRay(Vec3 screen) const;
    Vec3 forward() const;

    // Maps world points to camera space (x right, y up, z forward); no scale.
    Mat4 WorldToCameraMatrix() const;

    // Draws this camera once, now: into targetTexture's pixels (applied) when set, else over the
    // game screen as it is (a following ReadPixels reads it). Needs a renderer; false (logged)
    // without one.
    bool Render();

    // The first enabled camera tagged "MainCamera" on an active object of the current scene.
    static Camera* main();

  private:
    std::optional<float> fixedAspect;
};

}  // namespace engine
