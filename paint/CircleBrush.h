// The circular brush: a disc of radius `brushSize` canvas pixels around a point, either
// overwriting the covered pixels with the paint colour or blending toward it.
//
// The disc holds the offsets (dx, dy), both in -B .. B-1, with dx*dx + dy*dy < B*B (strictly),
// B = brushSize; a size of zero or less covers nothing. Pixels outside the canvas are skipped, so
// a disc at an edge, a corner, beyond the canvas or larger than the canvas writes only canvas
// pixels. With the lock area on, only pixels whose lock byte is 1 are written; a lock mask that
// is missing or of another size than the canvas locks every pixel away.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Math.h"
#include "paint/PaintBuffers.h"

namespace paint {

struct CircleBrush {
    int32_t brushSize = 24;
    engine::Color32 paintColor{255, 0, 0, 255};
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    bool useLockArea = false;
};

// Calls row(y, x0, x1) for every canvas row the disc of radius `brushSize` around (cx, cy)
// touches, with the disc's columns x0..x1 (inclusive) in that row, already clipped to a
// width x height canvas. Rows come bottom to top.
template <class Row>
void ForEachDiscRow(int32_t cx, int32_t cy, int32_t brushSize, int width, int height, Row&& row) {
    if (brushSize <= 0 || width <= 0 || height <= 0) return;
    const int64_t b = brushSize;
    const int64_t firstDy = std::max<int64_t>(-b + 1, 0 - static_cast<int64_t>(cy));
    const int64_t lastDy = std::min<int64_t>(b - 1, static_cast<int64_t>(height) - 1 - cy);
    for (int64_t dy = firstDy; dy <= lastDy; ++dy) {
        const int64_t room = b * b - dy * dy;  // dx*dx must stay below this
        int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
        while (m > 0 && m * m >= room) --m;
        while ((m + 1) * (m + 1) < room) ++m;
        if (m * m >= room) continue;
        const int64_t x0 = std::max<int64_t>(static_cast<int64_t>(cx) - m, 0);
        const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(cx) + m, width - 1);
        if (x0 <= x1) row(static_cast<int>(cy + dy), static_cast<int>(x0), static_cast<int>(x1));
    }
}

// The lock byte of pixel (x, y): whether the lock area lets it be painted.
inline bool IsLocked(ImageView lockMask, int x, int y) {
    return lockMask.At(x, y)[0] == 1;
}

// Whether `lockMask` can serve `canvas` as its lock area.
inline bool LockMaskFits(ImageView lockMask, CanvasView canvas) {
    return !lockMask.Empty() && lockMask.width == canvas.width && lockMask.height == canvas.height;
}

// Stamps the brush at canvas pixel (x, y).
void DrawCircle(CanvasView canvas, int32_t x, int32_t y, const CircleBrush& brush,
                ImageView lockMask = {});

}  // namespace paint
