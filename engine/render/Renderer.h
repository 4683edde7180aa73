// The renderer: draws the scene's cameras into the game screen, then the overlays, then shows
// the screen in the window. Built on SDL2's renderer with one drawing code path for both modes:
//  - headless: SDL's software renderer on an offscreen surface; no display needed;
//  - window: an SDL window (resizable) with the renderer RendererSettings::windowRenderer chooses
//    (WindowRenderer.h; a software one is paced by its host); the game screen is shown scaled and
//    letterboxed with linear filtering, F11 (through HandleEvent) toggles full screen; or, with
//    fixedSize, a window of exactly the game screen that its host scales (the browser page).
// In both, the game draws into a render target of the game's screen size, which is what
// Screen::width()/height(), ReadPixels and screenshots see.
//
// A still screen under a veil: when the frame holds a backdrop quad (QuadDraw::backdrop, a veil
// under a modal pop-up), everything drawn up to and including the last one is summed up in a
// digest (projections, clears, every item's texture serial and revision, placement, tint, clip).
// When two frames in a row give the same digest, the second makes a screen-sized backdrop
// target, the third (still the same) draws that part once more into it, and the frames after it
// copy the backdrop instead of drawing it,
// for as long as the digest stays the same; then only what lies over the veil is drawn. Any
// change under the veil (another screen, a moved or faded item, a texture's new pixels, a
// different camera) changes the digest and draws the frame anew. The backdrop is freed in the
// first frame without a backdrop quad, and drawn anew after a window resize or a lost device.
//
// Drawing only what changed: where the game screen keeps its pixels from one frame to the next
// (SDL's software renderer, headless or in a window), each frame lists what it draws, item by
// item (see DrawDamage.h), compares that with the last frame's list and draws anew only the few
// rectangles where the two differ, each clipped to its rectangle, plus whatever straight
// painting covered since; a frame like the last draws nothing. The pixels are those of a whole
// frame. The whole screen is drawn when much of it changed, in the first frame, after a camera
// drew straight onto it (RenderCamera), after a resize or a lost device, and when a picture that
// SDL stretches itself would be cut by a rectangle (its cut part may differ). The overlays'
// drawing is recorded first and drawn only when it differs from the last frame's or the cameras
// drew over it; until then the last frame's overlay stays on the screen, and a read of the
// screen (ReadPixels, CaptureScreen, SaveScreenshot) between the cameras and the overlays first
// draws the cameras under it, so that it sees the cameras alone as ever.
// Drawing starts at the last camera that clears to a colour, which paints over all before it,
// and that clear is left out under a first item that sets every pixel (an opaque picture over
// the whole screen).
//
// Frame hooks (added by the constructor, removed by the destructor):
//   FrameStep::Draw     RenderCameras(): clear, then every camera in depth order
//   FrameStep::Overlay  DrawOverlays(): each overlay drawer in the order added; never captured
//                       by ReadPixels in end-of-frame routines, which run before this step
//   FrameStep::Present  Present(): window only; headless leaves the screen as drawn
// The renderer registers itself as the engine's services().renderer.
//
// Failures: Create() returns none (logged) when SDL cannot make the surface, window or
// renderer; drawing a texture that cannot be uploaded draws nothing and logs once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

class Engine;
class Camera;
class GameObject;

struct RendererSettings {
    int width = 1280;  // the game screen
    int height = 720;
    bool window = false;  // false: headless
    std::string title = "Breakfast";
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    // The window's drawing buffer is exactly the game screen and never resized: whoever shows it
    // scales it (the browser page does, with CSS). Neither resizable nor high-DPI, so a phone's
    // pixel ratio costs nothing per frame.
    bool fixedSize = false;
    WindowRenderer windowRenderer = WindowRenderer::Auto;  // which renderer a window draws with
};

class Renderer {
  public:
    static std::unique_ptr<Renderer> Create(Engine& engine, const RendererSettings& settings);
    static std::unique_ptr<Renderer> CreateHeadless(Engine& engine, int width = 1280,
                                                    int height = 720);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current engine's renderer, or none.
    static Renderer* Current();

    int width() const;
    int height() const;
    bool IsWindowed() const;
    // Whether showing a frame waits for the display's refresh (a window's vsync); a window whose
    // renderer does not (SDL's software renderer) is paced by its host.
    bool PresentWaitsForDisplay() const;

    // Frame steps (called by the hooks).
    void RenderCameras();
    void DrawOverlays();
    void Present();

    // Overlay drawers run at FrameStep::Overlay in the order added. The id removes one.
    int AddOverlay(std::function<void(ScreenPainter&)> drawer);
    void RemoveOverlay(int id);
    // Drawing straight onto the game screen now.
    ScreenPainter& Painter();

    // Copies a rectangle of the game screen (x, y from the bottom-left) into the texture's
    // pixels with its bottom-left corner at (destX, destY); clipped to both. Does not Apply().
    bool ReadPixels(RectInt source, Texture& into, int destX, int destY);
    // The whole game screen as a new RGBA32 texture.
    TexturePtr CaptureScreen();
    bool SaveScreenshot(const std::filesystem::path& path);

    // Uploads a texture for drawing now, so that the first frame that shows it does not pay for
    // it (a loading step does this for the pictures it loads). False when it cannot be uploaded.
    bool Prepare(const TexturePtr& texture);
    // Also makes, now, the smoothly stretched copy that drawing the whole picture over
    // drawnWidth x drawnHeight pixels uses, and keeps it for as long as the picture lives with
    // the same pixels, drawn or not: for a picture that shows now and then over the whole
    // screen at another size (an ad), whose first frame would stretch it.
    bool Prepare(const TexturePtr& texture, int drawnWidth, int drawnHeight);

    // Prepares now what the tree under `root` would draw were root shown (root active or not,
    // the objects under it that are active themselves) through each camera whose layers they are
    // on, where they stand: uploads their textures and makes the stretched copies their drawing
    // at this screen size uses, kept a while undrawn (see RenderDevice::kPreparedFrames). For a
    // screen about to show (the first one, the next one), so that its first frame draws from what
    // is ready; with a backdrop quad among them (a veil), the backdrop target is made too. Draws
    // nothing.
    void PrepareDrawing(GameObject& root);

    // Draws one camera now: into its target texture when it has one, else onto the game screen.
    bool RenderCamera(Camera& camera);
    // RenderCamera into a texture in two steps, to spread a capture over two frames: draws the
    // camera now into an offscreen target of w x h, which stays until ReadDrawnCamera reads it
    // into a texture of that size, in this frame or the next (later it may be gone). False
    // (logged) when there is no such target or the sizes differ.
    bool DrawCameraOffscreen(Camera& camera, int w, int h);
    bool ReadDrawnCamera(Texture& into);

    // Window pixel (as SDL reports mouse and touch positions, scaled to window pixels) to
    // game-screen pixel, origin bottom-left. Headless: flips y only.
    Vec2 WindowToScreen(Vec2 windowPixel) const;
    // Window only: switches between full screen (desktop size) and the window.
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Give it every SDL_Event (as a pointer) the input layer polls: it handles F11 and window
    // resizes. True when the event was the renderer's alone (F11).
    bool HandleEvent(const void* sdlEvent);

    struct Stats {
        size_t drawItems = 0;      // quads and meshes drawn in the last frame
        size_t uploads = 0;        // texture uploads in the last frame
        size_t stretches = 0;      // stretched copies of pictures made in the last frame
        size_t redrawnPixels = 0;  // game-screen pixels the cameras drew anew in the last frame
    };
    const Stats& LastFrameStats() const;
    // On by default; off, every frame draws the whole screen (see "Drawing only what changed").
    void SetDrawOnlyChanges(bool on);

    struct Impl;

  private:
    explicit Renderer(Engine& engine, std::unique_ptr<Impl> impl);
    friend struct NativeWindowAccess;
    Engine& owner;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
