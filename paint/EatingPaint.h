// The eating canvas: a CPU-side RGBA picture shown on the textured mesh of its object, which the
// player eats away press by press. The picture lives in `pixels` (row 0 at the bottom, see
// PaintBuffers.h); every paint operation writes bytes there and marks the texture for upload,
// and the per-frame hook uploads it to `tex` at most once per frame: only the part the brush
// stamps painted since (Texture::Apply of that rectangle), all of it after a fill. Clearing,
// restoring the clearing image and undo upload at once.
//
// Life: the creation hook finds the first camera of the scene and builds a first canvas
// (InitializeEverything): from the picture on the material under `targetTexture` when there is
// one (its size, its pixels; the clearing image keeps the picture's own bytes, ClearingImage.h),
// else from the screen size (resolutionScaler x screen + canvasSizeAdjust, scaled per
// initialization) filled with clearColor. The eating flow puts the plate picture on the material
// and calls InitializeEverything and ReadCurrentCustomBrush again, having had the canvas for that
// picture built and uploaded a few frames ahead (PrepareCanvasStep). The start hook sets brushSize
// to twice the screen height. Each frame while enabled: pointer painting (one bite per press),
// touch painting (up to 20 fingers), then the upload. While a pop-up stands on top of the screen
// (ui::UIPopUp: the grown-ups' gate, the consent question) presses paint nothing.
//
// Pointer states: Ready (isPaintEnable) -> a press that hits the canvas paints once, reports the
// bite (onBite: the scene plays the eating sound), runs the popup's scale tween backwards ->
// Biting until the button goes up.
//
// Failures never stop the game: configuration problems are logged and initialization goes on.
// A canvas of size zero (no picture, no usable size) makes every operation a no-op; every
// brush, fill and stamp clips to the canvas, including hits on its right or top edge.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "paint/ClearingImage.h"
#include "paint/DrawMode1.h"
#include "paint/FloodFill.h"
#include "paint/PaintBuffers.h"

namespace engine {
class MeshRenderer;
class MeshFilter;
}  // namespace engine

namespace paint {

class EatingPaint : public engine::Component {
  public:
    static constexpr int kFingerSlots = 20;

    // Settings and state, in the order of the canvas's field list. "Scene" values may be set
    // before the object becomes active; the rest is the component's own.
    bool isPaintEnable = true;
    engine::Ref<engine::GameObject> spectula;  // kept for the scene; not read
    engine::Ref<engine::GameObject> popup;     // its scale tween plays backwards on each bite
    std::function<void()> onBite;              // called once per bite, before the popup's tween
    engine::Vec3 paintErazerOffset{0, 0, 0};   // screen pixels added before a pointer stroke ray
    engine::Ref<engine::Camera> paintCamera;
    bool enableMouse = true;
    bool enableTouch = false;
    int paintLayerMask = 0;  // layer bits the stroke rays test; must hold the canvas's layer
    bool createCanvasMesh = true;
    bool connectBrushStokes = true;
    engine::Color32 paintColor{255, 0, 0, 255};
    float resolutionScaler = 1.0f;
    int32_t brushSize = 24;
    int32_t brushSizeMin = 1;   // declared bound; not read
    int32_t brushSizeMax = 64;  // declared bound; not read
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    DrawMode1 drawMode = DrawMode1::Default;
    bool useLockArea = false;
    bool useMaskLayerOnly = false;
    bool useThreshold = false;
    uint8_t paintThreshold = 128;
    std::vector<uint8_t> lockMaskPixels;
    bool canDrawOnBlack = true;
    engine::Vec2 canvasSizeAdjust{-32, 0};
    std::string targetTexture = "_MainTex";
    engine::FilterMode filterMode = engine::FilterMode::Point;
    engine::Color32 clearColor{255, 255, 255, 255};
    bool useMaskImage = false;
    engine::TexturePtr maskTex;
    bool useCustomBrushes = true;  // declared switch; not read
    std::vector<engine::TexturePtr> customBrushes;
    bool useCustomBrushAlpha = true;
    int32_t selectedBrush = 0;
    std::vector<uint8_t> customBrushBytes;
    int32_t customBrushWidth = 0;
    int32_t customBrushHeight = 0;
    int32_t customBrushWidthHalf = 0;
    int32_t texWidthMinusCustomBrushWidth = 0;
    int32_t texHeightMinusCustomBrushHeight = 0;
    std::vector<engine::TexturePtr> customPatterns;
    std::vector<uint8_t> patternBrushBytes;
    int32_t customPatternWidth = 0;
    int32_t customPatternHeight = 0;
    int32_t selectedPattern = 0;
    std::vector<uint8_t> undoPixels;
    bool undoEnabled = false;
    float scaleAdjust = 1.0f;
    static constexpr float BASE_WIDTH = 1024.0f;   // reference width; not read
    static constexpr float BASE_HEIGHT = 1024.0f;  // reference screen height of canvasSizeAdjust
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> maskPixels;
    ClearingImage clearPixels;  // the picture the canvas was built from (ClearingImage.h)
    engine::TexturePtr tex;
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    engine::Touch touch;
    engine::Ref<engine::Camera> cam;
    engine::RaycastHit hit{};  // the latest ray hit; its pointers are good for that frame only
    bool wentOutside = false;
    bool usingClearingImage = false;
    engine::Vec2 pixelUV{};
    engine::Vec2 pixelUVOld{};
    std::vector<engine::Vec2> pixelUVs;
    std::vector<engine::Vec2> pixelUVOlds;
    bool textureNeedsUpdate = false;
    // The canvas pixels painted since the texture last took them, when only brush stamps
    // painted (a fill may change any pixel): the texture then takes only these.
    std::optional<engine::RectInt> paintedPart;
    bool paintedAnywhere = false;
    bool useNewUI = false;  // not read

    // Canvas set-up, reset, restore and export.
    void InitializeEverything();
    void ClearImage();
    void ClearImageWithImage();
    void ReassignFogImage();
    void ReadClearingImage();
    void ReadMaskImage();
    void DoUndo();
    engine::TexturePtr GetCanvasAsTexture();
    engine::TexturePtr GetScreenshot();
    void SetBrushSize(int32_t newSize);

    // Brushes and strokes.
    void DrawCircle(int32_t x, int32_t y);
    void DrawPoint(int32_t pixel);
    void DrawPoint(int32_t x, int32_t y);
    void DrawLine(engine::Vec2 start, engine::Vec2 end);
    void DrawPatternCircle(int32_t x, int32_t y);
    void HideUI() {}
    void ShowUI() {}

    // Brush pictures and patterns.
    void ReadCurrentCustomBrush();
    void ReadCurrentCustomPattern();
    void SetDrawModeBrush() { drawMode = DrawMode1::Default; }
    void SetDrawModeShapes() { drawMode = DrawMode1::CustomBrush; }
    void SetDrawModeFill() { drawMode = DrawMode1::FloodFill; }
    void SetDrawModePattern() { drawMode = DrawMode1::Pattern; }

    // Region fills at a canvas pixel, one method a variant (see FloodFill.h); the caller marks
    // the texture for upload. CreateAreaLockMask runs the lock-area fill that useThreshold and
    // useMaskLayerOnly choose.
    void FloodFill(int32_t x, int32_t y) { RunFill(FillVariant::FloodFill, x, y); }
    void FloodFillWithTreshold(int32_t x, int32_t y) {
        RunFill(FillVariant::FloodFillWithTreshold, x, y);
    }
    void FloodFillMaskOnly(int32_t x, int32_t y) { RunFill(FillVariant::FloodFillMaskOnly, x, y); }
    void FloodFillMaskOnlyWithThreshold(int32_t x, int32_t y) {
        RunFill(FillVariant::FloodFillMaskOnlyWithThreshold, x, y);
    }
    void CreateAreaLockMask(int32_t x, int32_t y);
    void LockAreaFill(int32_t x, int32_t y) { RunFill(FillVariant::LockAreaFill, x, y); }
    void LockAreaFillMaskOnly(int32_t x, int32_t y) {
        RunFill(FillVariant::LockAreaFillMaskOnly, x, y);
    }
    void LockMaskFillWithThreshold(int32_t x, int32_t y) {
        RunFill(FillVariant::LockMaskFillWithThreshold, x, y);
    }
    void LockAreaFillWithThresholdMaskOnly(int32_t x, int32_t y) {
        RunFill(FillVariant::LockAreaFillWithThresholdMaskOnly, x, y);
    }

    // Uploads `pixels` when they changed; the per-frame hook calls it last.
    void UpdateTexture();

    // The canvas for a picture made ahead, one step a call, in the frames before it is needed
    // (the eating flow does it between the capture and the eating): the canvas texture, then the
    // clearing image and the pixels, then the texture's upload; true once all are done (or
    // nothing can be made: no picture, undo on). A canvas that was not built from a picture (the
    // first one, of clearColor) lets its pixels go at the first step, as this one replaces it;
    // presses paint nothing on it meanwhile. InitializeEverything takes what was made when
    // the material's picture is that picture with the same pixels, with the state it would have
    // built itself, and drops it otherwise.
    bool PrepareCanvasStep(const engine::TexturePtr& picture);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void CreateFullScreenQuad();
    void CheckCustomMesh();
    void ChooseCanvasSize();
    void MousePaint();
    void TouchPaint();
    void PaintAt(engine::Vec2 point, bool fillNeedsMove, engine::Vec2 previous);
    void JoinStroke(engine::Vec2 from, engine::Vec2 to);
    void DrawCustomBrush(int32_t px, int32_t py);
    void DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end);
    void DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end);
    void Bite();
    void RunFill(FillVariant variant, int32_t x, int32_t y);
    // The canvas point under a screen point, by a ray from the paint camera against the layers
    // of paintLayerMask; none on a miss.
    std::optional<engine::Vec2> CanvasPointAt(engine::Vec3 screenPoint);
    void LoadIntoTexture(const std::vector<uint8_t>& bytes);
    void MarkPainted(engine::RectInt part);
    engine::Material* CanvasMaterial() const;
    CanvasView Canvas() { return CanvasView::Of(pixels, texWidth, texHeight); }
    ImageView LockMask() const { return ImageView::Of(lockMaskPixels, texWidth, texHeight); }
    const engine::Input* CurrentInput() const;
    // Moves a canvas prepared for this picture into tex, clearPixels and pixels (true), or drops
    // one made for another (false).
    bool TakePreparedCanvas(const engine::TexturePtr& picture);

    struct PreparedCanvas {
        engine::TexturePtr picture;
        uint64_t revision = 0;
        engine::TexturePtr tex;
        ClearingImage clear;
        std::vector<uint8_t> pixels;
    };
    PreparedCanvas prepared;
};

}  // namespace paint
