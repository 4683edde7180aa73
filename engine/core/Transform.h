// The placement of a scene object: local position, rotation and scale relative to its parent,
// with world values derived through the parents. The hierarchy (parent and children) lives here.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    Transform* parent() const { return parentTransform; }
    const std::vector<Transform*>& children() const { return childTransforms; }
    size_t childCount() const { return childTransforms.size(); }
    Transform* GetChild(size_t index) const {
        return index < childTransforms.size() ? childTransforms[index] : nullptr;
    }
    // Moves this object under `newParent` (none: to the root). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(Vec3 degrees) { localRotation = localRotation * Quat::Euler(degrees); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }

  private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childTransforms;
};

}  // namespace engine
