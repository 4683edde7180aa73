// The canvas's pixel buffers and the small arithmetic every brush shares.
//
// A buffer is width x height pixels of four bytes (R, G, B, A), in rows of `width` pixels, row 0
// first; row 0 is the bottom of the picture and column 0 its left edge, so pixel (x, y) starts at
// byte (x + y * width) * 4. A view is a buffer with its size. Views are made only through Of(),
// which hands back an empty view when the buffer is shorter than its size says or the size is
// zero or less: every operation on an empty view does nothing, so no helper built on views can
// touch a byte outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace paint {

constexpr int BytesPerPixel = 4;

// Bytes of a width x height canvas; 0 when either side is zero or less.
size_t BufferSize(int width, int height);

// A writable canvas.
struct CanvasView {
    uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;

    static CanvasView Of(std::vector<uint8_t>& buffer, int width, int height);

    bool Empty() const { return bytes == nullptr; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t PixelIndex(int x, int y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    uint8_t* At(int x, int y) const { return bytes + PixelIndex(x, y) * BytesPerPixel; }
    size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

// A read-only picture in the same layout (brushes, the mask layer, the lock mask).
struct ImageView {
    const uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;

    static ImageView Of(const std::vector<uint8_t>& buffer, int width, int height);

    bool Empty() const { return bytes == nullptr; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t PixelIndex(int x, int y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    const uint8_t* At(int x, int y) const { return bytes + PixelIndex(x, y) * BytesPerPixel; }
};

// Writes `color` into every pixel.
void FillWithColor(CanvasView canvas, engine::Color32 color);

// Copies `from` over `to` when both hold the same number of bytes; returns whether it did.
bool CopyBuffer(const std::vector<uint8_t>& from, std::vector<uint8_t>& to);

// A colour channel in 0..1 as a byte: channel x 255, truncated (out-of-range values are held
// at 0 and 255).
uint8_t ChannelToByte(float channel);

// lerp(p, q, s) = p + (q - p) * s with s held to 0..1 (NaN as 0), in single precision,
// truncated to a byte.
inline uint8_t LerpByte(uint8_t p, uint8_t q, float s) {
    if (!(s > 0.0f)) s = 0.0f;
    if (s > 1.0f) s = 1.0f;
    const float fp = static_cast<float>(p);
    const float result = fp + (static_cast<float>(q) - fp) * s;
    return static_cast<uint8_t>(static_cast<int>(result));
}

// The 256 results of LerpByte(p, q, s) for one q and s, indexed by p: a stamp that blends
// thousands of pixels toward one colour looks them up instead of repeating the float work.
struct LerpTable {
    uint8_t to[256];
    LerpTable(uint8_t q, float s);
    uint8_t operator[](uint8_t p) const { return to[p]; }
};

// A float canvas coordinate truncated toward zero; NaN gives 0 and values beyond the 32-bit
// range are held at its ends.
int32_t TruncateToInt(float value);

}  // namespace paint
