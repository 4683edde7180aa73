// Joins two stroke points by stamping a brush along the integer line between them.
//
// Both ends are truncated to whole canvas pixels and the line is walked point by point from the
// start to the end, both included (the usual integer line walk). A stamp falls on every
// (h + 1)-th point visited, h = brushSize / 2 (shifted right by one bit), counting the start
// point as the first: so with h >= 1 the start point is not stamped by the line, and the end
// point only when the count falls on it. The stamp itself clips to the canvas; the walk only
// produces points.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/base/Math.h"
#include "paint/PaintBuffers.h"

namespace paint {

// Calls stamp(x, y) at every stamped point of the line from `start` to `end`.
template <class Stamp>
void StampLine(engine::Vec2 start, engine::Vec2 end, int32_t brushSize, Stamp&& stamp) {
    int64_t x = TruncateToInt(start.x);
    int64_t y = TruncateToInt(start.y);
    const int64_t x1 = TruncateToInt(end.x);
    const int64_t y1 = TruncateToInt(end.y);
    const int64_t dx = std::llabs(x1 - x);
    const int64_t dy = std::llabs(y1 - y);
    const int64_t sx = x1 > x ? 1 : -1;
    const int64_t sy = y1 > y ? 1 : -1;
    const int32_t h = brushSize >> 1;
    int64_t err = dx - dy;
    int64_t n = 0;
    while (true) {
        if (++n > h) {
            stamp(static_cast<int32_t>(x), static_cast<int32_t>(y));
            n = 0;
        }
        if (x == x1 && y == y1) break;
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace paint
