// One camera's list of things to draw in a frame: textured quads (pictures, sprites, widgets)
// and meshes, each at a draw depth. The renderer sorts the list by depth before drawing it;
// higher depths are drawn later (on top) and equal depths keep the order they were added in.
//
// Positions are in world space: a quad is a rectangle in its local XY plane placed by a world
// matrix, a mesh is its object-space vertices placed the same way. A clip rectangle (world XY,
// axis-aligned) limits what an item may cover; the scroll view uses it.
//
// A backdrop quad (a veil that dims a still screen under a pop-up) tells the renderer that what
// is drawn up to and including it may be kept as one picture and shown again while none of it
// changes (see Renderer.h).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/core/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Alpha, Opaque };

struct QuadDraw {
    TexturePtr texture;                    // none: a solid quad of the tint colour
    Mat4 world;                            // local to world
    Rect local{-0.5f, -0.5f, 1.0f, 1.0f};  // the quad in local XY units
    Rect uv{0, 0, 1, 1};                   // part of the texture, in texture coordinates (v up)
    Color tint = Color::White();           // multiplies the texture; its alpha fades the quad
    float depth = 0;
    std::optional<Rect> clip;  // world XY; nothing is drawn outside it
    BlendMode blend = BlendMode::Alpha;
    bool backdrop = false;
};

struct MeshDraw {
    MeshPtr mesh;
    TexturePtr texture;  // none: vertex colours times tint only
    Mat4 world;
    Color tint = Color::White();
    float depth = 0;
    std::optional<Rect> clip;
    BlendMode blend = BlendMode::Alpha;
};

class DrawList {
  public:
    void Add(QuadDraw quad);
    void Add(MeshDraw mesh);
    void Clear();
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    // Stable sort by depth; then Visit(i) walks the items bottom to top.
    void Sort();
    struct Entry {
        float depth;
        bool isMesh;
        size_t index;
    };
    const std::vector<Entry>& Entries() const { return entries; }
    const QuadDraw& Quad(size_t index) const { return quads[index]; }
    const MeshDraw& MeshItem(size_t index) const { return meshes[index]; }

  private:
    std::vector<QuadDraw> quads;
    std::vector<MeshDraw> meshes;
    std::vector<Entry> entries;
};

}  // namespace engine
