// The custom brush stamp: placement and clamping at the four edges, the four ways of writing,
// and clipping of brushes that do not fit.
#include "paint/BrushStamp.h"

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace paint::testing {
namespace {

PixelSet Rect(int x0, int y0, int x1, int y1) {
    PixelSet out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}

// Placement values as reading the brush for a canvas of texWidth x texHeight sets them.
CustomBrushStamp CopyStampFor(const Canvas& brush, int texWidth, int texHeight) {
    return {.useCustomBrushAlpha = true,
            .useAdditiveColors = false,
            .customBrushWidthHalf = brush.width / 2,
            .texWidthMinusCustomBrushWidth = texWidth - brush.width,
            .texHeightMinusCustomBrushHeight = texHeight - brush.height};
}

TEST(BrushStampTest, PlacementIsClampedAtTheFourEdges) {
    struct Case {
        const char* name;
        int px, py;
        PixelSet expected;
    };
    // A 4x4 brush (half width 2) on a 16x12 canvas.
    const Case cases[] = {
        {"centre", 8, 6, Rect(6, 4, 9, 7)},
        {"left edge: starts at column 0", 1, 6, Rect(0, 4, 3, 7)},
        {"right edge: ends at the last column", 15, 6, Rect(12, 4, 15, 7)},
        {"touching the right edge", 14, 6, Rect(12, 4, 15, 7)},
        {"bottom edge: starts at row 1, never row 0", 8, 0, Rect(6, 1, 9, 4)},
        {"bottom row 0 moves to row 1", 8, 2, Rect(6, 1, 9, 4)},
        {"row 1 stays", 8, 3, Rect(6, 1, 9, 4)},
        {"top edge: ends at the last row", 8, 11, Rect(6, 8, 9, 11)},
        {"a hit on the top right edge itself", 16, 12, Rect(12, 8, 15, 11)},
    };
    Canvas brush(4, 4, {0, 0, 255, 255});
    for (const Case& c : cases) {
        Canvas canvas(16, 12);
        const Canvas before = canvas;
        DrawCustomBrush(canvas.View(), brush.Image(), c.px, c.py, CopyStampFor(brush, 16, 12));
        EXPECT_EQ(canvas.Changed(before), c.expected) << c.name;
    }
}

TEST(BrushStampTest, FourWaysOfWriting) {
    // A 2x2 brush: alpha 0, 1, 2 and 255, stamped with its bottom left on canvas pixel (1, 1).
    Canvas brush(2, 2);
    brush.Set(0, 0, {9, 9, 9, 0});
    brush.Set(1, 0, {0, 0, 0, 1});
    brush.Set(0, 1, {0, 200, 0, 2});
    brush.Set(1, 1, {10, 20, 30, 255});
    const Color32 grey{100, 100, 100, 100};
    struct Case {
        const char* name;
        bool brushAlpha, additive;
        Color32 paint;
        Color32 a1, a2, a255;  // expected at the brush pixels of alpha 1, 2 and 255
    };
    const Case cases[] = {
        {"copy", true, false, {255, 0, 0, 255}, {0, 0, 0, 1}, {0, 200, 0, 2}, {10, 20, 30, 255}},
        // The factor is strength x the alpha byte: 0.5 for alpha 1, at least 1 from alpha 2.
        {"blend by brush alpha",
         true,
         true,
         {255, 0, 0, 255},
         {50, 50, 50, 50},
         {0, 200, 0, 2},
         {10, 20, 30, 255}},
        {"blend by paint alpha",
         false,
         true,
         {255, 0, 0, 255},
         {50, 50, 50, 50},
         {50, 150, 50, 51},
         {55, 60, 65, 177}},
        {"transparent paint blends nothing", false, true, {255, 0, 0, 0}, grey, grey, grey},
        {"hole", false, false, {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 6, grey);
        CustomBrushStamp stamp = CopyStampFor(brush, 6, 6);
        stamp.useCustomBrushAlpha = c.brushAlpha;
        stamp.useAdditiveColors = c.additive;
        stamp.paintColor = c.paint;
        DrawCustomBrush(canvas.View(), brush.Image(), 2, 2, stamp);
        EXPECT_EQ(canvas.Get(1, 1), grey) << c.name << ": alpha 0 leaves the canvas";
        EXPECT_EQ(canvas.Get(2, 1), c.a1) << c.name;
        EXPECT_EQ(canvas.Get(1, 2), c.a2) << c.name;
        EXPECT_EQ(canvas.Get(2, 2), c.a255) << c.name;
        EXPECT_EQ(canvas.Changed(Canvas(6, 6, grey)).size(),
                  static_cast<size_t>(c.a1 == grey ? 0 : 3))
            << c.name;
    }
}

TEST(BrushStampTest, BrushesThatDoNotFitAreClipped) {
    Canvas big(10, 10, {1, 2, 3, 255});
    {
        Canvas canvas(6, 4);
        const Canvas before = canvas;
        DrawCustomBrush(canvas.View(), big.Image(), 3, 2, CopyStampFor(big, 6, 4));
        EXPECT_EQ(canvas.Changed(before), Rect(0, 1, 5, 3));
    }
    {
        Canvas canvas(6, 4);
        const Canvas before = canvas;
        DrawCustomBrush(canvas.View(), big.Image(), 100, 100, CopyStampFor(big, 6, 4));
        EXPECT_EQ(canvas.Changed(before), Rect(0, 0, 5, 3));
    }
    {
        // Placement values left from a 100x100 canvas push the stamp off this one.
        Canvas brush(4, 4, {1, 2, 3, 255});
        Canvas canvas(8, 8);
        const Canvas before = canvas;
        DrawCustomBrush(canvas.View(), brush.Image(), 7, 7, CopyStampFor(brush, 100, 100));
        EXPECT_EQ(canvas.bytes, before.bytes);
    }
}

TEST(BrushStampTest, MissingBrushOrCanvasDoesNothing) {
    Canvas canvas(8, 8);
    const Canvas before = canvas;
    std::vector<uint8_t> none;
    DrawCustomBrush(canvas.View(), ImageView::Of(none, 4, 4), 4, 4, {});
    EXPECT_EQ(canvas.bytes, before.bytes);
    Canvas brush(2, 2);
    DrawCustomBrush(CanvasView::Of(none, 0, 0), brush.Image(), 0, 0, {});
}

}  // namespace
}  // namespace paint::testing
