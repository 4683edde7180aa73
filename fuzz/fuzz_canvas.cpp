// The canvas's pixel work against a plain reference written from the rules (CanvasReference.h):
// random canvases from 1x1 up, random pictures, masks, lock masks, brushes and patterns, and a
// random sequence of operations (circular brush, custom brush, pattern brush, the three line
// stampers, every fill and lock-area variant, single points) at random points, the right and
// top edges and points beyond them included. After every operation the canvas and its lock mask
// must equal the reference's byte for byte.
//
// The operations run twice: on the pixel pieces of paint/ directly, and through the canvas
// component EatingPaint (built from a picture on its material, with its mask, brush and pattern
// read from textures), so that the component's wiring is checked as well as the fast paths.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "paint/BrushStamp.h"
#include "paint/CircleBrush.h"
#include "paint/EatingPaint.h"
#include "paint/FloodFill.h"
#include "paint/LineStamp.h"
#include "paint/PatternStamp.h"
#include "support/CanvasReference.h"

namespace {

namespace ref = testsupport::reference;
using engine::Color32;
using Bytes = std::vector<uint8_t>;

// ---- the random case ----------------------------------------------------------------------

enum class Op {
    // The order counts: MakeCase casts a drawn number to this type and OpName uses the value as an
    // index, so a new operation needs a name at the same place in that table.
    Circle,
    CustomBrush,
    Pattern,
    Line,
    LineWithBrush,
    LineWithPattern,
    Fill,
    Point,
    Clear,
    Undo
};
// Must equal the number of enumerators above. If it were larger, MakeCase could produce a value
// past Undo, which RunReference and RunPieces would silently skip and for which OpName would read
// beyond its table.
constexpr int kOpCount = 10;

// One operation with arguments for every kind, so each step draws the same set of values whatever
// its operation. Circle, CustomBrush, Pattern, Fill and Point use x and y, the three line
// operations use (x0, y0) to (x1, y1), and only Fill reads the fill variant.
struct Step {
    Op op = Op::Circle;
    int32_t x = 0, y = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ref::Fill fill = ref::Fill::FloodFill;
};

// Everything one input decides. It stays constant once MakeCase has returned, so the reference,
// the pixel pieces and the component all work from the same values. The pixels, mask and lock each
// hold width * height * 4 bytes, row after row.
struct Case {
    int width = 1, height = 1;
    Bytes pixels, mask, lock;
    bool hasMask = true;
    ref::Brush brush;
    ref::Pattern pattern;
    int32_t brushSize = 24;
    Color32 paintColor{255, 0, 0, 255};
    bool useAdditiveColors = true;
    bool useCustomBrushAlpha = true;
    bool useLockArea = false;
    bool canDrawOnBlack = true;
    float brushAlphaStrength = 0.5f;
    uint8_t threshold = 128;
    std::vector<Step> steps;
};

// A few colours per picture, so that regions of one colour form and fills have work to do.
Bytes Picture(FuzzedDataProvider& in, int width, int height, const std::vector<Color32>& palette,
              bool anyBytes) {
    Bytes bytes(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        if (anyBytes) {
            for (int ch = 0; ch < 4; ++ch) bytes[i + ch] = in.ConsumeIntegral<uint8_t>();
        } else {
            // The palette must not be empty, since size() - 1 would wrap around. MakeCase puts at
            // least one colour in it.
            const Color32 c = palette[in.ConsumeIntegralInRange<size_t>(0, palette.size() - 1)];
            bytes[i] = c.r, bytes[i + 1] = c.g, bytes[i + 2] = c.b, bytes[i + 3] = c.a;
        }
    }
    return bytes;
}

// Draws 4 and 5 both fall to the default, so about a third of the colours are arbitrary. The
// braces matter there: a braced list is evaluated left to right, so the four bytes are consumed in
// the order r, g, b, a with every compiler.
Color32 AnyColor(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return {0, 0, 0, 255};
        case 1:
            return {255, 255, 255, 255};
        case 2:
            return {255, 0, 0, 255};
        case 3:
            return {0, 0, 0, 0};
        default:
            return {in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(),
                    in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>()};
    }
}

// Returns a position along one side, weighted towards the places where bounds checks matter. For a
// side of 10 the fixed choices are 10, which is just outside, and 9.5, which lies in the last
// pixel; the wide range runs from -40 to 50.
float AnyCoordinate(FuzzedDataProvider& in, int side) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            return static_cast<float>(side);  // a hit on the right or top edge
        case 1:
            return static_cast<float>(side) - 0.5f;
        case 2:
            return in.ConsumeFloatingPointInRange(-40.0f, static_cast<float>(side) + 40.0f);
        default:
            return in.ConsumeFloatingPointInRange(0.0f, static_cast<float>(side));
    }
}

// The whole-number form of the same positions, so the single-point operations also meet the edge
// and points outside the canvas.
int32_t AnyPoint(FuzzedDataProvider& in, int side) {
    return ref::Truncate(AnyCoordinate(in, side));
}

// Draws the case in a fixed order, so inserting or moving a draw changes what every saved input
// means. When the bytes run out, the provider answers with the low end of each range, so even an
// empty input gives a valid case: a 1x1 black canvas with no steps.
Case MakeCase(FuzzedDataProvider& in) {
    Case c;
    // About half the cases have sides of at most 4, while a custom brush can be 12 wide, so stamps
    // larger than the whole canvas are common.
    const bool tiny = in.ConsumeBool();
    c.width = in.ConsumeIntegralInRange(1, tiny ? 4 : 40);
    c.height = in.ConsumeIntegralInRange(1, tiny ? 4 : 40);

    std::vector<Color32> palette;
    const int colours = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < colours; ++i) palette.push_back(AnyColor(in));
    // Half the time the paint is a colour that the picture may already contain, so fills also
    // start on regions that have the paint colour.
    c.paintColor =
        in.ConsumeBool() ? palette[in.ConsumeIntegralInRange(0, colours - 1)] : AnyColor(in);
    // One case in eight uses arbitrary bytes for both picture and mask instead of the palette,
    // which leaves hardly any connected regions.
    const bool anyBytes = in.ConsumeIntegralInRange(0, 7) == 0;
    c.pixels = Picture(in, c.width, c.height, palette, anyBytes);
    c.hasMask = in.ConsumeIntegralInRange(0, 7) != 0;
    // Made even when hasMask is false, because Earlier uses these bytes as the picture of the
    // earlier canvas.
    c.mask = Picture(in, c.width, c.height, palette, anyBytes);
    // Only the first byte of each pixel gets a value, from 0 to 2; the other three stay zero. The
    // size is that of the pixels, which the views and buffers built later rely on.
    c.lock.assign(c.pixels.size(), 0);
    for (size_t i = 0; i < c.lock.size(); i += 4)
        c.lock[i] = in.ConsumeIntegralInRange<uint8_t>(0, 2);

    c.brush.width = in.ConsumeIntegralInRange(1, 12);
    c.brush.height = in.ConsumeIntegralInRange(1, 12);
    c.brush.bytes.resize(static_cast<size_t>(c.brush.width) * c.brush.height * 4);
    for (size_t i = 0; i < c.brush.bytes.size(); i += 4) {
        for (int ch = 0; ch < 3; ++ch) c.brush.bytes[i + ch] = in.ConsumeIntegral<uint8_t>();
        // Alphas at and next to the ends of the range and in the middle are drawn half the time;
        // uniform bytes would seldom hit them.
        const uint8_t alphas[] = {0, 1, 2, 128, 255};
        c.brush.bytes[i + 3] = in.ConsumeBool() ? alphas[in.ConsumeIntegralInRange(0, 4)]
                                                : in.ConsumeIntegral<uint8_t>();
    }
    c.pattern.width = in.ConsumeIntegralInRange(1, 10);
    c.pattern.height = in.ConsumeIntegralInRange(1, 10);
    c.pattern.bytes.resize(static_cast<size_t>(c.pattern.width) * c.pattern.height * 4);
    for (uint8_t& b : c.pattern.bytes) b = in.ConsumeIntegral<uint8_t>();

    // Zero and negative sizes are included on purpose: both sides must agree on what a brush
    // without an extent does, for circles, patterns and lines alike.
    c.brushSize = in.ConsumeIntegralInRange(-3, 24);
    c.useAdditiveColors = in.ConsumeBool();
    c.useCustomBrushAlpha = in.ConsumeBool();
    c.useLockArea = in.ConsumeBool();
    c.canDrawOnBlack = in.ConsumeBool();
    // Strengths outside 0 to 1 and a NaN are part of the test, so the blending arithmetic has to
    // match the reference for them as well.
    const float strengths[] = {
        0.5f, 0.0f, 1.0f, 0.25f, -0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    c.brushAlphaStrength = in.ConsumeBool() ? strengths[in.ConsumeIntegralInRange(0, 6)]
                                            : in.ConsumeFloatingPointInRange(-0.5f, 1.5f);
    const uint8_t thresholds[] = {0, 1, 128, 255};
    c.threshold = in.ConsumeBool() ? thresholds[in.ConsumeIntegralInRange(0, 3)]
                                   : in.ConsumeIntegral<uint8_t>();

    const int steps = in.ConsumeIntegralInRange(1, 6);
    // Stops as soon as the input is used up; otherwise a short input would be padded with
    // identical steps made of range minimums. The list can therefore be shorter than the number
    // drawn, or empty.
    for (int i = 0; i < steps && in.remaining_bytes() > 0; ++i) {
        Step s;
        s.op = static_cast<Op>(in.ConsumeIntegralInRange(0, kOpCount - 1));
        s.x = AnyPoint(in, c.width);
        s.y = AnyPoint(in, c.height);
        s.x0 = AnyCoordinate(in, c.width);
        s.y0 = AnyCoordinate(in, c.height);
        s.x1 = AnyCoordinate(in, c.width);
        s.y1 = AnyCoordinate(in, c.height);
        s.fill = static_cast<ref::Fill>(in.ConsumeIntegralInRange(0, ref::kFillCount - 1));
        c.steps.push_back(s);
    }
    return c;
}

// ---- comparing ----------------------------------------------------------------------------

const char* OpName(Op op) {
    static const char* names[] = {
        "Circle",          "CustomBrush", "Pattern", "Line",  "LineWithBrush",
        "LineWithPattern", "Fill",        "Point",   "Clear", "Undo"};
    return names[static_cast<int>(op)];
}

// Silent when the buffers are equal. On a difference it prints the settings and the steps so far
// before the check fails, so that the case can be rebuilt by hand from the log.
void Compare(const char* path, const Case& c, size_t stepIndex, const Bytes& got, const Bytes& want,
             const char* buffer) {
    if (got == want) return;
    const Step& s = c.steps[stepIndex];
    std::fprintf(stderr,
                 "%s: %s differs from the reference after step %zu (%s x=%d y=%d line "
                 "(%g,%g)-(%g,%g) fill %d) on a %dx%d canvas, brushSize %d\n",
                 path, buffer, stepIndex, OpName(s.op), s.x, s.y, s.x0, s.y0, s.x1, s.y1,
                 static_cast<int>(s.fill), c.width, c.height, c.brushSize);
    std::fprintf(stderr,
                 "  paint (%u,%u,%u,%u) additive %d brush alpha %d strength %g lock area %d "
                 "mask %d black %d threshold %u brush %dx%d pattern %dx%d\n",
                 c.paintColor.r, c.paintColor.g, c.paintColor.b, c.paintColor.a,
                 c.useAdditiveColors, c.useCustomBrushAlpha, c.brushAlphaStrength, c.useLockArea,
                 c.hasMask, c.canDrawOnBlack, c.threshold, c.brush.width, c.brush.height,
                 c.pattern.width, c.pattern.height);
    // Lists every step of the case up to the failing one. In the component's run some of these
    // were skipped, namely those for which ComponentRuns is false.
    for (size_t i = 0; i <= stepIndex; ++i) {
        const Step& t = c.steps[i];
        std::fprintf(stderr, "  step %zu: %s x=%d y=%d line (%g,%g)-(%g,%g) fill %d\n", i,
                     OpName(t.op), t.x, t.y, t.x0, t.y0, t.x1, t.y1, static_cast<int>(t.fill));
    }
    if (got.size() != want.size()) {
        std::fprintf(stderr, "  sizes %zu and %zu\n", got.size(), want.size());
    } else {
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == want[i]) continue;
            // Turns the byte index into a position: on a canvas 10 wide, byte 93 belongs to pixel
            // 23, which is (3, 2), and is its byte 1. Only the first difference is printed, as one
            // wrong stamp can change hundreds of bytes.
            const size_t pixel = i / 4;
            std::fprintf(stderr, "  first at pixel (%zu, %zu) byte %zu: %u, reference %u\n",
                         pixel % c.width, pixel / c.width, i % 4, got[i], want[i]);
            break;
        }
    }
    fuzz::Check(false, "the canvas agrees with the reference");
}

// The reference's settings from the case.
ref::CircleSettings CircleOf(const Case& c) {
    return {c.brushSize, c.paintColor, c.useAdditiveColors, c.brushAlphaStrength, c.useLockArea};
}
// Used for the reference and for the pixel pieces alike, so comparing those two says nothing about
// the derived placement values. SetUp covers them by comparing these with what the component works
// out itself.
ref::BrushSettings BrushOf(const Case& c) {
    ref::BrushSettings s;
    s.useCustomBrushAlpha = c.useCustomBrushAlpha;
    s.useAdditiveColors = c.useAdditiveColors;
    s.brushAlphaStrength = c.brushAlphaStrength;
    s.paintColor = c.paintColor;
    s.widthHalf = ref::Truncate(static_cast<float>(c.brush.width) * 0.5f);
    // Negative when the brush is wider than the canvas: a canvas 4 wide and a brush 12 wide give
    // -8. The same holds for the height below.
    s.texWidthMinusBrushWidth = c.width - c.brush.width;
    s.texHeightMinusBrushHeight = c.height - c.brush.height;
    return s;
}

// The canvas with its undo snapshot; the clearing image is the case's picture.
struct State {
    // The undo bytes change only on Clear; drawing and filling take no snapshot here.
    Bytes pixels, lock, undo;
};

// Applies one step to the state in place, so each step works on the result of those before it.
void RunReference(const Case& c, const Step& s, State& state) {
    Bytes& pixels = state.pixels;
    Bytes& lock = state.lock;
    // Points at the vectors of the state, so drawing through it changes the state directly. A null
    // mask stands for a case without one.
    const ref::Canvas canvas{c.width, c.height, &pixels, &lock, c.hasMask ? &c.mask : nullptr};
    const ref::FillSettings fill{c.paintColor, c.threshold, c.canDrawOnBlack};
    // Each stamp is a function of a point alone, so the same one serves the single operation and
    // the line, which calls it for the points along its way.
    auto circle = [&](int32_t x, int32_t y) { ref::DrawCircle(canvas, x, y, CircleOf(c)); };
    auto brush = [&](int32_t x, int32_t y) {
        ref::DrawCustomBrush(canvas, c.brush, x, y, BrushOf(c));
    };
    auto pattern = [&](int32_t x, int32_t y) {
        ref::DrawPatternCircle(canvas, x, y, c.pattern, c.brushSize, c.useAdditiveColors,
                               c.useLockArea);
    };
    switch (s.op) {
        case Op::Circle:
            circle(s.x, s.y);
            break;
        case Op::CustomBrush:
            brush(s.x, s.y);
            break;
        case Op::Pattern:
            pattern(s.x, s.y);
            break;
        case Op::Line:
            ref::DrawLine(s.x0, s.y0, s.x1, s.y1, c.brushSize, circle);
            break;
        case Op::LineWithBrush:
            ref::DrawLine(s.x0, s.y0, s.x1, s.y1, c.brushSize, brush);
            break;
        case Op::LineWithPattern:
            ref::DrawLine(s.x0, s.y0, s.x1, s.y1, c.brushSize, pattern);
            break;
        case Op::Fill:
            ref::RunFill(canvas, s.fill, s.x, s.y, fill);
            break;
        case Op::Point:
            // A point outside the canvas is ignored, not moved to the edge. Point coordinates
            // reach such places often, and without this test the write would land in another row
            // or outside the buffer.
            if (canvas.Inside(s.x, s.y)) {
                uint8_t* p = pixels.data() + canvas.Byte(s.x, s.y);
                p[0] = c.paintColor.r, p[1] = c.paintColor.g, p[2] = c.paintColor.b,
                p[3] = c.paintColor.a;
            }
            break;
        case Op::Clear:
            // The snapshot is taken before the picture is restored, so Circle, Clear, Undo brings
            // the circle back. Circle, Undo gives the starting picture instead, since the snapshot
            // begins as that. Neither operation touches the lock mask.
            state.undo = pixels;
            pixels = c.pixels;
            break;
        case Op::Undo:
            pixels = state.undo;
            break;
    }
}

// ---- the pixel pieces ---------------------------------------------------------------------

void RunPieces(const Case& c, const Step& s, State& state) {
    // Takes the same steps as RunReference but draws with the functions of paint/. The two
    // switches must stay in step, or a difference would come from the harness and not from the
    // drawing code.
    Bytes& pixels = state.pixels;
    Bytes& lock = state.lock;
    const paint::CanvasView canvas = paint::CanvasView::Of(pixels, c.width, c.height);
    const paint::CircleBrush circleBrush{c.brushSize, c.paintColor, c.useAdditiveColors,
                                         c.brushAlphaStrength, c.useLockArea};
    const ref::BrushSettings b = BrushOf(c);
    paint::CustomBrushStamp stamp;
    stamp.useCustomBrushAlpha = c.useCustomBrushAlpha;
    stamp.useAdditiveColors = c.useAdditiveColors;
    stamp.brushAlphaStrength = c.brushAlphaStrength;
    stamp.paintColor = c.paintColor;
    stamp.customBrushWidthHalf = b.widthHalf;
    stamp.texWidthMinusCustomBrushWidth = b.texWidthMinusBrushWidth;
    stamp.texHeightMinusCustomBrushHeight = b.texHeightMinusBrushHeight;
    const paint::PatternStamp patternStamp{c.brushSize, c.useAdditiveColors, c.useLockArea,
                                           c.pattern.width};

    auto circle = [&](int32_t x, int32_t y) {
        // The lock mask is passed whatever the case says; whether it counts is decided by the
        // useLockArea flag inside the brush settings.
        paint::DrawCircle(canvas, x, y, circleBrush, paint::ImageView::Of(lock, c.width, c.height));
    };
    auto brush = [&](int32_t x, int32_t y) {
        paint::DrawCustomBrush(canvas,
                               paint::ImageView::Of(c.brush.bytes, c.brush.width, c.brush.height),
                               x, y, stamp);
    };
    auto pattern = [&](int32_t x, int32_t y) {
        paint::DrawPatternCircle(canvas, x, y, c.pattern.bytes, patternStamp,
                                 paint::ImageView::Of(lock, c.width, c.height));
    };
    const engine::Vec2 from{s.x0, s.y0}, to{s.x1, s.y1};
    switch (s.op) {
        case Op::Circle:
            circle(s.x, s.y);
            break;
        case Op::CustomBrush:
            brush(s.x, s.y);
            break;
        case Op::Pattern:
            pattern(s.x, s.y);
            break;
        case Op::Line:
            paint::StampLine(from, to, c.brushSize, circle);
            break;
        case Op::LineWithBrush:
            paint::StampLine(from, to, c.brushSize, brush);
            break;
        case Op::LineWithPattern:
            paint::StampLine(from, to, c.brushSize, pattern);
            break;
        case Op::Fill: {
            paint::FillSettings settings;
            settings.paintColor = c.paintColor;
            settings.paintThreshold = c.threshold;
            settings.canDrawOnBlack = c.canDrawOnBlack;
            const paint::FillBuffers buffers{&pixels, c.hasMask ? &c.mask : nullptr, &lock, c.width,
                                             c.height};
            // The cast holds only while both enumerations list the same variants in the same
            // order. Change them together, or each side would run a different fill.
            paint::RunFill(static_cast<paint::FillVariant>(s.fill), buffers, s.x, s.y, settings);
            break;
        }
        case Op::Point:
            if (canvas.Contains(s.x, s.y)) {
                uint8_t* p = canvas.At(s.x, s.y);
                p[0] = c.paintColor.r, p[1] = c.paintColor.g, p[2] = c.paintColor.b,
                p[3] = c.paintColor.a;
            }
            break;
        case Op::Clear:  // buffer copies of the component; the same as the reference's
            state.undo = pixels;
            pixels = c.pixels;
            break;
        case Op::Undo:
            pixels = state.undo;
            break;
    }
}

// ---- the component ------------------------------------------------------------------------

// The steps the component offers as public operations (the custom brush and the two other line
// stampers are reached only through pointer input).
bool ComponentRuns(Op op) {
    // A step refused here has to be left out of the reference's run as well, or the two canvases
    // would drift apart.
    return op != Op::CustomBrush && op != Op::LineWithBrush && op != Op::LineWithPattern;
}

bool IsLockAreaFill(ref::Fill fill) {
    return fill == ref::Fill::LockAreaFill || fill == ref::Fill::LockAreaFillMaskOnly ||
           fill == ref::Fill::LockMaskFillWithThreshold ||
           fill == ref::Fill::LockAreaFillWithThresholdMaskOnly;
}

// A canvas component on a fresh object with a mesh, a collider and a material, in one engine for
// the whole run; the object goes with the input.
struct Component {
    // Only borrowed: the engine must outlive this object, because the destructor goes through its
    // scene.
    engine::Engine& engine;
    engine::MaterialPtr material = engine::Material::Create("FuzzCanvas", "Unlit/Transparent");
    engine::GameObject* object = nullptr;
    paint::EatingPaint* paint = nullptr;

    explicit Component(engine::Engine& owner) : engine(owner) {
        object = engine.scene().CreateObject("FuzzCanvas");
        // Inactive while it is put together, so that the creation hook runs only at the activation
        // below, when the flags and the first picture are in place.
        object->SetActive(false);
        object->AddComponent<engine::MeshRenderer>()->material = material;
        object->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Create();
        object->AddComponent<engine::MeshCollider>();
        paint = object->AddComponent<paint::EatingPaint>();
        paint->createCanvasMesh = false;
        paint->connectBrushStokes = false;
        // A small first picture: the creation hook builds the canvas from it instead of from
        // the whole screen.
        material->SetTexture(paint->targetTexture, engine::Texture::Create(2, 2));
        object->SetActive(true);
    }
    // Removes the object at once, so the next input finds a scene without it. The object and paint
    // pointers are dead from here on.
    ~Component() { engine.scene().DestroyImmediate(object); }
};

// The bytes must be exactly width * height * 4, row after row; a refused load fails the check
// instead of leaving a blank picture to test with.
engine::TexturePtr TextureOf(int width, int height, const Bytes& rows) {
    engine::TexturePtr texture = engine::Texture::Create(width, height);
    fuzz::Check(texture->LoadRawTextureData(rows), "a picture of the case loads into a texture");
    return texture;
}

// Pattern bytes are stored column after column, so they are placed pixel by pixel instead of being
// loaded raw. In a pattern 3 wide and 5 high, pixel (2, 1) starts at byte (2 * 5 + 1) * 4 = 44.
engine::TexturePtr PatternTexture(const ref::Pattern& pattern) {
    engine::TexturePtr texture = engine::Texture::Create(pattern.width, pattern.height);
    for (int px = 0; px < pattern.width; ++px) {
        for (int py = 0; py < pattern.height; ++py) {
            const uint8_t* b =
                pattern.bytes.data() + (static_cast<size_t>(px) * pattern.height + py) * 4;
            texture->SetPixel32(px, py, Color32{b[0], b[1], b[2], b[3]});
        }
    }
    return texture;
}

void Expect(bool condition, const char* what) {
    fuzz::Check(condition, what);
}

// Rebuilds the canvas for a case and checks the result before any step runs. It is called twice on
// one component, so every setting that varies between cases must be assigned here, including those
// that go back to off or null.
void SetUp(Component& component, const Case& c) {
    paint::EatingPaint& p = *component.paint;
    p.canvasSizeAdjust = {-32, 0};
    p.brushSize = c.brushSize;
    p.paintColor = c.paintColor;
    p.useAdditiveColors = c.useAdditiveColors;
    p.useCustomBrushAlpha = c.useCustomBrushAlpha;
    p.brushAlphaStrength = c.brushAlphaStrength;
    p.paintThreshold = c.threshold;
    p.canDrawOnBlack = c.canDrawOnBlack;
    p.undoEnabled = true;
    p.useLockArea = true;  // so that the lock mask is made; the case's flag is set after
    p.useMaskImage = c.hasMask;
    p.maskTex = c.hasMask ? TextureOf(c.width, c.height, c.mask) : nullptr;
    p.customBrushes = {TextureOf(c.brush.width, c.brush.height, c.brush.bytes)};
    p.selectedBrush = 0;
    p.customPatterns = {PatternTexture(c.pattern)};
    p.selectedPattern = 0;
    // The canvas takes its size and first content from this texture, so it must be set before the
    // initialization below.
    component.material->SetTexture(p.targetTexture, TextureOf(c.width, c.height, c.pixels));

    p.InitializeEverything();
    // Read after the canvas is built, because the placement values checked below are differences
    // between the canvas size and the brush size.
    p.ReadCurrentCustomBrush();

    Expect(p.texWidth == c.width && p.texHeight == c.height, "the canvas takes the picture's size");
    Expect(p.pixels == c.pixels, "the canvas starts as the picture");
    Expect(p.clearPixels.Bytes() == c.pixels, "the clearing image is the picture");
    Expect(p.undoPixels == c.pixels, "the undo snapshot starts as the picture");
    const auto shown = p.tex->GetRawTextureData();
    Expect(Bytes(shown.begin(), shown.end()) == c.pixels, "the texture shows the picture");
    // Without a mask nothing is asserted about the layer itself; a leftover would have to show in
    // the comparisons after the steps.
    if (c.hasMask) Expect(p.maskPixels == c.mask, "the mask layer is the mask picture");
    Expect(p.patternBrushBytes == c.pattern.bytes, "the pattern is read column after column");
    Expect(p.customPatternWidth == c.pattern.width, "the pattern width is read");
    Expect(p.customBrushBytes == c.brush.bytes, "the brush is read row after row");
    const ref::BrushSettings b = BrushOf(c);
    Expect(p.customBrushWidthHalf == b.widthHalf &&
               p.texWidthMinusCustomBrushWidth == b.texWidthMinusBrushWidth &&
               p.texHeightMinusCustomBrushHeight == b.texHeightMinusBrushHeight,
           "the brush placement values are read");
    // On the second call the component still held the earlier case's lock bytes, so this also
    // shows that a rebuild clears them.
    Expect(p.lockMaskPixels == Bytes(c.pixels.size(), 0), "the lock mask starts empty");

    // Set last, since initialization leaves the mask empty and the checks above rely on that. From
    // here the component starts in the same state as the reference.
    p.lockMaskPixels = c.lock;
    p.useLockArea = c.useLockArea;
}

// Another canvas, larger, with a mask layer, built from the bytes of the case.
Case Earlier(const Case& c) {
    // Draws nothing from the input, so it can change without altering what saved inputs mean. Both
    // sides grow, so a size or a buffer kept from this canvas cannot fit the next one.
    Case e = c;
    e.width = c.width + 3;
    e.height = c.height + 2;
    e.hasMask = true;
    const size_t size = static_cast<size_t>(e.width) * e.height * 4;
    auto cycle = [size](const Bytes& from) {
        Bytes out(size);
        // Repeats the source from its start: a 1x1 case has 4 bytes, which fill the 48 bytes of
        // the 4x3 canvas. Sources are never empty and are a multiple of 4 long, so red stays red.
        for (size_t i = 0; i < size; ++i) out[i] = from[i % from.size()];
        return out;
    };
    e.pixels = cycle(c.mask);
    e.mask = cycle(c.pixels);
    e.lock = cycle(c.lock);
    return e;
}

// Passes only the points: colour, sizes and flags were stored in the component by SetUp. Just the
// two flags of the lock-area fills are changed here.
void RunComponent(paint::EatingPaint& p, const Step& s) {
    const engine::Vec2 from{s.x0, s.y0}, to{s.x1, s.y1};
    switch (s.op) {
        case Op::Circle:
            p.DrawCircle(s.x, s.y);
            break;
        case Op::Pattern:
            p.DrawPatternCircle(s.x, s.y);
            break;
        case Op::Line:
            p.DrawLine(from, to);
            break;
        case Op::Point:
            p.DrawPoint(s.x, s.y);
            break;
        case Op::Clear:
            p.ClearImage();
            break;
        case Op::Undo:
            p.DoUndo();
            break;
        case Op::Fill:
            // Two flags select among four variants: neither gives LockAreaFill, the threshold
            // alone LockMaskFillWithThreshold, the mask layer alone LockAreaFillMaskOnly, and both
            // LockAreaFillWithThresholdMaskOnly. Both are assigned every time, so nothing remains
            // from an earlier step.
            if (IsLockAreaFill(s.fill)) {
                // The lock-area fill as a stroke start chooses it.
                p.useThreshold = s.fill == ref::Fill::LockMaskFillWithThreshold ||
                                 s.fill == ref::Fill::LockAreaFillWithThresholdMaskOnly;
                p.useMaskLayerOnly = s.fill == ref::Fill::LockAreaFillMaskOnly ||
                                     s.fill == ref::Fill::LockAreaFillWithThresholdMaskOnly;
                p.CreateAreaLockMask(s.x, s.y);
                break;
            }
            switch (s.fill) {
                case ref::Fill::FloodFill:
                    p.FloodFill(s.x, s.y);
                    break;
                case ref::Fill::FloodFillWithTreshold:
                    p.FloodFillWithTreshold(s.x, s.y);
                    break;
                case ref::Fill::FloodFillMaskOnly:
                    p.FloodFillMaskOnly(s.x, s.y);
                    break;
                // Takes whatever variant is not named above, so a newly added fill would land here
                // unnoticed unless it gets its own case.
                default:
                    p.FloodFillMaskOnlyWithThreshold(s.x, s.y);
                    break;
            }
            break;
        // Reached only by operations that ComponentRuns refuses, which the caller has already
        // skipped.
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Case c = MakeCase(in);

    // The third member is the undo snapshot, which begins as the picture; SetUp checks that the
    // component's does too.
    const State start{c.pixels, c.lock, c.pixels};

    State want = start, got = start;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        RunReference(c, c.steps[i], want);
        RunPieces(c, c.steps[i], got);
        // Compared after every step and not just at the end, so the report names the step that
        // went wrong before later ones paint over it. The undo bytes are left out, as both sides
        // make them by the same plain copies.
        Compare("pixel pieces", c, i, got.pixels, want.pixels, "pixels");
        Compare("pixel pieces", c, i, got.lock, want.lock, "lock mask");
    }

    // A fresh component per input, so that every failure reproduces from its input alone; it
    // first holds an earlier canvas of another size with a mask layer, as the game's canvas
    // does by the time it is rebuilt from the plate picture, so that nothing of that canvas may
    // leak into this one.
    static engine::Engine* engine = new engine::Engine();  // lives for the whole run
    Component component(*engine);
    paint::EatingPaint& p = *component.paint;
    SetUp(component, Earlier(c));
    // The second call replaces the larger canvas with the case itself. Swapping the two calls
    // would leave the component on the wrong canvas for the steps below.
    SetUp(component, c);
    // The reference starts over, because its first run included steps that the component cannot
    // take.
    want = start;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        if (!ComponentRuns(c.steps[i].op)) continue;
        RunReference(c, c.steps[i], want);
        RunComponent(p, c.steps[i]);
        Compare("EatingPaint", c, i, p.pixels, want.pixels, "pixels");
        Compare("EatingPaint", c, i, p.lockMaskPixels, want.lock, "lock mask");
        Compare("EatingPaint", c, i, p.undoPixels, want.undo, "undo snapshot");
    }
    // What the texture shows after the frame's upload.
    p.textureNeedsUpdate = true;
    // The flag was raised by hand, so the upload is tested even when no step ran or none asked for
    // it.
    p.UpdateTexture();
    const auto shown = p.tex->GetRawTextureData();
    Expect(Bytes(shown.begin(), shown.end()) == p.pixels, "the upload shows the canvas");
    return 0;
}
