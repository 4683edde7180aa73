/*
 * Stores quads and meshes in separate arrays and sorts only small entries that refer to them, so
 * the items themselves stay in place.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Add(QuadDraw quad) {
    // The index is read before the push, so it names the slot this quad will fill.
    entries.push_back({quad.depth, false, quads.size()});
    quads.push_back(std::move(quad));
}

void DrawList::Add(MeshDraw mesh) {
    entries.push_back({mesh.depth, true, meshes.size()});
    meshes.push_back(std::move(mesh));
}

void DrawList::Clear() {
    quads.clear();
    meshes.clear();
    entries.clear();
}

void DrawList::Sort() {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
}

}  // namespace engine
