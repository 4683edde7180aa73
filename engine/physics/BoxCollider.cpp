#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct OrientedBox {
    Vec3 centre;
    Vec3 axis[3];   // unit axes
    float half[3];  // half extents along them
};

Vec3 Unit(Vec3 v) {
    float len = v.Length();
    return len > 0 ? v / len : Vec3{};
}

OrientedBox WorldBox(const Transform& t, Vec3 center, Vec3 size) {
    Mat4 m = t.LocalToWorldMatrix();
    OrientedBox box;
    box.centre = m.MultiplyPoint(center);
    Vec3 columns[3] = {
        {m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
    float sizes[3] = {size.x, size.y, size.z};
    for (int i = 0; i < 3; ++i) {
        box.axis[i] = Unit(columns[i]);
        box.half[i] = columns[i].Length() * std::fabs(sizes[i]) * 0.5f;
    }
    // A zero scale leaves an axis without a direction; rebuild it from the other two.
    for (int i = 0; i < 3; ++i)
        if (box.axis[i].Length() == 0)
            box.axis[i] = Unit(Vec3::Cross(box.axis[(i + 1) % 3], box.axis[(i + 2) % 3]));
    return box;
}
}  // namespace

std::optional<RaycastHit> BoxCollider::Cast(const Ray& ray, float maxDistance) const {
    OrientedBox box = WorldBox(transform(), center, size);
    float tEnter = -std::numeric_limits<float>::infinity(),
          tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 1;
    Vec3 toCentre = box.centre - ray.origin;
    for (int i = 0; i < 3; ++i) {
        if (box.axis[i].Length() == 0) return std::nullopt;  // degenerate placement
        float e = Vec3::Dot(box.axis[i], toCentre);
        float f = Vec3::Dot(box.axis[i], ray.direction);
        if (std::fabs(f) < 1e-12f) {
            if (std::fabs(e) > box.half[i]) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        float t1 = (e - box.half[i]) / f, t2 = (e + box.half[i]) / f;
        float sign = -1;  // entering through the face on the -axis side
        if (t1 > t2) std::swap(t1, t2), sign = 1;
        if (t1 > tEnter) tEnter = t1, enterAxis = i, enterSign = sign;
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    float t = tEnter;
    if (t < 0) {
        if (tExit < 0) return std::nullopt;
        t = 0;  // the ray starts inside the box
        enterAxis = -1;
    }
    if (t > maxDistance) return std::nullopt;
    RaycastHit hit;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.collider = const_cast<BoxCollider*>(this);
    hit.transform = &transform();
    if (enterAxis >= 0) {
        hit.normal = box.axis[enterAxis] * enterSign;
        // The face's own (u, v) axes: x faces run along z and y, y faces along x and z, z faces
        // along x and y.
        static constexpr int kFaceAxes[3][2] = {{2, 1}, {0, 2}, {0, 1}};
        int a = kFaceAxes[enterAxis][0], b = kFaceAxes[enterAxis][1];
        Vec3 rel = hit.point - box.centre;
        auto coord = [&](int k) {
            return box.half[k] > 0 ? (Vec3::Dot(rel, box.axis[k]) / box.half[k] + 1) * 0.5f : 0.5f;
        };
        hit.textureCoord = {coord(a), coord(b)};
    } else {
        hit.normal = -ray.direction;
    }
    return hit;
}

std::optional<Bounds> BoxCollider::WorldBounds() const {
    OrientedBox box = WorldBox(transform(), center, size);
    Vec3 extent{};
    for (int i = 0; i < 3; ++i) {
        Vec3 a = box.axis[i] * box.half[i];
        extent = extent + Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    return Bounds{box.centre - extent, box.centre + extent};
}

}  // namespace engine
