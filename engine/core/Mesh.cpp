/*
 * Builds and measures triangle meshes held in plain parallel arrays. Normals are derived from the
 * triangles only once the mesh passes its validity check, so no index can leave the vertex array,
 * while bounds reads vertices alone. Nothing is cached: after editing geometry, the caller must
 * run the normal calculation again.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <limits>

namespace engine {

MeshPtr Mesh::Quad(float width, float height) {
    MeshPtr mesh = Create();
    float hw = width * 0.5f, hh = height * 0.5f;
    mesh->vertices = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    mesh->tangents.assign(4, Vec4(1, 0, 0, -1));
    return mesh;
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    normals.clear();
    tangents.clear();
    triangles.clear();
}

void Mesh::RecalculateNormals() {
    // An invalid mesh keeps these zero normals, still one per vertex.
    normals.assign(vertices.size(), Vec3{});
    if (!IsValid()) return;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The cross product's length is twice the triangle's area, so larger faces weigh more. A 1
        // by 1 quad gives (0,1,0) x (1,1,0) = (0,0,-1).
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float len = n.Length();
        // Vertices without a face keep a zero normal instead of dividing by zero.
        if (len > 0) n = n / len;
    }
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    float inf = std::numeric_limits<float>::infinity();
    // Inverted limits, so the first vertex replaces both corners.
    Bounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const Vec3& v : vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    int count = static_cast<int>(vertices.size());
    return std::all_of(triangles.begin(), triangles.end(),
                       [count](int i) { return i >= 0 && i < count; });
}

}  // namespace engine
