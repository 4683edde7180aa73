// The canvas's full-screen quad: four corners taken from screen points of the paint camera,
// each turned into a world point at the near clip plane + 0.1 in front of it, with texture
// coordinates (0,0) bottom left to (1,1) top right. W and H are the camera's pixel size and
// (ax, ay) the canvas size correction:
//   vertex 0  (0, ay)           uv (0, 0)
//   vertex 1  (0, ay + H)       uv (0, 1)
//   vertex 2  (ax + W, ay + H)  uv (1, 1)
//   vertex 3  (ax + W, ay)      uv (1, 0)
// Triangles (0, 1, 2) and (0, 2, 3); normals from the triangles, tangents (1, 0, 0, -1). The
// left edge stays at screen x = 0; the correction moves the right edge, and the bottom and top
// together. The points are written as the mesh's own coordinates, so the canvas object is
// expected to sit unmoved at the world origin.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/Camera.h"

namespace paint {

// Replaces everything in `mesh` by the quad.
void BuildCanvasQuad(engine::Mesh& mesh, const engine::Camera& camera, engine::Vec2 adjust);

}  // namespace paint
