/*
 * Measures how far a picture has been eaten, working on flat byte buffers and keeping no state
 * between calls. A mask is built from two pictures, can be trimmed by rows, and is then held
 * against the canvas's alpha bytes. Mask and canvas must share one pixel order, since the same
 * index is used in both.
 */
#include "paint/ClearedShare.h"

#include <algorithm>
#include <cstring>

#include "paint/PaintBuffers.h"

namespace paint {

std::vector<uint8_t> ContentMask(std::span<const uint8_t> picture,
                                 std::span<const uint8_t> behind) {
    if (picture.size() != behind.size() || picture.size() % BytesPerPixel != 0) return {};
    static_assert(BytesPerPixel == sizeof(uint32_t));
    std::vector<uint8_t> mask(picture.size() / BytesPerPixel);
    // A pixel as one word, so the compiler compares several at once.
    for (size_t pixel = 0; pixel < mask.size(); ++pixel) {
        uint32_t a = 0, b = 0;
        std::memcpy(&a, picture.data() + pixel * BytesPerPixel, BytesPerPixel);
        std::memcpy(&b, behind.data() + pixel * BytesPerPixel, BytesPerPixel);
        // A difference in alpha alone is enough to make the pixel count.
        mask[pixel] = a != b;
    }
    return mask;
}

size_t CountedPixels(const std::vector<uint8_t>& mask) {
    return static_cast<size_t>(
        std::count_if(mask.begin(), mask.end(), [](uint8_t m) { return m; }));
}

void LeaveOutRows(std::vector<uint8_t>& mask, int width, int belowRow, int fromRow) {
    if (width <= 0) return;
    const size_t rowPixels = static_cast<size_t>(width);
    const size_t rows = mask.size() / rowPixels;
    const size_t low = std::min(rows, static_cast<size_t>(std::max(belowRow, 0)));
    // Clamping to low keeps the two fills in order: with fromRow below belowRow, high equals low
    // and the whole mask is emptied. With 10 rows of 4 pixels, belowRow 2 and fromRow 8 clear
    // bytes 0..7 and 32..39.
    const size_t high = std::clamp(static_cast<size_t>(std::max(fromRow, 0)), low, rows);
    std::fill(mask.begin(), mask.begin() + static_cast<std::ptrdiff_t>(low * rowPixels), 0);
    std::fill(mask.begin() + static_cast<std::ptrdiff_t>(high * rowPixels), mask.end(), 0);
}

float ClearedShare(const std::vector<uint8_t>& canvas, const std::vector<uint8_t>& mask) {
    if (mask.empty() || canvas.size() != mask.size() * BytesPerPixel) return 0;
    size_t counted = 0, cleared = 0;
    for (size_t pixel = 0; pixel < mask.size(); ++pixel) {
        if (!mask[pixel]) continue;
        ++counted;
        // Only an alpha of exactly 0 is cleared; a pixel blended down to 1 still counts as left.
        cleared += canvas[pixel * BytesPerPixel + 3] == 0;
    }
    return counted ? static_cast<float>(cleared) / static_cast<float>(counted) : 0.0f;
}

engine::RectInt CountedBounds(const std::vector<uint8_t>& mask, int width) {
    const int height = width > 0 ? static_cast<int>(mask.size()) / width : 0;
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * width + x]) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    // right is still -1 when no counted pixel was met.
    if (right < left) return {};
    return {left, bottom, right - left + 1, top - bottom + 1};
}

}  // namespace paint
