// A triangle mesh: vertex positions (object space), texture coordinates, optional vertex colours,
// normals and tangents, and triangles as index triples. Meshes are shared (std::shared_ptr)
// between the mesh filter that shows one and the mesh collider that ray casts against it, so a
// rebuilt mesh is seen by both.
//
// A mesh whose arrays disagree (uvs or colours not one per vertex, an index out of range, a
// triangle list not a multiple of 3) is drawn and hit only where it makes sense: IsValid() says
// whether it does, and the renderer and colliders skip an invalid mesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

struct Bounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
  public:
    static MeshPtr Create() { return std::make_shared<Mesh>(); }
    // A quad in the XY plane centred on the origin, facing -z (towards a default camera), with
    // uv (0,0) at the bottom-left and (1,1) at the top-right corner. Triangles (0,1,2), (0,2,3)
    // over the corners bottom-left, top-left, top-right, bottom-right.
    static MeshPtr Quad(float width = 1, float height = 1);

    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<int> triangles;

    void Clear();
    void RecalculateNormals();
    Bounds bounds() const;
    bool IsValid() const;
    size_t TriangleCount() const { return triangles.size() / 3; }
};

}  // namespace engine
