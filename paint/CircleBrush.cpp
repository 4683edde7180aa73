/*
 * Paints a disc into the canvas bytes, row by row over the spans that ForEachDiscRow has already
 * clipped. Overwriting and blending are separate passes, and in both the lock mask is asked pixel
 * by pixel before a write.
 */
#include "paint/CircleBrush.h"

namespace paint {

void DrawCircle(CanvasView canvas, int32_t x, int32_t y, const CircleBrush& brush,
                ImageView lockMask) {
    if (canvas.Empty()) return;
    // IsLocked reads the mask at canvas coordinates, so a mask of another size must be turned away
    // before the loops.
    if (brush.useLockArea && !LockMaskFits(lockMask, canvas)) return;
    const engine::Color32 c = brush.paintColor;

    if (!brush.useAdditiveColors) {
        ForEachDiscRow(x, y, brush.brushSize, canvas.width, canvas.height,
                       [&](int row, int x0, int x1) {
                           uint8_t* p = canvas.At(x0, row);
                           for (int px = x0; px <= x1; ++px, p += BytesPerPixel) {
                               if (brush.useLockArea && !IsLocked(lockMask, px, row)) continue;
                               p[0] = c.r;
                               p[1] = c.g;
                               p[2] = c.b;
                               p[3] = c.a;
                           }
                       });
        return;
    }

    // Colour channels move by strength x (paint alpha / 255); alpha moves by the strength only
    // when the paint is opaque, and stays otherwise.
    const float t = brush.brushAlphaStrength * (static_cast<float>(c.a) / 255.0f);
    const float u = c.a == 255 ? brush.brushAlphaStrength : 0.0f;
    // Colour and factors are fixed for the whole stamp, so one table per channel is built here and
    // looked up by the byte already in the canvas. Paint alpha 128 at strength 0.5 gives t about
    // 0.25 and u 0.
    const LerpTable red(c.r, t), green(c.g, t), blue(c.b, t), alpha(c.a, u);
    ForEachDiscRow(x, y, brush.brushSize, canvas.width, canvas.height,
                   [&](int row, int x0, int x1) {
                       uint8_t* p = canvas.At(x0, row);
                       for (int px = x0; px <= x1; ++px, p += BytesPerPixel) {
                           if (brush.useLockArea && !IsLocked(lockMask, px, row)) continue;
                           p[0] = red[p[0]];
                           p[1] = green[p[1]];
                           p[2] = blue[p[2]];
                           p[3] = alpha[p[3]];
                       }
                   });
}

}  // namespace paint
