/*
 * Fills a mesh with a rectangle in front of the camera, going from screen points to world points
 * and then adding the data that shading needs.
 */
#include "paint/CanvasQuad.h"

namespace paint {

void BuildCanvasQuad(engine::Mesh& mesh, const engine::Camera& camera, engine::Vec2 adjust) {
    mesh.Clear();
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    const float z = camera.nearClipPlane + 0.1f;
    const engine::Vec3 screen[4] = {{0, adjust.y, z},
                                    {0, adjust.y + h, z},
                                    {adjust.x + w, adjust.y + h, z},
                                    {adjust.x + w, adjust.y, z}};
    for (const engine::Vec3& point : screen)
        mesh.vertices.push_back(camera.ScreenToWorldPoint(point));
    mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    // Normals are worked out from the vertices and triangles, so both must be in place first.
    mesh.RecalculateNormals();
    mesh.tangents.assign(4, engine::Vec4{1, 0, 0, -1});
}

}  // namespace paint
