/*
 * Turns mouse and touch input into paint on a canvas kept twice: as bytes in `pixels`, which the
 * brushes and fills write, and as the texture `tex`, which the material shows. Each frame a ray
 * through the pointer gives a canvas point, the draw mode stamps or fills there, and distant
 * points are joined by a line. The stamps record the rectangle they touched, so the update at the
 * end of the frame can copy just that part into the texture. Set-up chooses the canvas size,
 * builds both copies from the material's picture or a plain colour, and can take over a canvas
 * prepared in steps beforehand.
 */
#include "paint/EatingPaint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "paint/BiteEffects.h"
#include "paint/BrushStamp.h"
#include "paint/CanvasQuad.h"
#include "paint/CircleBrush.h"
#include "paint/ClearingImage.h"
#include "paint/LineStamp.h"
#include "paint/PatternStamp.h"
#include "paint/PictureBytes.h"
#include "ui/UIPopUp.h"

namespace paint {

using engine::Log;
using engine::TexturePtr;
using engine::Vec2;
using engine::Vec3;

namespace {

// The fill that useThreshold and useMaskLayerOnly choose, [useThreshold][useMaskLayerOnly]: the
// flood fill of the FloodFill draw mode, and the lock-area fill at the start of a stroke.
constexpr FillVariant kFloodFillFor[2][2] = {
    {FillVariant::FloodFill, FillVariant::FloodFillMaskOnly},
    {FillVariant::FloodFillWithTreshold, FillVariant::FloodFillMaskOnlyWithThreshold}};
constexpr FillVariant kLockAreaFillFor[2][2] = {
    {FillVariant::LockAreaFill, FillVariant::LockAreaFillMaskOnly},
    {FillVariant::LockMaskFillWithThreshold, FillVariant::LockAreaFillWithThresholdMaskOnly}};

float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// The engine's vector equality: squared distance below 1e-10.
bool SamePoint(Vec2 a, Vec2 b) {
    // The limit is on the square, so it stands for a distance of 0.00001 canvas pixels: nearly any
    // real movement makes two different points.
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}

// A canvas side as the texture can hold it: below 0 is 0, above the texture limit the limit.
int32_t UsableSide(int32_t side, const char* which) {
    if (side < 0) {
        Log::Warning(std::string("paint: canvas ") + which + " " + std::to_string(side) +
                     " is below zero; the canvas is empty");
        return 0;
    }
    if (side > engine::Texture::kMaxSide) {
        Log::Warning(std::string("paint: canvas ") + which + " " + std::to_string(side) +
                     " is above the texture limit; using " +
                     std::to_string(engine::Texture::kMaxSide));
        return engine::Texture::kMaxSide;
    }
    return side;
}

// The picture's pixels as the canvas's RGBA bytes, into a canvas texture of the picture's size
// or smaller (the texture limit: then the picture's part from the bottom left).
void CopyPictureInto(const engine::Texture& picture, engine::Texture& into) {
    // Neither way calls Apply on the target; both callers do that themselves once the bytes are
    // in. The target must be RGBA32, as both ways write that layout.
    if (picture.width() == into.width() && picture.height() == into.height() &&
        picture.format() == engine::TextureFormat::RGBA32) {
        into.LoadRawTextureData(picture.GetRawTextureData());  // the same layout
        return;
    }
    PictureToCanvasBytes(picture, into.GetRawTextureData(), into.width(), into.height());
}

}  // namespace

// ---- hooks ----

void EatingPaint::Awake() {
    useNewUI = false;
    // The camera has to be found before the set-up, because the full-screen quad is built from it.
    paintCamera = gameObject()->scene().FindObjectOfType<engine::Camera>();
    InitializeEverything();
}

void EatingPaint::Start() {
    // Replaces whatever size was set before Start runs. A screen 1080 pixels high gives a radius
    // of 2160 canvas pixels.
    brushSize = TruncateToInt(static_cast<float>(engine::Screen::height()) * 2.0f);
}

void EatingPaint::Update() {
    // A press on a pop-up standing on top (the grown-ups' gate, say) is the pop-up's, not a bite
    // of the picture beneath; a press held on from before goes on from where it is afterwards.
    if (ui::UIPopUp::Topmost(gameObject()->scene())) {
        // Marking the pointer as outside makes the next mouse point start afresh instead of being
        // joined to the one from before the pop-up.
        wentOutside = true;
    } else {
        if (enableMouse) MousePaint();
        if (enableTouch) TouchPaint();
    }
    // Runs after both inputs, and also under a pop-up, so the frame's stamps reach the texture in
    // one go however many there were.
    UpdateTexture();
}

// ---- set-up ----

void EatingPaint::InitializeEverything() {
    if (enableMouse && enableTouch) {
        Log::Warning(
            "You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't "
            "work..");
    }
    // The correction is scaled before the mesh and the canvas size are made, since both use the
    // scaled value. With scaleAdjust 1, a screen twice as high as BASE_HEIGHT doubles it.
    const float factor = scaleAdjust * (static_cast<float>(engine::Screen::height()) / BASE_HEIGHT);
    canvasSizeAdjust = {canvasSizeAdjust.x * factor, canvasSizeAdjust.y * factor};

    // One current and one previous point per finger; TouchPaint refuses to run while these lists
    // are shorter than kFingerSlots.
    pixelUVs.assign(kFingerSlots, Vec2{});
    pixelUVOlds.assign(kFingerSlots, Vec2{});

    if (createCanvasMesh) {
        CreateFullScreenQuad();
    } else {
        CheckCustomMesh();
    }

    // This size is provisional: when the material already carries a picture, the picture's own
    // size replaces it below, a size taken from the mask included.
    ChooseCanvasSize();

    engine::Material* material = CanvasMaterial();
    if (!material) {
        Log::Error("paint: the MeshRenderer or its material is missing, the canvas won't be shown");
    } else if (!material->HasProperty(targetTexture)) {
        Log::Error("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'");
    }

    TexturePtr picture = material ? material->GetTexture(targetTexture) : nullptr;
    bool textureHoldsClearingImage = false;
    if (!picture) {
        tex = engine::Texture::Create(texWidth, texHeight, engine::TextureFormat::RGBA32);
        // The sides are read back from the texture, so the byte buffer is sized by what was really
        // created.
        texWidth = tex->width();
        texHeight = tex->height();
        if (material) material->SetTexture(targetTexture, tex);
        pixels.assign(BufferSize(texWidth, texHeight), 0);
    } else {
        usingClearingImage = true;
        // Set before TakePreparedCanvas, which compares the prepared texture with these sides.
        texWidth = UsableSide(picture->width(), "width");
        texHeight = UsableSide(picture->height(), "height");
        const bool ready = TakePreparedCanvas(picture);  // tex, clearPixels and pixels
        if (!ready) {
            tex = engine::Texture::Create(texWidth, texHeight, engine::TextureFormat::RGBA32);
            // Reads the picture through the material, so it has to come before the material is
            // given the canvas texture further down; after that it would find the canvas instead
            // of the picture.
            ReadClearingImage();
        }
        // What ClearImage would leave, without clearing the canvas first and loading the
        // clearing image into the texture a second time (undo keeps the full way).
        textureHoldsClearingImage =
            !undoEnabled && clearPixels.size() == BufferSize(texWidth, texHeight);
        if (textureHoldsClearingImage) {
            if (!ready) {
                // A canvas not prepared beforehand has its picture only in the texture so far; the
                // bytes are copied back from there. as_const picks the read-only access.
                const std::span<const uint8_t> shown = std::as_const(*tex).GetRawTextureData();
                pixels.assign(shown.begin(), shown.end());
            }
        } else {
            // The buffer gets its full size now because the clearing image is copied only into a
            // buffer of exactly its own size; ClearImage fills it below.
            pixels.assign(BufferSize(texWidth, texHeight), 0);
        }
        material->SetTexture(targetTexture, tex);
    }
    tex->name = "EatingPaint canvas";
    paintedPart.reset();  // of an earlier canvas

    // Reached without a picture, with undo on, or when the clearing image does not match the
    // canvas size; it fills `pixels` and loads them into the texture.
    if (!textureHoldsClearingImage) ClearImage();

    tex->filterMode = filterMode;
    tex->wrapMode = engine::TextureWrapMode::Clamp;

    if (useMaskImage) {
        // Read only now, when the canvas size is final, so that the mask bytes are laid out for
        // the same rows and columns as the canvas.
        ReadMaskImage();
    } else {
        maskPixels.clear();  // an earlier canvas's mask layer does not belong to this one
    }

    // The first snapshot is the cleared canvas, so an undo before any stroke changes nothing.
    if (undoEnabled) undoPixels = pixels;
    // The lock mask has the canvas's layout, four bytes per pixel. All zero means no pixel may be
    // painted until a lock-area fill has set bytes to 1.
    if (useLockArea) lockMaskPixels.assign(BufferSize(texWidth, texHeight), 0);
    if (!customPatterns.empty()) ReadCurrentCustomPattern();
}

void EatingPaint::ChooseCanvasSize() {
    if (!useMaskImage) {
        // The scaler trades sharpness for speed: 0.5 on a 1920 x 1080 screen with no correction
        // gives a 960 x 540 canvas, a quarter of the pixels.
        const float width =
            resolutionScaler * static_cast<float>(engine::Screen::width()) + canvasSizeAdjust.x;
        const float height =
            resolutionScaler * static_cast<float>(engine::Screen::height()) + canvasSizeAdjust.y;
        texWidth = UsableSide(TruncateToInt(width), "width");
        texHeight = UsableSide(TruncateToInt(height), "height");
        return;
    }
    if (!maskTex) {
        Log::Warning("maskImage is not assigned. Setting 'useMaskImage' to false");
        useMaskImage = false;
        return;
    }
    engine::Material* material = CanvasMaterial();
    const std::string materialName = material ? material->name : std::string();
    if (materialName.starts_with("CanvasWithAlpha") || materialName.starts_with("CanvasDefault")) {
        Log::Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
            "Disabling 'useMaskImage'");
        Log::Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
            "Disabling 'useMaskLayerOnly'");
        useMaskImage = false;
        // Has to go off together with the mask image: left on, the fill tables would keep choosing
        // the mask-only fills, which have nothing to read without a mask layer.
        useMaskLayerOnly = false;
        maskTex = nullptr;
        return;
    }
    texWidth = UsableSide(maskTex->width(), "width");
    texHeight = UsableSide(maskTex->height(), "height");
    if (material) material->SetTexture("_MaskTex", maskTex);
}

void EatingPaint::CreateFullScreenQuad() {
    cam = paintCamera;
    engine::Camera* camera = cam.Get();
    if (!camera) {
        Log::Error("paint: no camera found, the full-screen canvas quad can't be built");
        return;
    }
    engine::MeshFilter* filter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = engine::Mesh::Create();
    BuildCanvasQuad(*filter->mesh, *camera, canvasSizeAdjust);
    // CanvasPointAt finds the canvas only through a collider, so without this the quad would be
    // visible but could not be painted.
    gameObject()->AddComponent<engine::MeshCollider>();
}

void EatingPaint::CheckCustomMesh() {
    // The checks here only log and change nothing. Two points close together on a custom mesh can
    // lie far apart in texture coordinates, and a joined stroke would then run straight across the
    // canvas between them.
    if (connectBrushStokes) {
        Log::Warning(
            "Custom mesh used, but connectBrushStokes is enabled, it can cause problems on the "
            "mesh borders wrapping");
    }
    if (!gameObject()->GetComponent<engine::MeshCollider>()) {
        Log::Error("MeshCollider is missing, won't be able to raycast to canvas object");
    }
    engine::MeshFilter* filter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) {
        Log::Warning("Mesh or MeshFilter is missing, won't be able to see the canvas object");
    }
}

engine::Material* EatingPaint::CanvasMaterial() const {
    // The pointer is borrowed from the renderer and is null when either the renderer or its
    // material is missing, so callers test it.
    engine::MeshRenderer* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->material.get() : nullptr;
}

void EatingPaint::ReadClearingImage() {
    engine::Material* material = CanvasMaterial();
    // Only read: a picture that shares its pixels with another (a duplicate) keeps sharing them.
    std::shared_ptr<const engine::Texture> picture =
        material ? material->GetTexture(targetTexture) : nullptr;
    if (!picture || !tex) {
        Log::Warning("paint: there is no picture under '" + targetTexture +
                     "' to read the clearing image from");
        return;
    }
    // Fills two things from one picture: the texture shown now and the clearing image used for
    // later resets. Both take the canvas's sides, which can be smaller than the picture's.
    CopyPictureInto(*picture, *tex);
    tex->Apply();
    // The float read of every pixel gives its bytes back (see PictureBytes.h): the clearing
    // image is the picture's bytes, kept with the picture's own.
    clearPixels = ClearingImage::Of(*picture, tex->width(), tex->height());
}

bool EatingPaint::PrepareCanvasStep(const TexturePtr& picture) {
    // Does one part of the work per call and returns true when nothing is left to do: the first
    // call makes the texture, the second the clearing image and bytes, the third hands the texture
    // to the renderer. With undo on nothing is prepared, because TakePreparedCanvas would turn it
    // down.
    if (!picture || picture->IsDestroyed() || undoEnabled) {
        prepared = {};
        return true;
    }
    // Another picture, or the same one written to since, starts over from the first step, so a
    // stale copy is never finished.
    if (prepared.picture != picture || prepared.revision != picture->Revision()) {
        // The texture first. A canvas not built from a picture (the first one, of clearColor) is
        // replaced by this one: its pixels go now rather than live beside the new canvas's.
        prepared = {};
        // Swapping with an empty vector gives the memory back, which clear() would not. Until the
        // set-up runs again, LoadIntoTexture refuses the empty buffer, so the texture keeps what
        // it shows.
        if (!usingClearingImage) std::vector<uint8_t>().swap(pixels);
        const int32_t width = UsableSide(picture->width(), "width");
        const int32_t height = UsableSide(picture->height(), "height");
        prepared.tex = engine::Texture::Create(width, height, engine::TextureFormat::RGBA32);
        CopyPictureInto(*picture, *prepared.tex);
        prepared.tex->Apply();
        prepared.tex->filterMode = filterMode;
        prepared.tex->wrapMode = engine::TextureWrapMode::Clamp;
        prepared.picture = picture;
        prepared.revision = picture->Revision();
        return false;
    }
    // Empty bytes are the sign that the second step is still to come.
    if (prepared.pixels.empty()) {
        // Then the clearing image (the picture's own bytes) and the pixels.
        prepared.clear = ClearingImage::Of(*picture, prepared.tex->width(), prepared.tex->height());
        const std::span<const uint8_t> raw = std::as_const(*prepared.tex).GetRawTextureData();
        prepared.pixels.assign(raw.begin(), raw.end());
        return false;
    }
    // Then the upload.
    if (engine::Renderer* renderer = engine().services().renderer) renderer->Prepare(prepared.tex);
    return true;
}

bool EatingPaint::TakePreparedCanvas(const TexturePtr& picture) {
    // The prepared canvas is taken out whatever the outcome, so one that does not fit is freed
    // here instead of lingering.
    PreparedCanvas made = std::exchange(prepared, {});
    // The bytes must be there, which means two steps were done; the upload step may be missing.
    // The picture's identity, revision and size are all compared, since any change would put
    // outdated content on the canvas.
    if (!made.tex || made.pixels.empty() || made.picture != picture ||
        made.revision != picture->Revision() || made.tex->width() != texWidth ||
        made.tex->height() != texHeight || undoEnabled)
        return false;
    tex = std::move(made.tex);
    clearPixels = std::move(made.clear);
    pixels = std::move(made.pixels);
    return true;
}

void EatingPaint::ReadMaskImage() {
    if (!maskTex) {
        Log::Warning("paint: maskImage is not assigned, there is no mask layer");
        maskPixels.clear();
        return;
    }
    // The mask is read at the canvas's size and not its own, so that one index serves both
    // buffers.
    maskPixels = ReadRows(*maskTex, texWidth, texHeight);
}

// ---- reset, restore, export ----

void EatingPaint::LoadIntoTexture(const std::vector<uint8_t>& bytes) {
    if (!tex || tex->IsDestroyed()) return;
    // All or nothing: a buffer made for a canvas of another size leaves the texture untouched.
    if (bytes.size() != tex->GetRawTextureData().size()) return;
    tex->LoadRawTextureData(bytes);
    tex->Apply();
    // The texture now equals the whole buffer, so no painted part is waiting any more.
    paintedPart.reset();
    paintedAnywhere = false;
}

void EatingPaint::MarkPainted(engine::RectInt part) {
    // Clips the part to the canvas and grows the one pending rectangle around it. A stamp at x 5
    // with brush size 24 asks for columns -19..29 and marks 0..29. Parts wholly outside add
    // nothing.
    const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.width, texWidth);
    const int y1 = std::min(part.y + part.height, texHeight);
    if (x1 <= x0 || y1 <= y0) return;
    if (!paintedPart) {
        paintedPart = engine::RectInt{x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // A single box is kept, so distant stamps include the space between them: boxes (0, 0, 10, 10)
    // and (90, 40, 10, 10) become (0, 0, 100, 50). The extra pixels are merely copied again with
    // the value they have.
    const int left = std::min(paintedPart->x, x0), bottom = std::min(paintedPart->y, y0);
    const int right = std::max(paintedPart->x + paintedPart->width, x1);
    const int top = std::max(paintedPart->y + paintedPart->height, y1);
    paintedPart = engine::RectInt{left, bottom, right - left, top - bottom};
}

void EatingPaint::ClearImage() {
    // The snapshot comes before the clearing, so DoUndo can bring the painted canvas back. During
    // the first set-up there is no snapshot buffer yet and the step is skipped.
    if (undoEnabled && !undoPixels.empty()) CopyBuffer(pixels, undoPixels);
    if (usingClearingImage) {
        ClearImageWithImage();
        return;
    }
    // Without a picture the canvas goes back to one colour. It is loaded at once rather than at
    // the next UpdateTexture.
    FillWithColor(Canvas(), clearColor);
    LoadIntoTexture(pixels);
}

void EatingPaint::ClearImageWithImage() {
    // The copy fails when the buffer has another size than the clearing image, and then neither
    // bytes nor texture change.
    if (clearPixels.Empty() || !clearPixels.CopyTo(pixels)) {
        Log::Warning("paint: there is no clearing image; the canvas stays as it is");
        return;
    }
    LoadIntoTexture(pixels);
}

void EatingPaint::ReassignFogImage() {
    // Restoring first matters with undo on: ClearImage then snapshots the restored picture and not
    // the painted canvas. Without a clearing image this call only warns, and the next one fills
    // with the clear colour.
    ClearImageWithImage();
    ClearImage();
}

void EatingPaint::DoUndo() {
    if (!undoEnabled) return;
    // There is one level only. The snapshot is kept after use, so pressing undo again gives the
    // same canvas and not an earlier one.
    if (!CopyBuffer(undoPixels, pixels)) return;  // no snapshot of this canvas
    LoadIntoTexture(undoPixels);
}

void EatingPaint::UpdateTexture() {
    if (!textureNeedsUpdate) return;
    textureNeedsUpdate = false;
    // A copy by rows is valid only when buffer and texture have identical sides; otherwise the
    // offsets below would point at other pixels or past the end.
    const bool sameSize = tex && !tex->IsDestroyed() && tex->width() == texWidth &&
                          tex->height() == texHeight &&
                          pixels.size() == BufferSize(texWidth, texHeight);
    // The whole buffer is also loaded when no part was marked or when a fill may have reached
    // anywhere.
    if (!paintedPart || paintedAnywhere || !sameSize) {
        LoadIntoTexture(pixels);
        return;
    }
    // Only the painted rows' painted columns: the rest of the texture holds the canvas already.
    const engine::RectInt part = *std::exchange(paintedPart, std::nullopt);
    const std::span<uint8_t> out = tex->GetRawTextureData();
    for (int y = part.y; y < part.y + part.height; ++y) {
        // The same byte offset serves both buffers. On a canvas 100 pixels wide, a part at (10, 2)
        // starts at (2 x 100 + 10) x 4 = byte 840, and a width of 5 copies 20 bytes per row.
        const size_t at = (static_cast<size_t>(y) * texWidth + part.x) * BytesPerPixel;
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(at),
                    static_cast<size_t>(part.width) * BytesPerPixel,
                    out.begin() + static_cast<ptrdiff_t>(at));
    }
    tex->Apply(part);
}

TexturePtr EatingPaint::GetCanvasAsTexture() {
    int32_t width = texWidth;
    int32_t height = texHeight;
    if (resolutionScaler > 0) {
        // Undoes the scaler: a 960 x 540 canvas made with 0.5 comes out as 1920 x 1080. The check
        // for a scaler above 0 keeps the division valid.
        width = TruncateToInt(static_cast<float>(texWidth) / resolutionScaler);
        height = TruncateToInt(static_cast<float>(texHeight) / resolutionScaler);
    }
    if (width > engine::Texture::kMaxSide || height > engine::Texture::kMaxSide) {
        // If either side would pass the texture limit, the copy falls back to the canvas's own
        // size for both, which keeps the proportions.
        width = texWidth;
        height = texHeight;
    }
    TexturePtr copy = engine::Texture::Create(width, height, engine::TextureFormat::RGBA32);
    if (width == texWidth && height == texHeight) {
        copy->LoadRawTextureData(pixels);
    } else if (CanvasView canvas = Canvas(); !canvas.Empty()) {
        // The canvas at screen resolution: each pixel of the copy takes the canvas pixel it
        // lies over.
        std::span<uint8_t> out = copy->GetRawTextureData();
        for (int y = 0; y < height; ++y) {
            // Multiplying before dividing, in 64 bits, keeps the product from overflowing and the
            // result below texHeight: row 5 of 1080 takes row 2 of a canvas 540 high.
            const int sy = static_cast<int>(static_cast<int64_t>(y) * texHeight / height);
            for (int x = 0; x < width; ++x) {
                const int sx = static_cast<int>(static_cast<int64_t>(x) * texWidth / width);
                std::copy_n(
                    canvas.At(sx, sy), BytesPerPixel,
                    out.begin() +
                        (static_cast<size_t>(x) + static_cast<size_t>(y) * width) * BytesPerPixel);
            }
        }
    }
    copy->Apply();
    return copy;
}

TexturePtr EatingPaint::GetScreenshot() {
    int32_t width = texWidth;
    int32_t height = texHeight;
    if (resolutionScaler > 0) {
        // Here each side is held to the limit by itself, unlike in GetCanvasAsTexture, so a very
        // large screenshot covers less of the screen instead of being scaled.
        width = std::clamp(TruncateToInt(static_cast<float>(texWidth) / resolutionScaler), 0,
                           engine::Texture::kMaxSide);
        height = std::clamp(TruncateToInt(static_cast<float>(texHeight) / resolutionScaler), 0,
                            engine::Texture::kMaxSide);
    }
    if (engine::Camera* camera = paintCamera.Get()) {
        // Rendering first puts the camera's current view where ReadPixels takes its pixels from.
        camera->Render();
    } else {
        Log::Warning("paint: no paint camera, the screenshot shows the screen as it was drawn");
    }
    TexturePtr shot = engine::Texture::Create(width, height, engine::TextureFormat::ARGB32);
    shot->ReadPixels(engine::RectInt{0, 0, width, height}, 0, 0);
    shot->Apply();
    return shot;
}

void EatingPaint::SetBrushSize(int32_t newSize) {
    Log::Info(std::to_string(newSize));
    brushSize = newSize;
}

// ---- brushes and strokes ----

void EatingPaint::DrawCircle(int32_t x, int32_t y) {
    const CircleBrush brush{brushSize, paintColor, useAdditiveColors, brushAlphaStrength,
                            useLockArea};
    // The namespace is needed: the bare name would find this method and not the free function that
    // does the painting.
    paint::DrawCircle(Canvas(), x, y, brush, LockMask());
    // The marked square is one pixel wider on each side than the disc. Size 24 at x 100 marks
    // columns 76..124 while the disc reaches 77..123. A stamp left unmarked could be missing from
    // the texture after a partial update.
    MarkPainted({x - brushSize, y - brushSize, 2 * brushSize + 1, 2 * brushSize + 1});
}

void EatingPaint::DrawPoint(int32_t pixel) {
    // `pixel` is a byte offset into the buffer and not a pixel number; all four bytes must fit.
    if (pixel < 0 || static_cast<size_t>(pixel) + BytesPerPixel > pixels.size()) return;
    uint8_t* p = pixels.data() + pixel;
    p[0] = paintColor.r, p[1] = paintColor.g, p[2] = paintColor.b, p[3] = paintColor.a;
    // On a canvas 100 pixels wide, offset 840 is pixel 210, which lies at column 10 of row 2.
    const int32_t at = pixel / BytesPerPixel;
    if (pixel % BytesPerPixel != 0 || texWidth <= 0)
        paintedAnywhere = true;  // across two pixels, maybe two rows
    else
        MarkPainted({at % texWidth, at / texWidth, 1, 1});
}

void EatingPaint::DrawPoint(int32_t x, int32_t y) {
    CanvasView canvas = Canvas();
    if (canvas.Empty() || !canvas.Contains(x, y)) return;
    uint8_t* p = canvas.At(x, y);
    p[0] = paintColor.r, p[1] = paintColor.g, p[2] = paintColor.b, p[3] = paintColor.a;
    MarkPainted({x, y, 1, 1});
}

void EatingPaint::DrawLine(Vec2 start, Vec2 end) {
    // The stamps go through this class's DrawCircle and not the free function, so each one also
    // marks its part. The other two line methods work the same way.
    StampLine(start, end, brushSize, [this](int32_t x, int32_t y) { DrawCircle(x, y); });
}

void EatingPaint::DrawLineWithBrush(Vec2 start, Vec2 end) {
    StampLine(start, end, brushSize, [this](int32_t x, int32_t y) { DrawCustomBrush(x, y); });
}

void EatingPaint::DrawLineWithPattern(Vec2 start, Vec2 end) {
    StampLine(start, end, brushSize, [this](int32_t x, int32_t y) { DrawPatternCircle(x, y); });
}

void EatingPaint::DrawCustomBrush(int32_t px, int32_t py) {
    CustomBrushStamp stamp;
    stamp.useCustomBrushAlpha = useCustomBrushAlpha;
    stamp.useAdditiveColors = useAdditiveColors;
    stamp.brushAlphaStrength = brushAlphaStrength;
    stamp.paintColor = paintColor;
    stamp.customBrushWidthHalf = customBrushWidthHalf;
    stamp.texWidthMinusCustomBrushWidth = texWidthMinusCustomBrushWidth;
    stamp.texHeightMinusCustomBrushHeight = texHeightMinusCustomBrushHeight;
    paint::DrawCustomBrush(Canvas(),
                           ImageView::Of(customBrushBytes, customBrushWidth, customBrushHeight), px,
                           py, stamp);
    // The brush is shifted inward at the edges, so the marked part is worked out from the same
    // stamp values as the drawing; a box simply centred on the point could miss painted pixels.
    const BrushPlacement at =
        PlaceCustomBrush(px, py, customBrushWidth, customBrushHeight, texWidth, texHeight, stamp);
    MarkPainted({static_cast<int>(at.left), static_cast<int>(at.bottom), customBrushWidth,
                 customBrushHeight});
}

void EatingPaint::DrawPatternCircle(int32_t x, int32_t y) {
    const PatternStamp stamp{brushSize, useAdditiveColors, useLockArea, customPatternWidth};
    paint::DrawPatternCircle(Canvas(), x, y, patternBrushBytes, stamp, LockMask());
    MarkPainted({x - brushSize, y - brushSize, 2 * brushSize + 1, 2 * brushSize + 1});
}

// ---- brush pictures and patterns ----

void EatingPaint::ReadCurrentCustomBrush() {
    // A missing brush leaves the earlier brush's bytes and sizes in place.
    if (selectedBrush < 0 || static_cast<size_t>(selectedBrush) >= customBrushes.size() ||
        !customBrushes[selectedBrush] || customBrushes[selectedBrush]->IsDestroyed()) {
        Log::Error("paint: no custom brush assigned on " + gameObject()->name);
        return;
    }
    const engine::Texture& brush = *customBrushes[selectedBrush];
    customBrushWidth = brush.width();
    customBrushHeight = brush.height();
    customBrushBytes = ReadRows(brush, customBrushWidth, customBrushHeight);
    // These two values depend on the canvas size as well, so the brush has to be read again after
    // the canvas changes. A brush 64 wide on a canvas 960 wide gives 896, the last column it can
    // start at, and a half width of 32.
    texWidthMinusCustomBrushWidth = texWidth - customBrushWidth;
    texHeightMinusCustomBrushHeight = texHeight - customBrushHeight;
    customBrushWidthHalf = TruncateToInt(static_cast<float>(customBrushWidth) * 0.5f);
}

void EatingPaint::ReadCurrentCustomPattern() {
    if (customPatterns.empty() || selectedPattern < 0 ||
        static_cast<size_t>(selectedPattern) >= customPatterns.size() ||
        !customPatterns[selectedPattern] || customPatterns[selectedPattern]->IsDestroyed()) {
        Log::Error("Problem: No custom patterns assigned on " + gameObject()->name);
        return;
    }
    const engine::Texture& pattern = *customPatterns[selectedPattern];
    customPatternWidth = pattern.width();
    customPatternHeight = pattern.height();
    // These bytes and the width above belong together: DrawPatternCircle passes both to the stamp,
    // so they are replaced in the same call.
    patternBrushBytes = ReadColumns(pattern);
}

// ---- fills ----

void EatingPaint::RunFill(FillVariant variant, int32_t x, int32_t y) {
    FillSettings settings;
    settings.paintColor = paintColor;
    settings.paintThreshold = paintThreshold;
    settings.canDrawOnBlack = canDrawOnBlack;
    const FillBuffers buffers{&pixels, &maskPixels, &lockMaskPixels, texWidth, texHeight};
    const FillResult result = paint::RunFill(variant, buffers, x, y, settings);
    // The area a fill reached is not tracked, so the next update loads the whole canvas. The
    // update itself is requested by the callers through textureNeedsUpdate.
    paintedAnywhere = true;
    if (result.status == FillStatus::NoSource) {
        Log::Warning(
            "paint: useMaskLayerOnly is on but there is no mask layer; the fill is skipped");
    }
}

void EatingPaint::CreateAreaLockMask(int32_t x, int32_t y) {
    // The two switches index the table as 0 or 1: a threshold without mask-only picks row 1,
    // column 0, which is LockMaskFillWithThreshold.
    RunFill(kLockAreaFillFor[useThreshold][useMaskLayerOnly], x, y);
}

// ---- input ----

const engine::Input* EatingPaint::CurrentInput() const {
    return engine().services().input;
}

std::optional<Vec2> EatingPaint::CanvasPointAt(Vec3 screenPoint) {
    engine::Camera* camera = paintCamera.Get();
    if (!camera) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // The layer mask decides what can be hit; the object found is not compared with this one.
    std::optional<engine::RaycastHit> found = engine::Physics::Raycast(
        gameObject()->scene(), ray, engine::Physics::kInfinity, paintLayerMask);
    if (!found) return std::nullopt;
    hit = *found;
    // Texture coordinates run from 0 to 1, so (0.5, 0.25) on a 960 x 540 canvas is the point (480,
    // 135). A coordinate of exactly 1 gives 960, one past the last column, so whoever writes
    // pixels must clip.
    return Vec2{hit.textureCoord.x * static_cast<float>(texWidth),
                hit.textureCoord.y * static_cast<float>(texHeight)};
}

void EatingPaint::PaintAt(Vec2 point, bool fillNeedsMove, Vec2 previous) {
    const int32_t x = TruncateToInt(point.x);
    const int32_t y = TruncateToInt(point.y);
    switch (drawMode) {
        case DrawMode1::Default:
            DrawCircle(x, y);
            break;
        case DrawMode1::CustomBrush:
            DrawCustomBrush(x, y);
            break;
        case DrawMode1::FloodFill:
            // The mouse asks for paint on each held frame, and this keeps a resting pointer from
            // repeating a costly fill. Touch passes false, as it paints only when a finger lands
            // or moves.
            if (fillNeedsMove && SamePoint(previous, point)) break;
            RunFill(kFloodFillFor[useThreshold][useMaskLayerOnly], x, y);
            break;
        case DrawMode1::Pattern:
            DrawPatternCircle(x, y);
            break;
        default:
            break;
    }
}

void EatingPaint::JoinStroke(Vec2 from, Vec2 to) {
    // Flood fill has no line form, so two distant fill points are left unjoined.
    switch (drawMode) {
        case DrawMode1::Pattern:
            DrawLineWithPattern(from, to);
            break;
        case DrawMode1::CustomBrush:
            DrawLineWithBrush(from, to);
            break;
        case DrawMode1::Default:
            DrawLine(from, to);
            break;
        default:
            break;
    }
}

void EatingPaint::MousePaint() {
    const engine::Input* input = CurrentInput();
    if (!input) return;
    if (input->GetKeyDown(engine::Key::U)) DoUndo();

    const bool pressed = input->GetMouseButtonDown(0);
    const Vec2 pointer = input->MousePosition();
    const Vec3 pointerPoint{pointer.x, pointer.y, 0};

    // Press start: the undo snapshot and, with the lock area, the area under the pointer.
    if (pressed && isPaintEnable) {
        if (undoEnabled) CopyBuffer(pixels, undoPixels);
        if (useLockArea) {
            const std::optional<Vec2> point = CanvasPointAt(pointerPoint);
            if (!point) return;
            CreateAreaLockMask(TruncateToInt(point->x), TruncateToInt(point->y));
        }
    }

    // Painting while held (the frame of the press included).
    if (input->GetMouseButton(0) && isPaintEnable) {
        const std::optional<Vec2> point = CanvasPointAt(pointerPoint + paintErazerOffset);
        if (!point) {
            // A miss also skips the bite and the joining below, and leaves isPaintEnable on.
            wentOutside = true;
            return;
        }
        pixelUVOld = pixelUV;
        pixelUV = *point;
        if (wentOutside) {
            // Coming back from outside, both points are made equal, so no line is drawn across the
            // gap.
            pixelUVOld = pixelUV;
            wentOutside = false;
        }
        PaintAt(pixelUV, true, pixelUVOld);
        textureNeedsUpdate = true;
    }

    // The bite: once per press.
    if (pressed && isPaintEnable) {
        // Called after the stamp, so a listener finds the bite already in the bytes; the texture
        // follows at the end of Update.
        Bite();
        isPaintEnable = false;
        // A bite starts its own stroke: never join it to the point of an earlier press, even
        // when the check ray below misses.
        pixelUVOld = pixelUV;
        engine::Camera* camera = paintCamera.Get();
        if (!camera) return;
        const Vec3 check = camera->WorldToScreenPoint(pointerPoint) + paintErazerOffset;
        if (!CanvasPointAt(check)) return;
        pixelUVOld = pixelUV;
    }

    // Joining: runs every frame, comparing the two stored points whatever their age.
    if (connectBrushStokes && Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize)) {
        JoinStroke(pixelUVOld, pixelUV);
        pixelUVOld = pixelUV;
        textureNeedsUpdate = true;
    }

    if (input->GetMouseButtonUp(0)) isPaintEnable = true;
}

void EatingPaint::TouchPaint() {
    const engine::Input* input = CurrentInput();
    if (!input || input->TouchCount() == 0) return;
    // Without the lists made by the set-up there is nowhere to keep the fingers' points.
    if (pixelUVs.size() < kFingerSlots || pixelUVOlds.size() < kFingerSlots) return;
    for (int i = 0; i < input->TouchCount(); ++i) {
        touch = input->GetTouch(i);
        const int f = touch.fingerId;
        // A finger the canvas keeps no points for is left out; the other fingers go on.
        if (f < 0 || f >= kFingerSlots) continue;
        const Vec3 screenPoint{touch.position.x, touch.position.y, 0};
        const bool began = touch.phase == engine::TouchPhase::Began;

        if (began) {
            // There is one snapshot for all fingers, so a second finger landing replaces it with a
            // canvas that already holds the first one's paint.
            if (undoEnabled) CopyBuffer(pixels, undoPixels);
            if (useLockArea) {
                const std::optional<Vec2> point = CanvasPointAt(screenPoint);
                if (!point) {
                    wentOutside = true;
                    return;
                }
                pixelUVs[f] = *point;
                if (wentOutside) {
                    pixelUVOlds[f] = pixelUVs[f];
                    wentOutside = false;
                }
                CreateAreaLockMask(TruncateToInt(pixelUVs[f].x), TruncateToInt(pixelUVs[f].y));
            }
        }

        // A finger that rests or lifts paints nothing; its two points stay equal and the joining
        // below passes it by.
        if (began || touch.phase == engine::TouchPhase::Moved) {
            if (const std::optional<Vec2> point = CanvasPointAt(screenPoint)) {
                pixelUVOlds[f] = pixelUVs[f];
                pixelUVs[f] = *point;
                PaintAt(pixelUVs[f], false, pixelUVOlds[f]);
                textureNeedsUpdate = true;
            }
        }

        // A finger slot still holds the last point of its previous touch. Levelling the two points
        // here keeps a new touch from being joined to that old place.
        if (began) pixelUVOlds[f] = pixelUVs[f];

        if (connectBrushStokes &&
            Distance(pixelUVs[f], pixelUVOlds[f]) > static_cast<float>(brushSize)) {
            // Each finger compares only its own two points, so two fingers painting at once are
            // never linked by a line.
            JoinStroke(pixelUVOlds[f], pixelUVs[f]);
            textureNeedsUpdate = true;
            pixelUVOlds[f] = pixelUVs[f];
        }
    }
}

void EatingPaint::Bite() {
    // The callback is optional; the popup effects run either way.
    if (onBite) onBite();
    PlayBiteEffects(popup);
}

}  // namespace paint
