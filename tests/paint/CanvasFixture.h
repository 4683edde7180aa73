// Small canvases for the paint tests: a byte buffer with its size, pixel reads and writes by
// coordinate, the set of pixels that differ between two canvases, and the region fills of the
// plain canvas reference (support/CanvasReference.h, shared with the canvas fuzz target) on them.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "paint/FloodFill.h"
#include "paint/PaintBuffers.h"
#include "support/CanvasReference.h"

namespace paint::testing {

using engine::Color32;
using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    Canvas() = default;
    Canvas(int w, int h, Color32 fill = {255, 255, 255, 255})
        : width(w), height(h), bytes(BufferSize(w, h)) {
        FillWithColor(View(), fill);
    }
    CanvasView View() { return CanvasView::Of(bytes, width, height); }
    ImageView Image() const { return ImageView::Of(bytes, width, height); }
    Color32 Get(int x, int y) const {
        const uint8_t* p = &bytes[(x + y * width) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Color32 c) {
        uint8_t* p = &bytes[(x + y * width) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Pixels whose colour differs from `other` (same size).
    PixelSet Changed(const Canvas& other) const {
        PixelSet out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!(Get(x, y) == other.Get(x, y))) out.insert({x, y});
        return out;
    }
    PixelSet WithColor(Color32 c) const {
        PixelSet out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Get(x, y) == c) out.insert({x, y});
        return out;
    }
};

// A lock mask marking exactly `pixels` (first byte of each pixel = 1).
inline std::vector<uint8_t> LockMaskOf(int w, int h, const PixelSet& pixels) {
    std::vector<uint8_t> mask(BufferSize(w, h), 0);
    for (auto [x, y] : pixels) mask[(x + y * w) * 4] = 1;
    return mask;
}

inline PixelSet MarkedIn(const std::vector<uint8_t>& lockMask, int w, int h) {
    PixelSet out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (lockMask[(x + y * w) * 4] == 1) out.insert({x, y});
    return out;
}

// The reference's fill of variant `v` from (x, y) on these buffers, for comparing the canvas's
// scanline fills against. The lock mask is replaced by the variants that use one.
inline void ReferenceFill(FillVariant v, std::vector<uint8_t>& pixels,
                          const std::vector<uint8_t>& mask, std::vector<uint8_t>& lock, int w,
                          int h, int x, int y, const FillSettings& st) {
    namespace ref = testsupport::reference;
    static_assert(static_cast<int>(FillVariant::LockAreaFillWithThresholdMaskOnly) + 1 ==
                  ref::kFillCount);
    const ref::Canvas canvas{w, h, &pixels, &lock, &mask};
    ref::RunFill(canvas, static_cast<ref::Fill>(v), x, y,
                 {st.paintColor, st.paintThreshold, st.canDrawOnBlack});
}

}  // namespace paint::testing
