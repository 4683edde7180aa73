#include "paint/PatternStamp.h"

#include <cstring>

namespace paint {

size_t PatternByteIndex(int32_t cx, int32_t cy, int32_t patternWidth, size_t patternLength) {
    // Whole-number remainders: the same values single-precision arithmetic gives for any pattern
    // a texture can hold, without its rounding on very large ones.
    const uint64_t p = static_cast<uint64_t>(patternWidth);
    const uint64_t column = static_cast<uint64_t>(cx) % p;
    const uint64_t row = static_cast<uint64_t>(cy) % p;
    return static_cast<size_t>(((row + column * p) * BytesPerPixel) % patternLength);
}

void DrawPatternCircle(CanvasView canvas, int32_t x, int32_t y, const std::vector<uint8_t>& pattern,
                       const PatternStamp& stamp, ImageView lockMask) {
    if (canvas.Empty() || stamp.useAdditiveColors) return;
    if (stamp.customPatternWidth <= 0 || pattern.size() < BytesPerPixel) return;
    if (stamp.useLockArea && !LockMaskFits(lockMask, canvas)) return;
    // Whole pixels only, so that an index reduced modulo the length still has four bytes.
    const size_t length = pattern.size() - pattern.size() % BytesPerPixel;
    ForEachDiscRow(
        x, y, stamp.brushSize, canvas.width, canvas.height, [&](int row, int x0, int x1) {
            uint8_t* p = canvas.At(x0, row);
            for (int px = x0; px <= x1; ++px, p += BytesPerPixel) {
                if (stamp.useLockArea && !IsLocked(lockMask, px, row)) continue;
                const size_t k = PatternByteIndex(px, row, stamp.customPatternWidth, length);
                std::memcpy(p, pattern.data() + k, BytesPerPixel);
            }
        });
}

}  // namespace paint
