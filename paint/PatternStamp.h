// Paints a disc filled with a repeating pattern picture (the pattern brush).
//
// The disc is the circular brush's (see CircleBrush.h), clipped to the canvas and, with the lock
// area on, to the locked pixels. Each covered pixel (cx, cy) is copied from the pattern: the
// pattern is kept column after column, pattern pixel (px, py) at byte (px * height + py) * 4, and
// canvas pixel (cx, cy) takes the pattern's byte index ((cy mod P) + (cx mod P) * P) * 4 reduced
// modulo the pattern's length, P = the pattern width for both axes. A square pattern so tiles the
// canvas anchored at pixel (0, 0), wherever the stroke is.
//
// The pattern brush has no blending: with additive colours on it writes nothing. An empty
// pattern writes nothing either.
#pragma once

#include <cstdint>
#include <vector>

#include "paint/CircleBrush.h"
#include "paint/PaintBuffers.h"

namespace paint {

struct PatternStamp {
    int32_t brushSize = 24;
    bool useAdditiveColors = true;
    bool useLockArea = false;
    int32_t customPatternWidth = 0;
};

// Byte index into the pattern for canvas pixel (cx, cy), both >= 0.
size_t PatternByteIndex(int32_t cx, int32_t cy, int32_t patternWidth, size_t patternLength);

void DrawPatternCircle(CanvasView canvas, int32_t x, int32_t y, const std::vector<uint8_t>& pattern,
                       const PatternStamp& stamp, ImageView lockMask = {});

}  // namespace paint
