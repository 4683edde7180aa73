// The circular brush: which pixels a disc covers, its blending values in single precision, and
// clipping at the canvas edges and to the lock area.
#include "paint/CircleBrush.h"

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace paint::testing {
namespace {

// The disc by its definition: offsets -B..B-1 on both axes with dx*dx + dy*dy < B*B, clipped.
PixelSet Disc(int cx, int cy, int b, int w, int h) {
    PixelSet out;
    for (int dy = -b; dy < b; ++dy)
        for (int dx = -b; dx < b; ++dx)
            if (dx * dx + dy * dy < b * b && cx + dx >= 0 && cy + dy >= 0 && cx + dx < w &&
                cy + dy < h)
                out.insert({cx + dx, cy + dy});
    return out;
}

CircleBrush Overwrite(int size, Color32 color = {255, 0, 0, 255}) {
    return {.brushSize = size, .paintColor = color, .useAdditiveColors = false};
}

TEST(CircleBrushTest, CoversExactlyTheOffsetsInsideTheRadius) {
    struct Case {
        int w, h, x, y, size;
    };
    const Case cases[] = {
        {60, 60, 30, 30, 24},                       // brush 24 in the middle: dx^2 + dy^2 < 576
        {60, 60, 30, 30, 1},                        // a single pixel
        {60, 60, 30, 30, 2},  {10, 10, 0, 0, 3},    // a corner: only the pixels inside
        {10, 10, 10, 10, 4},                        // a hit on the top right edge itself
        {10, 8, 9, 0, 5},     {12, 7, 6, 3, 2160},  // far larger than the canvas: the whole canvas
        {12, 7, 400, 3, 24},                        // entirely outside: nothing
    };
    for (const Case& c : cases) {
        Canvas canvas(c.w, c.h);
        const Canvas before = canvas;
        DrawCircle(canvas.View(), c.x, c.y, Overwrite(c.size));
        EXPECT_EQ(canvas.Changed(before), Disc(c.x, c.y, c.size, c.w, c.h))
            << c.x << "," << c.y << " size " << c.size;
    }
    // The full-size disc of 24 has its known pixel count.
    EXPECT_EQ(Disc(30, 30, 24, 60, 60).size(), 1789u);
}

TEST(CircleBrushTest, SizeZeroOrNegativePaintsNothing) {
    for (int size : {0, -1, -24}) {
        Canvas canvas(8, 8);
        const Canvas before = canvas;
        DrawCircle(canvas.View(), 4, 4, Overwrite(size));
        EXPECT_EQ(canvas.bytes, before.bytes) << size;
    }
}

TEST(CircleBrushTest, AdditiveBlendingValues) {
    struct Case {
        const char* name;
        Color32 canvas, paint;
        float strength;
        Color32 expected;
    };
    const Case cases[] = {
        // The game's default: halfway to opaque red, 127.5 truncated to 127.
        {"default red on white",
         {255, 255, 255, 255},
         {255, 0, 0, 255},
         0.5f,
         {255, 127, 127, 255}},
        {"opaque paint moves alpha too",
         {10, 20, 30, 40},
         {200, 100, 0, 255},
         0.5f,
         {105, 60, 15, 147}},
        // Paint alpha 51 scales the colour step to 0.1 and leaves the canvas alpha alone.
        {"translucent paint", {100, 100, 100, 100}, {200, 0, 50, 51}, 0.5f, {110, 90, 95, 100}},
        {"transparent paint changes nothing", {1, 2, 3, 4}, {200, 200, 200, 0}, 0.5f, {1, 2, 3, 4}},
        {"strength above one is held at one", {0, 0, 0, 0}, {9, 8, 7, 255}, 3.0f, {9, 8, 7, 255}},
        {"negative strength is held at zero",
         {50, 60, 70, 80},
         {255, 255, 255, 255},
         -1.0f,
         {50, 60, 70, 80}},
        {"small steps truncate", {0, 0, 0, 0}, {3, 3, 3, 255}, 0.25f, {0, 0, 0, 63}},
    };
    for (const Case& c : cases) {
        Canvas canvas(5, 5, c.canvas);
        DrawCircle(canvas.View(), 2, 2,
                   {.brushSize = 1,
                    .paintColor = c.paint,
                    .useAdditiveColors = true,
                    .brushAlphaStrength = c.strength});
        EXPECT_EQ(canvas.Get(2, 2), c.expected) << c.name;
        EXPECT_EQ(canvas.Get(1, 2), c.canvas) << c.name;
    }
}

TEST(CircleBrushTest, RepeatedStampsCompound) {
    Canvas canvas(5, 5);
    const CircleBrush brush{.brushSize = 2};
    DrawCircle(canvas.View(), 2, 2, brush);
    DrawCircle(canvas.View(), 2, 2, brush);
    // 255 -> 127 -> 63 (63.5 truncated).
    EXPECT_EQ(canvas.Get(2, 2), (Color32{255, 63, 63, 255}));
}

TEST(CircleBrushTest, LockAreaLimitsThePaint) {
    Canvas canvas(9, 9);
    const Canvas before = canvas;
    const PixelSet allowed = {{4, 4}, {5, 4}, {0, 0}};
    const std::vector<uint8_t> lock = LockMaskOf(9, 9, allowed);
    CircleBrush brush = Overwrite(3);
    brush.useLockArea = true;
    DrawCircle(canvas.View(), 4, 4, brush, ImageView::Of(lock, 9, 9));
    EXPECT_EQ(canvas.Changed(before), (PixelSet{{4, 4}, {5, 4}}));

    // Without a fitting lock mask nothing is inside the locked area.
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(40, 1)}) {
        Canvas other(9, 9);
        DrawCircle(other.View(), 4, 4, brush, ImageView::Of(bad, 3, 3));
        EXPECT_EQ(other.bytes, before.bytes);
    }
}

TEST(CircleBrushTest, EmptyCanvasIsLeftAlone) {
    std::vector<uint8_t> none;
    DrawCircle(CanvasView::Of(none, 0, 0), 0, 0, Overwrite(24));
    std::vector<uint8_t> tooShort(16, 7);
    DrawCircle(CanvasView::Of(tooShort, 4, 4), 1, 1, Overwrite(24));
    EXPECT_EQ(tooShort, std::vector<uint8_t>(16, 7));
}

}  // namespace
}  // namespace paint::testing
