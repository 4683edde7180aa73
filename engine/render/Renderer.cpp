#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawDamage.h"
#include "engine/render/Drawable.h"
#include "engine/render/ImageFile.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because converting a float
// outside the byte's range is undefined.
SDL_Color ToSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Products are not clamped here; ToSdl does that when the vertex colour is made.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Maps world points to SDL pixels of a target through one camera (or straight through, for
// screen-pixel lists).
struct Projection {
    // Apply reads this only when `camera` is set.
    Mat4 worldToCamera;
    float scaleX = 1, scaleY = 1;  // camera units to pixels
    float halfW = 0, halfH = 0;    // target half size in pixels
    int targetHeight = 0;
    // The infinite defaults let every depth pass for projections that have no camera.
    float nearClip = -std::numeric_limits<float>::infinity();
    float farClip = std::numeric_limits<float>::infinity();
    bool camera = false;

    // orthographicSize is half the view's height in camera units. With size 5 on a 1280x720 target
    // scaleY is 360 / 5 = 72 pixels a unit, and an aspect of 16:9 gives the same scaleX. The
    // aspect is the camera's own, not w / h, so the two scales can differ. A zero size gives scale
    // 0: all points land on the target's centre and the draw is later skipped as covering no area.
    static Projection ForCamera(const Camera& cam, int w, int h) {
        Projection p;
        p.camera = true;
        p.worldToCamera = cam.WorldToCameraMatrix();
        float halfHeight = cam.orthographicSize, halfWidth = cam.orthographicSize * cam.aspect();
        p.halfW = w * 0.5f;
        p.halfH = h * 0.5f;
        p.scaleX = halfWidth != 0 ? p.halfW / halfWidth : 0;
        p.scaleY = halfHeight != 0 ? p.halfH / halfHeight : 0;
        p.targetHeight = h;
        p.nearClip = cam.nearClipPlane;
        p.farClip = cam.farClipPlane;
        return p;
    }
    // Only the height is needed, to turn y over; x passes through unchanged.
    static Projection ForScreen(int h) {
        Projection p;
        p.targetHeight = h;
        return p;
    }

    // World point to (SDL x, SDL y, camera z).
    Vec3 Apply(Vec3 world) const {
        // World y grows up and SDL y down: on a target 720 high, y = 100 becomes 620.
        if (!camera) return {world.x, targetHeight - world.y, 0};
        Vec3 c = worldToCamera.MultiplyPoint(world);
        return {halfW + c.x * scaleX, targetHeight - (halfH + c.y * scaleY), c.z};
    }
    // Both planes count as inside. Takes the z that Apply returns, not a world z.
    bool Visible(float z) const { return z >= nearClip && z <= farClip; }

    // No clip stays none, which means no clipping, while a clip that shrinks to zero size comes
    // back as an empty rectangle, which callers take as nothing to draw. The two must not be mixed
    // up.
    std::optional<SDL_Rect> Clip(const std::optional<Rect>& clip) const {
        if (!clip) return std::nullopt;
        // All four corners are mapped because a turned camera can make any of them the outermost;
        // the result is their bounding box, since SDL clips only to upright rectangles.
        Vec3 corners[4] = {
            Apply({clip->xMin(), clip->yMin(), 0}), Apply({clip->xMax(), clip->yMin(), 0}),
            Apply({clip->xMin(), clip->yMax(), 0}), Apply({clip->xMax(), clip->yMax(), 0})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec3& c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        // The edges are rounded, not the size, so clips that share an edge still meet without gap
        // or overlap. From x 10.4 to 20.6 the edges become 10 and 21 and the width 11.
        int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
        int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
        return SDL_Rect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
};
// Points that do not spread in both directions on screen (an object scaled to nothing) cover no
// pixel: such a draw is skipped before its texture is uploaded.
bool SpansAnArea(const SDL_Vertex* v, size_t count) {
    if (count == 0) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // Only the bounding box is tested, so points on a slanted line still pass.
    return x1 > x0 && y1 > y0;
}

// The target pixels that drawing these vertices may touch, a pixel to spare, within the clip.
RectInt PixelBounds(const SDL_Vertex* v, size_t count, const std::optional<SDL_Rect>& clip) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // Far beyond any target, coordinates are cut before they are turned into whole pixels.
    auto pixel = [](float f) {
        constexpr float kFar = 1 << 24;
        return static_cast<int>(std::clamp(f, -kFar, kFar));
    };
    int left = pixel(std::floor(x0)) - 1;
    int top = pixel(std::floor(y0)) - 1;
    int right = pixel(std::ceil(x1)) + 1;
    int bottom = pixel(std::ceil(y1)) + 1;
    if (clip) {
        left = std::max(left, clip->x), top = std::max(top, clip->y);
        right = std::min(right, clip->x + clip->w), bottom = std::min(bottom, clip->y + clip->h);
    }
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A quad that lands upright and unmirrored on whole texture pixels can be drawn as a plain
// rectangle copy, which SDL does several times faster than triangles.
struct UprightCopy {
    // All zero when there is no texture to copy from.
    SDL_Rect source;  // texture pixels, y from the bottom
    SDL_FRect destination;
};

std::optional<UprightCopy> UprightRect(const SDL_Vertex v[4], const QuadDraw& quad) {
    // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (SDL y grows down).
    constexpr float kEps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
    if (!same(v[0].position.x, v[1].position.x) || !same(v[2].position.x, v[3].position.x) ||
        !same(v[0].position.y, v[3].position.y) || !same(v[1].position.y, v[2].position.y))
        return std::nullopt;
    float left = v[0].position.x, right = v[3].position.x, top = v[1].position.y,
          bottom = v[0].position.y;
    if (!(right > left) || !(bottom > top)) return std::nullopt;
    UprightCopy copy;
    copy.destination = {left, top, right - left, bottom - top};
    if (!quad.texture) {
        copy.source = {};
        return copy;
    }
    const Rect& uv = quad.uv;
    if (!(uv.width > 0) || !(uv.height > 0)) return std::nullopt;
    float w = static_cast<float>(quad.texture->width()),
          h = static_cast<float>(quad.texture->height());
    float x0 = uv.xMin() * w, x1 = uv.xMax() * w, y0 = uv.yMin() * h, y1 = uv.yMax() * h;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < kEps; };
    if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return std::nullopt;
    if (x0 < -kEps || y0 < -kEps || x1 > w + kEps || y1 > h + kEps) return std::nullopt;
    copy.source = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                   static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    return copy;
}
// A mesh that is one upright rectangle (four corners, two triangles covering it, texture
// corners matching the screen corners), such as the paint canvas's quad, as a rectangle copy.
std::optional<UprightCopy> UprightMeshRect(const Mesh& mesh, const std::vector<SDL_Vertex>& v,
                                           const MeshDraw& item) {
    if (v.size() != 4 || mesh.triangles.size() != 6) return std::nullopt;
    float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
    for (const SDL_Vertex& p : v) {
        left = std::min(left, p.position.x), right = std::max(right, p.position.x);
        top = std::min(top, p.position.y), bottom = std::max(bottom, p.position.y);
    }
    // Order the corners bottom-left, top-left, top-right, bottom-right.
    constexpr float kEps = 1e-3f;
    int corner[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        bool isLeft = std::fabs(v[i].position.x - left) < kEps,
             isRight = std::fabs(v[i].position.x - right) < kEps;
        bool isTop = std::fabs(v[i].position.y - top) < kEps,
             isBottom = std::fabs(v[i].position.y - bottom) < kEps;
        int slot = isLeft && isBottom    ? 0
                   : isLeft && isTop     ? 1
                   : isRight && isTop    ? 2
                   : isRight && isBottom ? 3
                                         : -1;
        if (slot < 0 || corner[slot] >= 0) return std::nullopt;
        corner[slot] = i;
    }
    // The two triangles must cover the rectangle: their areas add up to its area.
    auto area = [&](int a, int b, int c) {
        const SDL_FPoint &p = v[a].position, &q = v[b].position, &r = v[c].position;
        return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    };
    const std::vector<int>& t = mesh.triangles;
    float covered = area(t[0], t[1], t[2]) + area(t[3], t[4], t[5]);
    float full = (right - left) * (bottom - top);
    if (std::fabs(covered - full) > kEps * std::max(1.0f, full) || area(t[0], t[1], t[2]) <= 0 ||
        area(t[3], t[4], t[5]) <= 0)
        return std::nullopt;
    // Texture corners must line up with the screen corners (tex coords here have t = 1 - v).
    const SDL_FPoint bl = v[corner[0]].tex_coord, tl = v[corner[1]].tex_coord,
                     tr = v[corner[2]].tex_coord, br = v[corner[3]].tex_coord;
    if (std::fabs(bl.x - tl.x) > kEps || std::fabs(br.x - tr.x) > kEps ||
        std::fabs(bl.y - br.y) > kEps || std::fabs(tl.y - tr.y) > kEps)
        return std::nullopt;
    QuadDraw quad;
    quad.texture = item.texture;
    quad.uv = Rect::MinMax(bl.x, 1 - bl.y, tr.x, 1 - tr.y);
    SDL_Vertex ordered[4] = {v[corner[0]], v[corner[1]], v[corner[2]], v[corner[3]]};
    return UprightRect(ordered, quad);
}
// What a frame's drawing needs of one of its cameras, kept until the next frame.
struct FrameCamera {
    Projection projection;
    CameraClearFlags clearFlags;
    Color background;
    bool Clears() const { return clearFlags == CameraClearFlags::SolidColor; }
};

// A 64-bit FNV-1a digest of what a frame draws up to its backdrop: the cameras' projections and
// clears, and every item's texture (by serial and revision), placement, tint, clip and blending.
// Equal digests in two frames mean the same pixels.
class DrawDigest {
  public:
    uint64_t value() const { return hash; }
    void Bytes(const void* data, size_t size) {
        const auto* byte = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ byte[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    template <typename T>
    void AddAll(const std::vector<T>& values) {
        Add(values.size());
        if (!values.empty()) Bytes(values.data(), values.size() * sizeof(T));
    }
    // A digest of all but the pictures' pixels (their revisions).
    static DrawDigest ApartFromPixels(const DrawDigest& from) {
        DrawDigest digest = from;
        digest.withPixels = false;
        return digest;
    }
    void Add(const TexturePtr& texture) {
        Add(texture ? texture->Serial() : 0);
        if (!texture) return;
        if (withPixels) Add(texture->Revision());
        Add(texture->width()), Add(texture->height()), Add(texture->format());
        Add(texture->filterMode), Add(texture->wrapMode), Add(texture->IsDestroyed());
    }
    void Add(const std::optional<Rect>& clip) {
        Add(clip.has_value());
        if (clip) Add(*clip);
    }
    void Add(const QuadDraw& quad) {
        Add(quad.texture), Add(quad.world), Add(quad.local), Add(quad.uv), Add(quad.tint);
        Add(quad.depth), Add(quad.clip), Add(quad.blend), Add(quad.backdrop);
    }
    void Add(const MeshDraw& item) {
        Add(item.mesh != nullptr);
        if (item.mesh) {
            AddAll(item.mesh->vertices), AddAll(item.mesh->uv), AddAll(item.mesh->colors);
            AddAll(item.mesh->triangles);
        }
        Add(item.texture), Add(item.world), Add(item.tint), Add(item.depth), Add(item.clip);
        Add(item.blend);
    }
    void Add(const FrameCamera& camera) {
        const Projection& projection = camera.projection;
        Add(camera.clearFlags), Add(camera.background);
        Add(projection.worldToCamera), Add(projection.scaleX), Add(projection.scaleY);
        Add(projection.halfW), Add(projection.halfH), Add(projection.targetHeight);
        Add(projection.nearClip), Add(projection.farClip);
    }

  private:
    uint64_t hash = 1469598103934665603ull;
    bool withPixels = true;
};

// An upright picture copy's place on the target, as the rectangle copy places it.
render::DrawnPicture PictureDrawn(const TexturePtr& texture, const UprightCopy& copy,
                                  uint64_t placement) {
    const SDL_FRect& d = copy.destination;
    return {texture,
            texture->Serial(),
            texture->Revision(),
            placement,
            {copy.source.x, copy.source.y, copy.source.w, copy.source.h},
            {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
             static_cast<int>(d.h)}};
}
}  // namespace

struct Renderer::Impl {
    std::unique_ptr<render::RenderDevice> device;
    struct Overlay {
        int id;
        std::function<void(ScreenPainter&)> draw;
    };
    std::vector<Overlay> overlays;
    int nextOverlayId = 1;
    std::vector<int> hookIds;
    DrawList list;
    std::vector<DrawList> cameraLists;  // one per camera of the frame, in drawing order
    // The backdrop kept on the device: the digest of what it shows, the digest of the last frame
    // that had a backdrop, and whether the last frame showed the kept one.
    std::optional<uint64_t> keptBackdrop;
    std::optional<uint64_t> lastBackdrop;
    bool backdropShown = false;
    Stats stats;
    Stats current;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Drawing only what changed: what the last frame drew, and whether the game target still
    // shows just that plus the rectangles painted over it since (overlays, straight painting).
    bool drawOnlyChanges = true;
    std::vector<render::DrawnItem> lastDrawn, drawn;
    bool targetShowsLastDrawn = false;
    std::vector<RectInt> painted;
    bool drawingFrame = false;  // within RenderCameras or PrepareDrawing, not painting over
    // The last frame's cameras and how its game target was drawn.
    std::vector<FrameCamera> frameCameras;
    size_t frameFirst = 0;
    std::optional<std::pair<size_t, size_t>> frameVeil;
    bool frameFromBackdrop = false;
    // Overlays: drawn after the cameras, they are first recorded, and drawn only when they
    // differ from the last frame's or the cameras drew over them. Between the cameras and the
    // overlays, the target may show the last frame's overlay pixels within overlayShown.
    bool recordingOverlays = false;
    DrawList overlayItems;
    std::vector<render::DrawnItem> lastOverlay, overlayDrawn;
    std::optional<RectInt> overlayShown;
    bool overlayIntact = false;  // the target shows the cameras and lastOverlay over them
    bool drewNothing = false;    // the last frame left the whole target as it was

    void DrawSorted(DrawList& items, const Projection& projection);
    // Entries [from, to) of a sorted list.
    void DrawEntries(const DrawList& items, size_t from, size_t to, const Projection& projection);
    void BuildList(Camera& camera, Scene& scene, DrawList& into);
    void DrawFrame(const std::vector<Camera*>& cameras, int w, int h);
    // An item's vertices on the target and its clip; false when it draws nothing.
    bool QuadVertices(const QuadDraw& quad, const Projection& projection, SDL_Vertex v[4],
                      std::optional<SDL_Rect>& clip) const;
    bool MeshVertices(const MeshDraw& item, const Projection& projection,
                      std::optional<SDL_Rect>& clip);  // into `vertices`
    void DrawQuad(const QuadDraw& quad, const Projection& projection);
    void DrawMesh(const MeshDraw& mesh, const Projection& projection);
    // What a frame draws from camera `first` on, for telling what changed since the last.
    void ListDrawn(size_t first, int w, int h);
    // An item of a list drawn through a projection, for telling what changed (DrawDamage.h);
    // `view` sums up the camera.
    render::DrawnItem ItemDrawn(const DrawList& items, const DrawList::Entry& entry,
                                const Projection& projection, const DrawDigest& view);
    // A drawn quad whose vertices and clip on the target are these.
    static render::DrawnItem QuadDrawn(const QuadDraw& quad, const SDL_Vertex v[4],
                                       const std::optional<SDL_Rect>& clip, const DrawDigest& view);
    // The frame's cameras' items from (camera c, entry e) on, each camera's clear with it.
    void DrawEntriesFrom(size_t c, size_t e);
    void DrawCamera(Camera& camera, Scene& scene, int w, int h);
    // The game target's part of the last frame's drawing, as RenderCameras drew it: whole, or
    // within rectangles (false when a rectangle cut a picture SDL stretches itself: then the
    // rectangles may differ and the caller draws whole).
    void DrawGameTarget();
    // Whether the frame's first item, right after its clear, sets every pixel of the target,
    // so that the clear is not needed: an upright opaque picture or fill over all of it.
    bool FirstItemPaintsOverAll() const;
    bool DrawGameTargetWithin(const std::vector<RectInt>& rects);
    // Draws the cameras anew where the target shows the last frame's overlays over this
    // frame's cameras (see DrawOverlays), so that a read sees only the cameras' pixels.
    void RestoreUnderOverlays();
    void DrawOverlays(std::vector<Overlay>& drawers);

    class Painter : public ScreenPainter {
      public:
        explicit Painter(Impl& impl) : impl(impl) {}
        int width() const override { return impl.device->width(); }
        int height() const override { return impl.device->height(); }
        void Fill(Rect r, Color colour) override {
            QuadDraw quad;
            quad.local = r;
            quad.tint = colour;
            Draw(std::move(quad));
        }
        void DrawTexture(const TexturePtr& texture, Rect r, Color tint, Rect uv) override {
            if (!texture) return;
            QuadDraw quad;
            quad.texture = texture;
            quad.local = r;
            quad.tint = tint;
            quad.uv = uv;
            Draw(std::move(quad));
        }
        void DrawScreenList(DrawList& list) override {
            list.Sort();
            if (!impl.recordingOverlays) {
                impl.DrawSorted(list, Projection::ForScreen(impl.device->targetHeight()));
                return;
            }
            for (const DrawList::Entry& e : list.Entries())
                if (e.isMesh)
                    impl.overlayItems.Add(list.MeshItem(e.index));
                else
                    impl.overlayItems.Add(list.Quad(e.index));
        }

      private:
        void Draw(QuadDraw quad) {
            if (impl.recordingOverlays)
                impl.overlayItems.Add(std::move(quad));
            else
                impl.DrawQuad(quad, Projection::ForScreen(impl.device->targetHeight()));
        }
        Impl& impl;
    };
    // Keeps a reference to this Impl, which therefore must stay at its address; the Renderer holds
    // it by pointer.
    Painter painter{*this};
};

// Does not sort: the caller must have done so.
void Renderer::Impl::DrawSorted(DrawList& items, const Projection& projection) {
    DrawEntries(items, 0, items.Entries().size(), projection);
}

void Renderer::Impl::DrawEntries(const DrawList& items, size_t from, size_t to,
                                 const Projection& projection) {
    const std::vector<DrawList::Entry>& entries = items.Entries();
    for (size_t i = from; i < to && i < entries.size(); ++i) {
        const DrawList::Entry& e = entries[i];
        if (e.isMesh)
            DrawMesh(items.MeshItem(e.index), projection);
        else
            DrawQuad(items.Quad(e.index), projection);
    }
    // Items set their own clip and leave it behind; left on, it would cut whatever is drawn next,
    // such as the backdrop copy.
    device->SetClip(std::nullopt);
}

bool Renderer::Impl::QuadVertices(const QuadDraw& quad, const Projection& projection,
                                  SDL_Vertex v[4], std::optional<SDL_Rect>& clip) const {
    if (quad.tint.a <= 0 && quad.blend == BlendMode::Alpha) return false;
    if (quad.texture && (quad.texture->IsDestroyed() || quad.texture->width() == 0)) return false;
    if (projection.camera) {
        Vec3 origin = projection.Apply(
            quad.world.MultiplyPoint({quad.local.center().x, quad.local.center().y, 0}));
        if (!projection.Visible(origin.z)) return false;
    }
    clip = projection.Clip(quad.clip);
    if (clip && (clip->w <= 0 || clip->h <= 0)) return false;
    const Rect& l = quad.local;
    Vec3 corners[4] = {{l.xMin(), l.yMin(), 0},
                       {l.xMin(), l.yMax(), 0},
                       {l.xMax(), l.yMax(), 0},
                       {l.xMax(), l.yMin(), 0}};
    bool clampUv = !quad.texture || quad.texture->wrapMode == TextureWrapMode::Clamp;
    auto uvc = [clampUv](float v) { return clampUv ? std::clamp(v, 0.0f, 1.0f) : v; };
    Vec2 uvs[4] = {{uvc(quad.uv.xMin()), uvc(quad.uv.yMin())},
                   {uvc(quad.uv.xMin()), uvc(quad.uv.yMax())},
                   {uvc(quad.uv.xMax()), uvc(quad.uv.yMax())},
                   {uvc(quad.uv.xMax()), uvc(quad.uv.yMin())}};
    SDL_Color colour = ToSdl(quad.tint);
    for (int i = 0; i < 4; ++i) {
        Vec3 p = projection.Apply(quad.world.MultiplyPoint(corners[i]));
        v[i].position = {p.x, p.y};
        v[i].color = colour;
        v[i].tex_coord = {uvs[i].x, 1 - uvs[i].y};
    }
    return SpansAnArea(v, 4);
}

void Renderer::Impl::DrawQuad(const QuadDraw& quad, const Projection& projection) {
    SDL_Vertex v[4];
    std::optional<SDL_Rect> clip;
    if (!QuadVertices(quad, projection, v, clip)) return;
    if (!drawingFrame && device->OnGameTarget()) {
        painted.push_back(PixelBounds(v, 4, clip));
        overlayIntact = false;
    }
    device->SetClip(clip);
    ++current.drawItems;
    if (auto rect = UprightRect(v, quad)) {
        device->DrawRect(quad.texture, rect->source, rect->destination, v[0].color, quad.blend);
        return;
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    device->DrawTriangles(quad.texture, v, 4, kIndices, 6, quad.blend);
}

bool Renderer::Impl::MeshVertices(const MeshDraw& item, const Projection& projection,
                                  std::optional<SDL_Rect>& clip) {
    const Mesh* mesh = item.mesh.get();
    if (!mesh || !mesh->IsValid() || mesh->triangles.empty()) return false;
    if (item.texture && (item.texture->IsDestroyed() || item.texture->width() == 0)) return false;
    clip = projection.Clip(item.clip);
    if (clip && (clip->w <= 0 || clip->h <= 0)) return false;
    bool clampUv = !item.texture || item.texture->wrapMode == TextureWrapMode::Clamp;
    vertices.resize(mesh->vertices.size());
    bool anyVisible = !projection.camera;
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vec3 p = projection.Apply(item.world.MultiplyPoint(mesh->vertices[i]));
        anyVisible = anyVisible || projection.Visible(p.z);
        Vec2 uv = mesh->uv.empty() ? Vec2{} : mesh->uv[i];
        if (clampUv) uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        Color c = mesh->colors.empty() ? item.tint : Multiply(mesh->colors[i], item.tint);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = ToSdl(c);
        vertices[i].tex_coord = {uv.x, 1 - uv.y};
    }
    return anyVisible && SpansAnArea(vertices.data(), vertices.size());
}

void Renderer::Impl::DrawMesh(const MeshDraw& item, const Projection& projection) {
    std::optional<SDL_Rect> clip;
    if (!MeshVertices(item, projection, clip)) return;
    const Mesh& mesh = *item.mesh;
    if (!drawingFrame && device->OnGameTarget()) {
        painted.push_back(PixelBounds(vertices.data(), vertices.size(), clip));
        overlayIntact = false;
    }
    device->SetClip(clip);
    ++current.drawItems;
    if (mesh.colors.empty())
        if (auto rect = UprightMeshRect(mesh, vertices, item)) {
            device->DrawRect(item.texture, rect->source, rect->destination, ToSdl(item.tint),
                             item.blend);
            return;
        }
    device->DrawTriangles(item.texture, vertices.data(), static_cast<int>(vertices.size()),
                          mesh.triangles.data(), static_cast<int>(mesh.triangles.size()),
                          item.blend);
}

// Refills `into` with the camera's visible items and leaves it sorted, ready for DrawEntries.
// Order comes from the sort, not from the walk over the scene.
void Renderer::Impl::BuildList(Camera& camera, Scene& scene, DrawList& into) {
    into.Clear();
    for (GameObject* object : scene.AllObjects()) {
        if (!(LayerBit(object->layer) & camera.cullingMask) || !object->activeInHierarchy())
            continue;
        for (Drawable* drawable : object->GetComponents<Drawable>())
            if (drawable->isActiveAndEnabled()) drawable->Draw(into, camera);
    }
    into.Sort();
}

void Renderer::Impl::DrawCamera(Camera& camera, Scene& scene, int w, int h) {
    // With other clear flags the target keeps its pixels and this camera draws over them.
    if (camera.clearFlags == CameraClearFlags::SolidColor) device->Clear(camera.backgroundColor);
    BuildList(camera, scene, list);
    DrawSorted(list, Projection::ForCamera(camera, w, h));
}

void Renderer::Impl::ListDrawn(size_t first, int w, int h) {
    drawn.clear();
    const RectInt whole{0, 0, w, h};
    // What the frame starts from: the first camera's clear, else black.
    DrawDigest start;
    const bool clears = first < frameCameras.size() && frameCameras[first].Clears();
    start.Add(clears ? frameCameras[first].background : Color::Black());
    drawn.push_back({start.value(), whole});
    for (size_t c = first; c < frameCameras.size(); ++c) {
        const Projection& projection = frameCameras[c].projection;
        DrawDigest view;
        view.Add(frameCameras[c]);
        if (c != first && frameCameras[c].Clears()) drawn.push_back({view.value(), whole});
        for (const DrawList::Entry& entry : cameraLists[c].Entries())
            drawn.push_back(ItemDrawn(cameraLists[c], entry, projection, view));
    }
}

render::DrawnItem Renderer::Impl::ItemDrawn(const DrawList& items, const DrawList::Entry& entry,
                                            const Projection& projection, const DrawDigest& view) {
    std::optional<SDL_Rect> clip;
    if (!entry.isMesh) {
        const QuadDraw& item = items.Quad(entry.index);
        SDL_Vertex quad[4];
        if (QuadVertices(item, projection, quad, clip)) return QuadDrawn(item, quad, clip, view);
        DrawDigest key = view;
        key.Add(item);
        return {key.value(), RectInt{}};
    }
    const MeshDraw& item = items.MeshItem(entry.index);
    DrawDigest key = view;
    key.Add(item);
    render::DrawnItem drawn{key.value(), RectInt{}, std::nullopt};
    if (!MeshVertices(item, projection, clip)) return drawn;
    drawn.bounds = PixelBounds(vertices.data(), vertices.size(), clip);
    // Drawn as a rectangle copy (see DrawMesh): a part of its picture can be told.
    if (item.texture && item.mesh->colors.empty())
        if (const std::optional<UprightCopy> copy = UprightMeshRect(*item.mesh, vertices, item)) {
            DrawDigest placement = DrawDigest::ApartFromPixels(view);
            placement.Add(item);
            drawn.picture = PictureDrawn(item.texture, *copy, placement.value());
        }
    return drawn;
}

render::DrawnItem Renderer::Impl::QuadDrawn(const QuadDraw& quad, const SDL_Vertex v[4],
                                            const std::optional<SDL_Rect>& clip,
                                            const DrawDigest& view) {
    const std::optional<UprightCopy> copy = quad.texture ? UprightRect(v, quad) : std::nullopt;
    if (!copy) {
        DrawDigest key = view;
        key.Add(quad);
        return {key.value(), PixelBounds(v, 4, clip)};
    }
    // A picture copied upright lands on whole pixels, from whole texture pixels (see
    // RenderDevice::DrawRect): a sprite that moves or fades by less than a pixel or a shade
    // shows the same, wherever its camera looks from.
    const SDL_FRect& d = copy->destination;
    const SDL_Rect whole{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                         static_cast<int>(d.h)};
    DrawDigest key, placement = DrawDigest::ApartFromPixels(DrawDigest{});
    for (DrawDigest* digest : {&key, &placement}) {
        digest->Add(quad.texture), digest->Add(copy->source), digest->Add(whole);
        digest->Add(v[0].color), digest->Add(quad.blend), digest->Add(clip.has_value());
        if (clip) digest->Add(*clip);
    }
    SDL_Vertex corners[2];
    corners[0].position = {static_cast<float>(whole.x), static_cast<float>(whole.y)};
    corners[1].position = {static_cast<float>(whole.x + whole.w),
                           static_cast<float>(whole.y + whole.h)};
    return {key.value(), PixelBounds(corners, 2, clip),
            PictureDrawn(quad.texture, *copy, placement.value())};
}

void Renderer::Impl::DrawEntriesFrom(size_t c, size_t e) {
    for (; c < frameCameras.size(); ++c, e = 0) {
        if (e == 0 && frameCameras[c].Clears()) device->Clear(frameCameras[c].background);
        DrawEntries(cameraLists[c], e, cameraLists[c].Entries().size(), frameCameras[c].projection);
    }
}

void Renderer::Impl::DrawGameTarget() {
    if (frameFromBackdrop) {
        device->DrawBackdrop();
        DrawEntriesFrom(frameVeil->first, frameVeil->second + 1);
        return;
    }
    if (frameFirst >= frameCameras.size()) {
        device->Clear(Color::Black());
        return;
    }
    const FrameCamera& camera = frameCameras[frameFirst];
    if (!FirstItemPaintsOverAll())
        device->Clear(camera.Clears() ? camera.background : Color::Black());
    const DrawList& items = cameraLists[frameFirst];
    DrawEntries(items, 0, items.Entries().size(), camera.projection);
    DrawEntriesFrom(frameFirst + 1, 0);
}

bool Renderer::Impl::FirstItemPaintsOverAll() const {
    const DrawList& items = cameraLists[frameFirst];
    if (items.Entries().empty() || items.Entries()[0].isMesh) return false;
    const QuadDraw& quad = items.Quad(items.Entries()[0].index);
    SDL_Vertex v[4];
    std::optional<SDL_Rect> clip;
    if (!QuadVertices(quad, frameCameras[frameFirst].projection, v, clip) || clip) return false;
    const std::optional<UprightCopy> copy = UprightRect(v, quad);
    if (!copy) return false;
    // Placed on whole pixels as the rectangle copy places it.
    const SDL_FRect& d = copy->destination;
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    if (x > 0 || y > 0 || x + static_cast<int>(d.w) < device->targetWidth() ||
        y + static_cast<int>(d.h) < device->targetHeight())
        return false;
    // Copied or filled unblended (see RenderDevice::DrawRect), it sets every pixel.
    if (quad.texture) return device->IsUploadedOpaque(*quad.texture) && v[0].color.a == 255;
    return quad.blend == BlendMode::Opaque || v[0].color.a == 255;
}

bool Renderer::Impl::DrawGameTargetWithin(const std::vector<RectInt>& rects) {
    for (const RectInt& r : rects) {
        device->SetDamageClip(SDL_Rect{r.x, r.y, r.width, r.height});
        DrawGameTarget();
        current.redrawnPixels += static_cast<size_t>(r.width) * r.height;
    }
    device->SetDamageClip(std::nullopt);
    return !device->TakeClipDependentDraw();
}

void Renderer::Impl::DrawFrame(const std::vector<Camera*>& cameras, int w, int h) {
    frameCameras.clear();
    for (Camera* camera : cameras)
        frameCameras.push_back(
            {Projection::ForCamera(*camera, w, h), camera->clearFlags, camera->backgroundColor});
    // A camera that clears paints over everything drawn before it: the frame starts there.
    frameFirst = 0;
    for (size_t c = 0; c < frameCameras.size(); ++c)
        if (frameCameras[c].Clears()) frameFirst = c;
    // The last backdrop quad in drawing order, if any: (camera, entry).
    std::optional<std::pair<size_t, size_t>>& veil = frameVeil;
    veil.reset();
    for (size_t c = 0; c < cameras.size(); ++c) {
        const std::vector<DrawList::Entry>& entries = cameraLists[c].Entries();
        for (size_t e = 0; e < entries.size(); ++e)
            if (!entries[e].isMesh && cameraLists[c].Quad(entries[e].index).backdrop) veil = {c, e};
    }
    // Whether the game target's part under the veil is the kept backdrop.
    frameFromBackdrop = false;
    backdropShown = false;
    if (!veil) {
        if (device->HasBackdropTarget()) device->ReleaseBackdrop();
        keptBackdrop.reset();
        lastBackdrop.reset();
    } else {
        const auto [veilCamera, veilEntry] = *veil;
        DrawDigest digest;
        digest.Add(w), digest.Add(h);
        for (size_t c = 0; c <= veilCamera; ++c) {
            digest.Add(frameCameras[c]);
            const DrawList& items = cameraLists[c];
            const size_t last = c == veilCamera ? veilEntry + 1 : items.Entries().size();
            for (size_t e = 0; e < last; ++e) {
                const DrawList::Entry& entry = items.Entries()[e];
                if (entry.isMesh)
                    digest.Add(items.MeshItem(entry.index));
                else
                    digest.Add(items.Quad(entry.index));
            }
        }
        const uint64_t print = digest.value();
        const bool still = lastBackdrop == print;
        lastBackdrop = print;
        if (keptBackdrop != print && still && device->HasBackdropTarget() &&
            device->UseBackdropTarget()) {
            // Still again: drawn once more, into the backdrop, up to the veil.
            device->Clear(Color::Black());
            for (size_t c = 0; c <= veilCamera; ++c) {
                if (frameCameras[c].Clears()) device->Clear(frameCameras[c].background);
                DrawEntries(cameraLists[c], 0,
                            c == veilCamera ? veilEntry + 1 : cameraLists[c].Entries().size(),
                            frameCameras[c].projection);
            }
            device->UseGameTarget();
            keptBackdrop = print;
            frameFromBackdrop = true;
        } else if (keptBackdrop == print) {
            backdropShown = true;
            frameFromBackdrop = true;
        } else if (still && !device->HasBackdropTarget()) {
            // Still for a second frame: the backdrop target is made now and drawn into in the
            // next still frame, so that no one frame pays for both.
            device->MakeBackdropTarget();
        }
    }
    // Where the target still shows the last frame, only the rectangles that changed are drawn.
    std::optional<std::vector<RectInt>> regions;
    if (drawOnlyChanges && device->KeepsTargetPixels()) {
        ListDrawn(frameFirst, w, h);
        if (targetShowsLastDrawn) regions = render::ChangedRegions(lastDrawn, drawn, painted, w, h);
        std::swap(lastDrawn, drawn);
        targetShowsLastDrawn = true;
    } else {
        targetShowsLastDrawn = false;
    }
    painted.clear();
    drewNothing = regions && regions->empty();
    // The last frame's overlays stay on the target where the cameras are not drawn anew.
    overlayShown.reset();
    for (const render::DrawnItem& item : lastOverlay) {
        if (item.bounds.width <= 0 || item.bounds.height <= 0) continue;
        overlayShown = overlayShown ? render::Union(*overlayShown, item.bounds) : item.bounds;
    }
    if (regions && overlayShown)
        for (const RectInt& r : *regions)
            if (render::Overlap(r, *overlayShown)) overlayIntact = false;
    if (regions && DrawGameTargetWithin(*regions)) return;
    // A picture that SDL stretched itself, cut by a rectangle, may differ in the cut part.
    if (regions) current = {};
    overlayShown.reset();
    overlayIntact = false;
    DrawGameTarget();
    current.redrawnPixels = static_cast<size_t>(w) * h;
}

void Renderer::Impl::RestoreUnderOverlays() {
    if (!overlayShown) return;
    const RectInt shown = *overlayShown;
    overlayShown.reset();
    overlayIntact = false;
    const bool wasDrawingFrame = std::exchange(drawingFrame, true);
    device->UseGameTarget();
    if (!DrawGameTargetWithin({shown})) DrawGameTarget();
    drawingFrame = wasDrawingFrame;
}

void Renderer::Impl::DrawOverlays(std::vector<Overlay>& drawers) {
    device->UseGameTarget();
    const bool keeping = drawOnlyChanges && device->KeepsTargetPixels();
    overlayItems.Clear();
    recordingOverlays = keeping;
    for (size_t i = 0; i < drawers.size(); ++i) {
        auto draw = drawers[i].draw;  // a drawer may remove itself
        draw(painter);
    }
    recordingOverlays = false;
    device->SetClip(std::nullopt);
    if (!keeping) {
        lastOverlay.clear();
        overlayShown.reset();
        overlayIntact = false;
        return;
    }
    // The overlays' items, like a frame's, with their keys and bounds.
    const Projection screen = Projection::ForScreen(device->targetHeight());
    overlayDrawn.clear();
    for (const DrawList::Entry& entry : overlayItems.Entries())
        overlayDrawn.push_back(ItemDrawn(overlayItems, entry, screen, DrawDigest{}));
    // The target already shows these very overlays over this frame's cameras.
    const bool shown = overlayIntact && overlayDrawn == lastOverlay;
    std::swap(lastOverlay, overlayDrawn);
    if (shown) {
        overlayShown.reset();
        overlayItems.Clear();
        return;
    }
    RestoreUnderOverlays();
    drawingFrame = true;
    DrawEntries(overlayItems, 0, overlayItems.Entries().size(), screen);
    drawingFrame = false;
    overlayItems.Clear();
    overlayIntact = true;
}

// Offers itself as the engine's renderer and hooks into the frame. The hooks capture `this`, so
// the engine must outlive the Renderer, whose destructor takes them out again.
Renderer::Renderer(Engine& engine, std::unique_ptr<Impl> impl_)
    : owner(engine), impl(std::move(impl_)) {
    engine.services().renderer = this;
    impl->hookIds.push_back(engine.AddHook(FrameStep::Draw, [this] { RenderCameras(); }));
    impl->hookIds.push_back(engine.AddHook(FrameStep::Overlay, [this] { DrawOverlays(); }));
    impl->hookIds.push_back(engine.AddHook(FrameStep::Present, [this] { Present(); }));
}

Renderer::~Renderer() {
    for (int id : impl->hookIds) owner.RemoveHook(id);
    // Another renderer may have taken the place since; its entry is left alone.
    if (owner.services().renderer == this) owner.services().renderer = nullptr;
}

// Null when the device cannot be made; the engine is then left unchanged, since hooks are added
// only in the constructor.
std::unique_ptr<Renderer> Renderer::Create(Engine& engine, const RendererSettings& settings) {
    auto device = render::RenderDevice::Create(settings);
    if (!device) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = std::move(device);
    return std::unique_ptr<Renderer>(new Renderer(engine, std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(Engine& engine, int width, int height) {
    RendererSettings settings;
    settings.width = width;
    settings.height = height;
    return Create(engine, settings);
}

Renderer* Renderer::Current() {
    return CurrentServices().renderer;
}

int Renderer::width() const {
    return impl->device->width();
}
int Renderer::height() const {
    return impl->device->height();
}
bool Renderer::IsWindowed() const {
    return impl->device->IsWindowed();
}

bool Renderer::PresentWaitsForDisplay() const {
    return impl->device->PresentWaitsForDisplay();
}

void Renderer::RenderCameras() {
    impl->current = {};
    impl->device->ResetCounters();
    // Pictures not drawn anew in the last frame still show when it kept them.
    impl->device->CollectTextures(impl->backdropShown || impl->drewNothing);
    impl->device->UseGameTarget();
    std::vector<Camera*> cameras;
    for (Camera* camera : owner.scene().FindObjectsOfType<Camera>())
        if (camera->enabled() && !camera->targetTexture) cameras.push_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Every camera's list first, so that a still screen under a backdrop can be told before any
    // of it is drawn. A drawable's Draw must not destroy things, but stay safe.
    impl->cameraLists.resize(std::max(impl->cameraLists.size(), cameras.size()));
    std::vector<Camera*> drawn;
    for (Camera* camera : cameras) {
        Ref<Camera> alive(camera);
        if (!alive) continue;
        impl->BuildList(*camera, owner.scene(), impl->cameraLists[drawn.size()]);
        drawn.push_back(camera);
    }
    impl->drawingFrame = true;
    impl->DrawFrame(drawn, width(), height());
    impl->drawingFrame = false;
    impl->current.uploads = impl->device->UploadsSinceReset();
    impl->current.stretches = impl->device->StretchesSinceReset();
}

void Renderer::DrawOverlays() {
    impl->DrawOverlays(impl->overlays);
}

void Renderer::Present() {
    impl->device->Present();
    // Read again because overlays may have uploaded textures after RenderCameras took its figures;
    // the counters have run on since then.
    impl->current.uploads = impl->device->UploadsSinceReset();
    impl->current.stretches = impl->device->StretchesSinceReset();
    impl->stats = impl->current;  // the frame just shown is now the last frame
}

int Renderer::AddOverlay(std::function<void(ScreenPainter&)> drawer) {
    int id = impl->nextOverlayId++;
    impl->overlays.push_back({id, std::move(drawer)});
    return id;
}

// An unknown or already removed id does nothing.
void Renderer::RemoveOverlay(int id) {
    std::erase_if(impl->overlays, [id](const Impl::Overlay& o) { return o.id == id; });
}

// For drawing outside the overlay step; it switches the device to the game screen, and that stays
// selected.
ScreenPainter& Renderer::Painter() {
    impl->device->UseGameTarget();
    return impl->painter;
}

bool Renderer::ReadPixels(RectInt source, Texture& into, int destX, int destY) {
    if (into.IsDestroyed()) {
        Log::Error("render: ReadPixels into a destroyed texture; nothing read");
        return false;
    }
    // Clip the rectangle to the screen and to the texture, moving the destination with it.
    int x0 = std::max({source.x, 0, source.x - destX});
    int y0 = std::max({source.y, 0, source.y - destY});
    int x1 = std::min({source.x + source.width, width(), source.x + (into.width() - destX)});
    int y1 = std::min({source.y + source.height, height(), source.y + (into.height() - destY)});
    if (source.width < 0 || source.height < 0) return false;
    if (x1 <= x0 || y1 <= y0) {
        if (source.width > 0 && source.height > 0)
            Log::Warning(
                "render: the ReadPixels rectangle lies outside the screen or the texture; nothing "
                "read");
        return false;
    }
    if (x0 != source.x || y0 != source.y || x1 != source.x + source.width ||
        y1 != source.y + source.height)
        Log::Warning("render: ReadPixels rectangle " + std::to_string(source.x) + "," +
                     std::to_string(source.y) + " " + std::to_string(source.width) + "x" +
                     std::to_string(source.height) + " clipped to the screen and the texture");
    int w = x1 - x0, h = y1 - y0;
    int dx = destX + (x0 - source.x), dy = destY + (y0 - source.y);
    impl->RestoreUnderOverlays();
    impl->device->UseGameTarget();
    SDL_Rect rect{x0, height() - y1, w, h};  // SDL rows count from the top
    std::span<uint8_t> out = into.GetRawTextureData();
    const int pitch = into.width() * 4;
    // SDL's rows land in the texture's rows dy.. (no screen-sized buffer in between), turned
    // over as they are read: row r from the bottom is SDL row h - 1 - r.
    uint8_t* first = out.data() + (static_cast<size_t>(dy) * into.width() + dx) * 4;
    return impl->device->ReadPixels(rect, into.format(), first, pitch, true);
}

TexturePtr Renderer::CaptureScreen() {
    TexturePtr shot = Texture::Create(width(), height(), TextureFormat::RGBA32);
    shot->name = "screen";
    ReadPixels({0, 0, width(), height()}, *shot, 0, 0);
    shot->Apply();
    return shot;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    // SDL's top-down rows are the file's order: read straight into the rows that are encoded,
    // without a texture of the screen in between.
    impl->RestoreUnderOverlays();
    impl->device->UseGameTarget();
    std::vector<uint8_t> rows(static_cast<size_t>(width()) * height() * 4);
    const SDL_Rect whole{0, 0, width(), height()};
    if (!impl->device->ReadPixels(whole, TextureFormat::RGBA32, rows.data(), width() * 4))
        return false;
    return ImageFile::SavePngRows(width(), height(), rows, path);
}

void Renderer::PrepareDrawing(GameObject& root) {
    std::vector<GameObject*> objects;
    std::vector<GameObject*> open{&root};
    while (!open.empty()) {
        GameObject* object = open.back();
        open.pop_back();
        objects.push_back(object);
        for (Transform* child : object->transform().children())
            if (child->gameObject().activeSelf()) open.push_back(&child->gameObject());
    }
    impl->device->UseGameTarget();
    impl->device->SetPreparing(true);
    impl->drawingFrame = true;
    bool veiled = false;
    for (Camera* camera : owner.scene().FindObjectsOfType<Camera>()) {
        if (!camera->enabled() || camera->targetTexture) continue;
        DrawList items;
        for (GameObject* object : objects) {
            if (!(LayerBit(object->layer) & camera->cullingMask)) continue;
            for (Drawable* drawable : object->GetComponents<Drawable>())
                if (drawable->enabled()) drawable->Draw(items, *camera);
        }
        items.Sort();
        impl->DrawSorted(items, Projection::ForCamera(*camera, width(), height()));
        for (const DrawList::Entry& entry : items.Entries())
            if (!entry.isMesh && items.Quad(entry.index).backdrop) veiled = true;
    }
    impl->device->SetPreparing(false);
    impl->drawingFrame = false;
    // A veil over a still screen: the backdrop target it will be kept in is made now too.
    if (veiled) impl->device->MakeBackdropTarget();
}

bool Renderer::RenderCamera(Camera& camera) {
    TexturePtr target = camera.targetTexture;
    if (target && target->IsDestroyed()) target = nullptr;
    if (!target) {
        impl->device->UseGameTarget();
        impl->targetShowsLastDrawn = false;
        impl->overlayIntact = false;
        impl->DrawCamera(camera, owner.scene(), width(), height());
        return true;
    }
    int w = target->width(), h = target->height();
    if (!impl->device->UseOffscreenTarget(w, h)) return false;
    impl->DrawCamera(camera, owner.scene(), w, h);
    SDL_Rect rect{0, 0, w, h};
    std::span<uint8_t> out = target->GetRawTextureData();
    // SDL's rows run top-down, ours bottom-up.
    bool ok = impl->device->ReadPixels(rect, target->format(), out.data(), w * 4, true);
    if (ok) target->Apply();
    impl->device->UseGameTarget();
    return ok;
}

// The first half of RenderCamera: the pixels stay in the offscreen target until ReadDrawnCamera
// fetches them. CollectTextures, run at the start of each frame, frees the target once a whole
// round passes without drawing into it, so the read must come before the second frame after this
// call.
bool Renderer::DrawCameraOffscreen(Camera& camera, int w, int h) {
    if (!impl->device->UseOffscreenTarget(w, h)) return false;
    impl->DrawCamera(camera, owner.scene(), w, h);
    impl->device->UseGameTarget();
    return true;
}

bool Renderer::ReadDrawnCamera(Texture& into) {
    if (into.IsDestroyed() || !impl->device->HasOffscreenTarget(into.width(), into.height())) {
        Log::Error("render: no camera drawing of " + std::to_string(into.width()) + "x" +
                   std::to_string(into.height()) + " to read; nothing read");
        return false;
    }
    const int w = into.width(), h = into.height();
    impl->device->UseOffscreenTarget(w, h);
    std::span<uint8_t> out = into.GetRawTextureData();
    // SDL's rows run top-down, ours bottom-up.
    const bool ok = impl->device->ReadPixels({0, 0, w, h}, into.format(), out.data(), w * 4, true);
    if (ok) into.Apply();
    impl->device->UseGameTarget();
    return ok;
}

struct NativeWindowAccess {
    static SDL_Window* Of(const Renderer& renderer) { return renderer.impl->device->sdlWindow(); }
};

// Null for a renderer without a window.
SDL_Window* NativeWindow(const Renderer& renderer) {
    return NativeWindowAccess::Of(renderer);
}

Vec2 Renderer::WindowToScreen(Vec2 windowPixel) const {
    return impl->device->WindowToScreen(windowPixel);
}
void Renderer::ToggleFullscreen() {
    impl->device->ToggleFullscreen();
}
bool Renderer::IsFullscreen() const {
    return impl->device->IsFullscreen();
}

bool Renderer::HandleEvent(const void* sdlEvent) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Render targets may lose their pixels when the window changes size or the device is reset
    // (an accelerated renderer): the kept backdrop is drawn anew.
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        impl->keptBackdrop.reset();
        impl->lastBackdrop.reset();
        impl->targetShowsLastDrawn = false;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat && IsWindowed()) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

void Renderer::SetDrawOnlyChanges(bool on) {
    impl->drawOnlyChanges = on;
    impl->targetShowsLastDrawn = false;
    impl->overlayIntact = false;
}

// The reference stays the same, but its values change with each Present; copy them to compare
// frames.
const Renderer::Stats& Renderer::LastFrameStats() const {
    return impl->stats;
}

// Sizes are the pixels the whole picture will cover on screen. The checks run left to right, so a
// null or destroyed texture gives false before the device is asked.
bool Renderer::Prepare(const TexturePtr& texture, int drawnWidth, int drawnHeight) {
    return texture && !texture->IsDestroyed() && texture->width() > 0 && drawnWidth > 0 &&
           drawnHeight > 0 && impl->device->PrepareStretched(texture, drawnWidth, drawnHeight);
}

// Uploads only; a picture drawn at another size may still need its stretched copy made when first
// drawn.
bool Renderer::Prepare(const TexturePtr& texture) {
    return texture && !texture->IsDestroyed() && texture->width() > 0 &&
           impl->device->Prepare(texture);
}

}  // namespace engine
