// The SDL side of the renderer (engine-internal: only engine sources include this header).
// It owns the SDL renderer, its window or offscreen surface, the game-size render target and the
// uploaded copies of textures, and draws triangles given in the current target's SDL pixel
// coordinates (origin top-left, y down). The Renderer turns world and screen coordinates into
// those.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine::render {

class RenderDevice {
  public:
    static std::unique_ptr<RenderDevice> Create(const RendererSettings& settings);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int width() const { return gameWidth; }
    int height() const { return gameHeight; }
    bool IsWindowed() const { return window != nullptr; }
    // Whether Present waits for the display (vsync), which then paces a window's frames.
    bool PresentWaitsForDisplay() const { return presentWaitsForDisplay; }
    SDL_Renderer* sdl() const { return renderer; }
    SDL_Window* sdlWindow() const { return window; }

    // Drawing goes to the game screen, or to an offscreen target of the given size (Camera::Render
    // into a texture). Both stay set until changed.
    void UseGameTarget();
    bool UseOffscreenTarget(int w, int h);
    bool HasOffscreenTarget(int w, int h) const {
        return offscreen && offscreenWidth == w && offscreenHeight == h;
    }
    int targetWidth() const { return currentWidth; }
    int targetHeight() const { return currentHeight; }

    // Paints the whole target (within the damage clip, when one is set) in one colour.
    void Clear(Color colour);
    // A clip rectangle in SDL pixels of the current target; none: no clipping.
    void SetClip(const std::optional<SDL_Rect>& clip);
    // The damage clip: while set, drawing reaches only this rectangle of the target, on top of
    // each item's own clip, and draws that miss it are skipped after their upload and stretched
    // copy are seen to (so those stay as when the item is drawn). Every draw's pixels inside it
    // are those of the same draw without it, except a stretched copy that SDL stretches itself
    // (not from a kept copy) and that the damage clip cuts: such a draw is remembered (see
    // TakeClipDependentDraw), for whoever must then draw the whole target.
    void SetDamageClip(const std::optional<SDL_Rect>& rect);
    bool TakeClipDependentDraw() { return std::exchange(clipDependentDraw, false); }
    // Whether the game target keeps its pixels from one frame to the next, so that a frame may
    // draw only what changed: on SDL's software renderer (headless, or a window drawn in
    // software); an accelerated one may lose its targets.
    bool KeepsTargetPixels() const { return keepsTargetPixels; }
    bool OnGameTarget() const { return onGameTarget; }
    // Whether the texture's uploaded copy is current and every pixel of it opaque.
    bool IsUploadedOpaque(const Texture& texture) const;
    // Triangles over the texture (none: untextured); vertex positions in SDL pixels of the
    // current target. Uploaded copies are stored top row first, as SDL expects, so a texture
    // coordinate (u, v) with v up is the tex coord (u, 1 - v).
    void DrawTriangles(const TexturePtr& texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend);
    // The fast path for upright rectangles: a part of the texture given in its own pixels (x
    // from the left, y from the BOTTOM) stretched over a destination rectangle in SDL pixels.
    // Without a texture, fills the rectangle.
    void DrawRect(const TexturePtr& texture, const SDL_Rect& sourceFromBottom,
                  const SDL_FRect& destination, SDL_Color colour, BlendMode blend);

    // Uploads the texture now (it is kept until the texture is freed or destroyed). False when
    // SDL cannot hold it. A picture read from a file then lets its CPU copy go
    // (Texture::DropFilePixels), as after every upload.
    bool Prepare(const TexturePtr& texture) { return Upload(texture) != nullptr; }
    // While preparing, DrawTriangles and DrawRect upload their textures and make the stretched
    // copies their drawing needs but draw nothing; a stretched copy made so stays for
    // kPreparedFrames frames even when no frame draws it, then goes unless drawn.
    static constexpr int kPreparedFrames = 120;
    void SetPreparing(bool on) { preparing = on; }

    // Uploads the texture and makes the stretched copy that drawing the whole picture over w x h
    // pixels uses (see Stretched), kept until the picture changes or is freed even when no frame
    // draws it. False when it cannot be uploaded or stretched.
    bool PrepareStretched(const TexturePtr& texture, int w, int h);

    // Reads a rectangle (SDL pixels of the current target) in the given texture layout, rows
    // top-down, or bottom-up (a texture's order) with bottomUp. False (logged) on an SDL failure.
    bool ReadPixels(const SDL_Rect& rect, TextureFormat format, uint8_t* out, int pitch,
                    bool bottomUp = false);

    void Present();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    Vec2 WindowToScreen(Vec2 windowPixel) const;

    // The backdrop: a target of the game screen's size that keeps a picture of a still screen
    // under a veil (see Renderer.h). MakeBackdropTarget makes it (SDL clears a new target, a
    // cost of its own); UseBackdropTarget makes it if need be and draws into it; DrawBackdrop
    // copies it, unblended, over the whole current target; ReleaseBackdrop frees it.
    bool MakeBackdropTarget();
    bool HasBackdropTarget() const { return backdrop != nullptr; }
    bool UseBackdropTarget();
    void DrawBackdrop();
    void ReleaseBackdrop();

    // Forgets uploaded copies of textures that were freed or destroyed, and the stretched copies
    // not drawn since the last call (once per frame). With keepStretched the stretched copies all
    // stay: the last frame showed the kept backdrop instead of drawing the pictures under it.
    // The offscreen target goes too when nothing was drawn into it since the last call.
    void CollectTextures(bool keepStretched = false);
    size_t UploadsSinceReset() const { return uploadsSinceReset; }
    size_t StretchesSinceReset() const { return stretchesSinceReset; }
    void ResetCounters() { uploadsSinceReset = stretchesSinceReset = 0; }

  private:
    RenderDevice() = default;
    SDL_Texture* Upload(const TexturePtr& texture);
    // Every pixel fully transparent, so that blended it shows nothing: from the uploaded copy's
    // summary when it is current, else from the pixels, so that such a picture (a paint canvas
    // before its picture) is not uploaded to show nothing.
    bool ShowsNothingBlended(const Texture& texture) const;
    // A smoothly filtered picture drawn at another size: SDL's software renderer stretches it
    // into a scratch surface on every draw, then blends that. The stretched copy is kept while it
    // is drawn every frame (a still picture on a scaled panel) and blended from there, which
    // gives the same pixels. None when SDL's own path must draw it (see DrawRect).
    SDL_Texture* Stretched(const TexturePtr& texture, SDL_Texture* uploaded, const SDL_Rect& source,
                           int w, int h);

    struct Cached {
        std::weak_ptr<Texture> source;
        SDL_Texture* gpu = nullptr;
        uint64_t revision = 0;
        int w = 0, h = 0;
        TextureFormat format = TextureFormat::RGBA32;
        FilterMode filter = FilterMode::Bilinear;
        bool opaque = false;  // every pixel's alpha is 255 (rectangle copies then need no blending)
        bool clear = false;   // every pixel's alpha is 0 (blended, it shows nothing)
    };
    // Uploads only what changed since the entry's revision when the texture knows it (false
    // when it does not: then the whole picture is uploaded).
    bool UploadChangedPart(Cached& entry, const Texture& texture);
    struct StretchedCopy {
        uint64_t serial = 0, revision = 0;
        SDL_Rect source{};
        int w = 0, h = 0;
        SDL_Texture* gpu = nullptr;
        bool drawn = false;      // since the last CollectTextures
        bool kept = false;       // made by PrepareStretched: stays while its picture is unchanged
        int preparedFrames = 0;  // made while preparing: frames it stays undrawn
    };

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* gameTarget = nullptr;
    SDL_Texture* offscreen = nullptr;
    SDL_Texture* backdrop = nullptr;
    int offscreenWidth = 0, offscreenHeight = 0;
    bool offscreenDrawn = false;  // since the last CollectTextures
    int gameWidth = 0, gameHeight = 0;
    int currentWidth = 0, currentHeight = 0;
    bool videoInitialised = false;
    bool presentWaitsForDisplay = false;
    bool fullscreen = false;
    std::unordered_map<uint64_t, Cached> textures;
    std::vector<uint32_t> uploadBuffer;
    std::vector<StretchedCopy> stretched;
    std::vector<SDL_Vertex> splitVertices;
    size_t uploadsSinceReset = 0;
    size_t stretchesSinceReset = 0;
    bool preparing = false;
    bool keepsTargetPixels = false;
    bool onGameTarget = false;
    std::optional<SDL_Rect> itemClip;  // as SetClip gave it
    std::optional<SDL_Rect> damage;
    bool clipDependentDraw = false;
    // Sets SDL's clip to the item's clip within the damage clip; false when they do not meet.
    bool ApplyClip();
    // Whether drawing over `bounds` (target pixels) reaches any pixel the clips let through.
    bool ReachesClip(const SDL_Rect& bounds) const;
};

}  // namespace engine::render
