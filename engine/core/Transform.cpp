/*
 * Keeps the hierarchy links and converts between local and world placement. Only local values are
 * stored; world ones are worked out on each call by recursing through the parents, so moving a
 * parent needs no update of its children. The world setters go the other way, undoing the parent's
 * transform to find the local value.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->childTransforms;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
}

// Counts a transform as a child of itself, which is also what makes SetParent refuse to put an
// object under itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world values must be read before the link changes, since they derive from the old
    // parent.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner->activeInHierarchy();
    DetachFromParent();
    if (newParent) {
        parentTransform = newParent;
        newParent->childTransforms.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 has no usable
        // quotient, so the world value becomes the local one.
        auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                      divide(worldScale.z, parentScale.z)};
    }
    owner->RefreshActivation(wasActive);
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    return parentTransform ? parentTransform->LocalToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    return parentTransform ? parentTransform->LocalToWorldMatrix().MultiplyPoint(localPosition)
                           : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition =
        parentTransform ? parentTransform->WorldToLocalMatrix().MultiplyPoint(world) : world;
}

Quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    localRotation = parentTransform ? parentTransform->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale().Scaled(localScale) : localScale;
}

}  // namespace engine
