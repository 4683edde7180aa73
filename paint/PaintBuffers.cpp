/*
 * Backs the pixel views and the number conversions that the brushes share. Both Of functions size
 * their buffer through BufferSize and turn its 0 into an empty view, so a non-empty view can be
 * indexed within its width and height without looking at the buffer length again.
 */
#include "paint/PaintBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace paint {

size_t BufferSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Each side is widened before multiplying, since in int 32768 x 32768 x 4 = 2^32 would
    // overflow.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel;
}

CanvasView CanvasView::Of(std::vector<uint8_t>& buffer, int width, int height) {
    size_t size = BufferSize(width, height);
    if (size == 0 || buffer.size() < size) return {};
    // The view borrows the vector's storage, so resizing the vector while the view is in use
    // leaves this pointer dangling.
    return {buffer.data(), width, height};
}

ImageView ImageView::Of(const std::vector<uint8_t>& buffer, int width, int height) {
    size_t size = BufferSize(width, height);
    if (size == 0 || buffer.size() < size) return {};
    return {buffer.data(), width, height};
}

void FillWithColor(CanvasView canvas, engine::Color32 color) {
    if (canvas.Empty()) return;
    const uint8_t pixel[BytesPerPixel] = {color.r, color.g, color.b, color.a};
    size_t count = canvas.PixelCount();
    uint8_t* out = canvas.bytes;
    for (size_t i = 0; i < count; ++i, out += BytesPerPixel) std::memcpy(out, pixel, BytesPerPixel);
}

bool CopyBuffer(const std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
    if (from.size() != to.size()) return false;
    if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
    return true;
}

uint8_t ChannelToByte(float channel) {
    float scaled = channel * 255.0f;
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled >= 255.0f) return 255;
    // Truncates rather than rounds: 0.5 gives 127.5, stored as 127.
    return static_cast<uint8_t>(static_cast<int>(scaled));
}

LerpTable::LerpTable(uint8_t q, float s) {
    // An int counter, because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int p = 0; p < 256; ++p) to[p] = LerpByte(static_cast<uint8_t>(p), q, s);
}

int32_t TruncateToInt(float value) {
    // NaN fails both range tests below and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31.
    if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace paint
