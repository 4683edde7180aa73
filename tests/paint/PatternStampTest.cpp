// The pattern brush: pattern pixels tile the canvas from pixel (0, 0) whatever the stroke, the
// column-order index with its reduction, and the cases that paint nothing.
#include "paint/PatternStamp.h"

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace paint::testing {
namespace {

// A pattern of width x height kept column after column; pixel (px, py) = (px*10, py*10, 7, 255).
std::vector<uint8_t> ColumnPattern(int width, int height) {
    // With x in the outer loop, pixel (px, py) starts at byte (py + px * height) * 4; in a 4 x 4
    // pattern (2, 1) starts at byte 36. Colours stay distinct while px and py are at most 25, as
    // 26 * 10 no longer fits a byte.
    std::vector<uint8_t> bytes;
    for (int px = 0; px < width; ++px)
        for (int py = 0; py < height; ++py)
            bytes.insert(bytes.end(),
                         {static_cast<uint8_t>(px * 10), static_cast<uint8_t>(py * 10), 7, 255});
    return bytes;
}

PatternStamp Stamp(int size, int patternWidth) {
    return {.brushSize = size, .useAdditiveColors = false, .customPatternWidth = patternWidth};
}

TEST(PatternStampTest, TilesAnchoredAtTheCanvasOrigin) {
    const std::vector<uint8_t> pattern = ColumnPattern(4, 4);
    Canvas canvas(30, 16);
    const Canvas before = canvas;
    // The two centres differ modulo 4, (1, 1) against (1, 2), so a pattern that moved with the
    // brush could not satisfy the same check for both strokes.
    DrawPatternCircle(canvas.View(), 5, 5, pattern, Stamp(3, 4));
    DrawPatternCircle(canvas.View(), 21, 10, pattern, Stamp(6, 4));
    const PixelSet changed = canvas.Changed(before);
    // Without this the loop below would pass on an untouched canvas, having nothing to check.
    EXPECT_GT(changed.size(), 100u);
    for (auto [x, y] : changed) {
        EXPECT_EQ(canvas.Get(x, y), (Color32{static_cast<uint8_t>(x % 4 * 10),
                                             static_cast<uint8_t>(y % 4 * 10), 7, 255}))
            << x << "," << y;
    }
}

TEST(PatternStampTest, NonSquarePatternUsesWidthForBothAxesAndWraps) {
    // Width 4, height 2: canvas (3, 1) reads byte ((1 + 3 * 4) * 4) mod 32 = 20, pattern pixel 5
    // in column order, which is (2, 1).
    EXPECT_EQ(PatternByteIndex(3, 1, 4, 32), 20u);
    // Byte 20 is pixel 5, and 5 = 2 * 2 + 1 with two pixels to a column, hence (2, 1) and colour
    // (20, 10). Striding by the height instead would give (1 + 3 * 2) * 4 = 28, pixel (3, 1) and
    // red 30.
    const std::vector<uint8_t> pattern = ColumnPattern(4, 2);
    Canvas canvas(8, 8);
    DrawPatternCircle(canvas.View(), 3, 1, pattern, Stamp(1, 4));
    EXPECT_EQ(canvas.Get(3, 1), (Color32{20, 10, 7, 255}));
}

TEST(PatternStampTest, PaintsNothingWhenItCannot) {
    const std::vector<uint8_t> pattern = ColumnPattern(4, 4);
    struct Case {
        const char* name;
        PatternStamp stamp;
        std::vector<uint8_t> pattern;
    };
    // Size, width and pattern are all usable here, so only the flag can stop the paint.
    PatternStamp additive = Stamp(3, 4);
    additive.useAdditiveColors = true;
    // The row with a width but no bytes matters because the index is reduced modulo the byte
    // count, and a remainder by zero is undefined.
    const Case cases[] = {
        {"additive colours: the pattern brush does not blend", additive, pattern},
        {"no pattern read", Stamp(3, 0), {}},
        {"width without bytes", Stamp(3, 4), {}},
        {"brush size zero", Stamp(0, 4), pattern},
    };
    for (const Case& c : cases) {
        Canvas canvas(10, 10);
        const Canvas before = canvas;
        DrawPatternCircle(canvas.View(), 5, 5, c.pattern, c.stamp);
        EXPECT_EQ(canvas.bytes, before.bytes) << c.name;
    }
}

TEST(PatternStampTest, LockAreaAndEdgesLimitThePaint) {
    const std::vector<uint8_t> pattern = ColumnPattern(4, 4);
    Canvas canvas(10, 10);
    const Canvas before = canvas;
    // (0, 0) is marked but out of the brush's reach: a mark permits paint, it does not cause it.
    const std::vector<uint8_t> lock = LockMaskOf(10, 10, {{9, 9}, {8, 9}, {0, 0}});
    PatternStamp stamp = Stamp(3, 4);
    stamp.useLockArea = true;
    // The centre lies one pixel past the last column and row, so only the part of the circle that
    // reaches back onto the canvas can paint.
    DrawPatternCircle(canvas.View(), 10, 10, pattern, stamp, ImageView::Of(lock, 10, 10));
    EXPECT_EQ(canvas.Changed(before), (PixelSet{{9, 9}, {8, 9}}));
}

}  // namespace
}  // namespace paint::testing
