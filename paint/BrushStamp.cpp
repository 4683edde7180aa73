/*
 * Turns a canvas point into the rectangle a brush picture covers and writes that picture's pixels
 * into the canvas bytes. PlaceCustomBrush picks the bottom-left corner, partly from limits stored
 * in the stamp, and DrawCustomBrush cuts the rectangle to the canvas before its pixel loop. The
 * loop itself then needs no bounds tests.
 */
#include "paint/BrushStamp.h"

#include <algorithm>

namespace paint {

BrushPlacement PlaceCustomBrush(int32_t px, int32_t py, int brushWidth, int brushHeight,
                                int texWidth, int texHeight, const CustomBrushStamp& stamp) {
    // 64-bit arithmetic keeps px - half and left + brushWidth from overflowing for points far off
    // the canvas.
    const int64_t half = stamp.customBrushWidthHalf;
    BrushPlacement at;
    at.left = static_cast<int64_t>(px) - half;
    if (at.left < 0) {
        at.left = 0;
    } else if (at.left + brushWidth >= texWidth) {
        // With a canvas 100 wide, a brush 20 wide and half 10, px 95 gives left 85; 85 + 20
        // reaches past 100, so left becomes the stored 80.
        at.left = stamp.texWidthMinusCustomBrushWidth;
    }
    at.bottom = static_cast<int64_t>(py) - half;
    if (at.bottom < 1) {
        at.bottom = 1;
    } else if (at.bottom + brushHeight >= texHeight) {
        at.bottom = stamp.texHeightMinusCustomBrushHeight;
    }
    return at;
}

void DrawCustomBrush(CanvasView canvas, ImageView brush, int32_t px, int32_t py,
                     const CustomBrushStamp& stamp) {
    if (canvas.Empty() || brush.Empty()) return;
    const BrushPlacement at =
        PlaceCustomBrush(px, py, brush.width, brush.height, canvas.width, canvas.height, stamp);

    // The brush rows and columns that land inside the canvas.
    const int64_t firstBx = std::max<int64_t>(0, -at.left);
    // For a brush 120 wide on a canvas 100 wide with left -20, brush columns 20 to 119 remain and
    // land on canvas columns 0 to 99.
    const int64_t lastBx = std::min<int64_t>(brush.width - 1, canvas.width - 1 - at.left);
    const int64_t firstBy = std::max<int64_t>(0, -at.bottom);
    const int64_t lastBy = std::min<int64_t>(brush.height - 1, canvas.height - 1 - at.bottom);
    if (firstBx > lastBx || firstBy > lastBy) return;

    // Paint alpha 128 at strength 0.5 gives about 0.25.
    const float paintFactor =
        stamp.brushAlphaStrength * (static_cast<float>(stamp.paintColor.a) / 255.0f);
    for (int64_t by = firstBy; by <= lastBy; ++by) {
        const int cy = static_cast<int>(at.bottom + by);
        for (int64_t bx = firstBx; bx <= lastBx; ++bx) {
            const uint8_t* b = brush.At(static_cast<int>(bx), static_cast<int>(by));
            if (b[3] == 0) continue;
            uint8_t* c = canvas.At(static_cast<int>(at.left + bx), cy);
            if (stamp.useCustomBrushAlpha && !stamp.useAdditiveColors) {
                c[0] = b[0], c[1] = b[1], c[2] = b[2], c[3] = b[3];
            } else if (stamp.useAdditiveColors) {
                const float s = stamp.useCustomBrushAlpha
                                    ? stamp.brushAlphaStrength * static_cast<float>(b[3])
                                    : paintFactor;
                if (s >= 1.0f) {
                    // lerp(p, q, 1) is q exactly: most pixels of a brush with alpha take this.
                    c[0] = b[0], c[1] = b[1], c[2] = b[2], c[3] = b[3];
                } else {
                    for (int ch = 0; ch < BytesPerPixel; ++ch) c[ch] = LerpByte(c[ch], b[ch], s);
                }
            } else {
                c[0] = c[1] = c[2] = c[3] = 0;
            }
        }
    }
}

}  // namespace paint
