/*
 * Casts rays against a triangle mesh and computes its bounds, both in world space. Cast and
 * WorldBounds each ask CurrentMesh for the mesh and transform its vertices afresh, keeping nothing
 * between calls. A changed mesh or transform therefore shows at once, but each cast costs time in
 * proportion to the mesh.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"

namespace engine {

// The collider's own mesh wins over the filter's. The pointer returned does not own the mesh.
const Mesh* MeshCollider::CurrentMesh() const {
    if (sharedMesh) return sharedMesh.get();
    MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

std::optional<RaycastHit> MeshCollider::Cast(const Ray& ray, float maxDistance) const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh || !mesh->IsValid() || mesh->triangles.empty()) return std::nullopt;
    Mat4 m = transform().LocalToWorldMatrix();
    std::vector<Vec3> world(mesh->vertices.size());
    for (size_t i = 0; i < world.size(); ++i) world[i] = m.MultiplyPoint(mesh->vertices[i]);

    std::optional<RaycastHit> best;
    // The bound leaves out an incomplete triple at the end of the index list.
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        int ia = mesh->triangles[i], ib = mesh->triangles[i + 1], ic = mesh->triangles[i + 2];
        Vec3 a = world[ia], b = world[ib], c = world[ic];
        // Moller-Trumbore, both faces.
        Vec3 e1 = b - a, e2 = c - a;
        Vec3 p = Vec3::Cross(ray.direction, e2);
        float det = Vec3::Dot(e1, p);
        // The ray runs along the triangle's plane or the triangle has no area; dividing by det
        // would give useless numbers.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vec3 s = ray.origin - a;
        float u = Vec3::Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vec3 q = Vec3::Cross(s, e1);
        float v = Vec3::Dot(ray.direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float t = Vec3::Dot(e2, q) * inv;
        if (t < 0 || t > maxDistance) continue;
        // On equal distances the earlier triangle stays.
        if (best && t >= best->distance) continue;
        RaycastHit hit;
        hit.distance = t;
        hit.point = ray.GetPoint(t);
        Vec3 n = Vec3::Cross(e1, e2);
        float len = n.Length();
        hit.normal = len > 0 ? n / len : Vec3{};
        // Turns the normal to face against the ray, whichever side was hit.
        if (Vec3::Dot(hit.normal, ray.direction) > 0) hit.normal = -hit.normal;
        if (!mesh->uv.empty()) {
            // u and v are the weights of b and c, and a gets the rest: u 0.25 and v 0.25 leave w
            // 0.5.
            float w = 1 - u - v;
            Vec2 ta = mesh->uv[ia], tb = mesh->uv[ib], tc = mesh->uv[ic];
            hit.textureCoord = {ta.x * w + tb.x * u + tc.x * v, ta.y * w + tb.y * u + tc.y * v};
        }
        hit.triangleIndex = static_cast<int>(i / 3);
        hit.collider = const_cast<MeshCollider*>(this);
        hit.transform = &transform();
        best = hit;
    }
    return best;
}

std::optional<Bounds> MeshCollider::WorldBounds() const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh || mesh->vertices.empty()) return std::nullopt;
    Mat4 m = transform().LocalToWorldMatrix();
    float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex sets both corners.
    Bounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const Vec3& local : mesh->vertices) {
        Vec3 v = m.MultiplyPoint(local);
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

}  // namespace engine
