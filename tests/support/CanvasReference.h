// A plain reference of the canvas's pixel rules, for the canvas fuzz target and the paint tests
// (through CanvasFixture.h): the circular brush,
// the custom brush stamp, the pattern brush, line stamping and the eight region fills, each
// written the simplest way the rules read (every offset of the brush square visited, a
// breadth-first fill on two queues, the pattern index in single-precision floats), with no
// look-up tables, no row spans and no shortcuts. The canvas code must agree with it pixel for
// pixel.
//
// Where the rules leave a choice, the reference takes the one the canvas documents: starts of a
// fill outside the canvas move to the nearest canvas pixel; a mask-layer fill without a mask
// layer changes nothing; a brush that reaches outside the canvas loses the part outside; a
// NaN blend strength counts as 0; coordinates are truncated toward zero (NaN as 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "engine/base/Math.h"

namespace testsupport::reference {

using engine::Color32;
using Bytes = std::vector<uint8_t>;

struct Canvas {
    int width = 0;
    int height = 0;
    Bytes* pixels = nullptr;
    Bytes* lock = nullptr;        // lock mask (first byte of each pixel); may be null
    const Bytes* mask = nullptr;  // mask layer; may be null

    bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t Byte(int64_t x, int64_t y) const { return static_cast<size_t>(x + y * width) * 4; }
    bool LockFits() const {
        return lock && lock->size() == static_cast<size_t>(width) * height * 4;
    }
};

inline uint8_t Lerp(uint8_t p, uint8_t q, float s) {
    if (std::isnan(s) || s < 0.0f) s = 0.0f;
    if (s > 1.0f) s = 1.0f;
    const float result =
        static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * s;
    return static_cast<uint8_t>(static_cast<int>(result));
}

inline int32_t Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

struct CircleSettings {
    int32_t brushSize = 24;
    Color32 paintColor{255, 0, 0, 255};
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    bool useLockArea = false;
};

// Visits every offset of the 2B x 2B square in the rules' order and calls pixel(cx, cy) for the
// ones inside the disc and inside the canvas.
template <class Pixel>
void WalkDisc(const Canvas& c, int32_t x, int32_t y, int32_t brushSize, Pixel&& pixel) {
    const int64_t b = brushSize;
    const int64_t count = 4 * b * b;
    if (count < 1) return;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t dx = (i % (2 * b)) - b;
        const int64_t dy = (i / (2 * b)) - b;
        if (dx * dx + dy * dy >= b * b) continue;
        const int64_t cx = x + dx, cy = y + dy;
        if (!c.Inside(cx, cy)) continue;
        pixel(cx, cy);
    }
}

inline void DrawCircle(const Canvas& c, int32_t x, int32_t y, const CircleSettings& s) {
    const bool lockUsable = c.LockFits();
    WalkDisc(c, x, y, s.brushSize, [&](int64_t cx, int64_t cy) {
        if (s.useLockArea && (!lockUsable || (*c.lock)[c.Byte(cx, cy)] != 1)) return;
        uint8_t* p = c.pixels->data() + c.Byte(cx, cy);
        const Color32 k = s.paintColor;
        if (s.useAdditiveColors) {
            const float t = s.brushAlphaStrength * (static_cast<float>(k.a) / 255.0f);
            const float u = k.a == 255 ? s.brushAlphaStrength : 0.0f;
            p[0] = Lerp(p[0], k.r, t);
            p[1] = Lerp(p[1], k.g, t);
            p[2] = Lerp(p[2], k.b, t);
            p[3] = Lerp(p[3], k.a, u);
        } else {
            p[0] = k.r, p[1] = k.g, p[2] = k.b, p[3] = k.a;
        }
    });
}

struct Brush {
    int width = 0;
    int height = 0;
    Bytes bytes;  // rows from the bottom, R G B A
};

struct BrushSettings {
    bool useCustomBrushAlpha = true;
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    Color32 paintColor{255, 0, 0, 255};
    // As the canvas computes them when it reads the brush (possibly for another canvas size).
    int32_t widthHalf = 0;
    int32_t texWidthMinusBrushWidth = 0;
    int32_t texHeightMinusBrushHeight = 0;
};

inline void DrawCustomBrush(const Canvas& c, const Brush& brush, int32_t px, int32_t py,
                            const BrushSettings& s) {
    if (brush.width <= 0 || brush.height <= 0) return;
    int64_t left = static_cast<int64_t>(px) - s.widthHalf;
    if (left < 0)
        left = 0;
    else if (left + brush.width >= c.width)
        left = s.texWidthMinusBrushWidth;
    int64_t bottom = static_cast<int64_t>(py) - s.widthHalf;
    if (bottom < 1)
        bottom = 1;
    else if (bottom + brush.height >= c.height)
        bottom = s.texHeightMinusBrushHeight;
    for (int by = 0; by < brush.height; ++by) {
        for (int bx = 0; bx < brush.width; ++bx) {
            const uint8_t* b =
                brush.bytes.data() + (static_cast<size_t>(by) * brush.width + bx) * 4;
            if (b[3] == 0) continue;
            const int64_t cx = left + bx, cy = bottom + by;
            if (!c.Inside(cx, cy)) continue;
            uint8_t* p = c.pixels->data() + c.Byte(cx, cy);
            if (s.useCustomBrushAlpha && !s.useAdditiveColors) {
                for (int ch = 0; ch < 4; ++ch) p[ch] = b[ch];
            } else if (s.useCustomBrushAlpha && s.useAdditiveColors) {
                const float f = s.brushAlphaStrength * static_cast<float>(b[3]);
                for (int ch = 0; ch < 4; ++ch) p[ch] = Lerp(p[ch], b[ch], f);
            } else if (s.useAdditiveColors) {
                const float f =
                    s.brushAlphaStrength * (static_cast<float>(s.paintColor.a) / 255.0f);
                for (int ch = 0; ch < 4; ++ch) p[ch] = Lerp(p[ch], b[ch], f);
            } else {
                for (int ch = 0; ch < 4; ++ch) p[ch] = 0;
            }
        }
    }
}

struct Pattern {
    int width = 0;
    int height = 0;
    Bytes bytes;  // columns from the left, R G B A
};

// The non-negative remainder of a by m, in single precision. The fuzzed patterns are at most 10
// pixels wide, where single precision is exact; the canvas itself works in whole numbers, so that
// patterns wider than 2048 pixels (whose float index would round off the pixel boundary) still
// read whole pixels.
inline float Remainder(float a, float m) {
    float r = std::fmod(a, m);
    if (r < 0) r += m;
    return r;
}

inline void DrawPatternCircle(const Canvas& c, int32_t x, int32_t y, const Pattern& pattern,
                              int32_t brushSize, bool useAdditiveColors, bool useLockArea) {
    if (pattern.width <= 0 || pattern.bytes.size() < 4) return;
    const bool lockUsable = c.LockFits();
    WalkDisc(c, x, y, brushSize, [&](int64_t cx, int64_t cy) {
        if (useAdditiveColors) return;
        if (useLockArea && (!lockUsable || (*c.lock)[c.Byte(cx, cy)] != 1)) return;
        const float p = static_cast<float>(pattern.width);
        const float length = static_cast<float>(pattern.bytes.size());
        const float index =
            (Remainder(static_cast<float>(cy), p) + Remainder(static_cast<float>(cx), p) * p) *
            4.0f;
        const size_t k = static_cast<size_t>(Truncate(Remainder(index, length)));
        uint8_t* out = c.pixels->data() + c.Byte(cx, cy);
        for (int ch = 0; ch < 4; ++ch) out[ch] = pattern.bytes[k + ch];
    });
}

// The rules' integer line walk, stamping every (h + 1)-th visited point.
template <class Stamp>
void DrawLine(float sx0, float sy0, float sx1, float sy1, int32_t brushSize, Stamp&& stamp) {
    int64_t x0 = Truncate(sx0), y0 = Truncate(sy0);
    const int64_t x1 = Truncate(sx1), y1 = Truncate(sy1);
    const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    int64_t err = dx - dy;
    int64_t n = 0;
    const int64_t h = brushSize >> 1;
    while (true) {
        n = n + 1;
        if (n > h) {
            stamp(static_cast<int32_t>(x0), static_cast<int32_t>(y0));
            n = 0;
        }
        if (x0 == x1 && y0 == y1) break;
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x0 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
    }
}

enum class Fill {
    FloodFill,
    FloodFillWithTreshold,
    FloodFillMaskOnly,
    FloodFillMaskOnlyWithThreshold,
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
};
constexpr int kFillCount = 8;

struct FillSettings {
    Color32 paintColor{255, 0, 0, 255};
    uint8_t threshold = 128;
    bool canDrawOnBlack = true;
};

inline void RunFill(const Canvas& c, Fill variant, int32_t x, int32_t y, const FillSettings& s) {
    const bool fromMask =
        variant == Fill::FloodFillMaskOnly || variant == Fill::FloodFillMaskOnlyWithThreshold ||
        variant == Fill::LockAreaFillMaskOnly || variant == Fill::LockAreaFillWithThresholdMaskOnly;
    const bool visited = variant != Fill::FloodFill;
    const bool paints = variant == Fill::FloodFill || variant == Fill::FloodFillWithTreshold ||
                        variant == Fill::FloodFillMaskOnly ||
                        variant == Fill::FloodFillMaskOnlyWithThreshold;
    const bool marks = visited;
    const size_t size = static_cast<size_t>(c.width) * c.height * 4;
    const Bytes* source = fromMask ? c.mask : c.pixels;
    if (!source || source->size() < size) return;
    if (visited && !c.lock) return;

    x = x < 0 ? 0 : (x >= c.width ? c.width - 1 : x);
    y = y < 0 ? 0 : (y >= c.height ? c.height - 1 : y);
    const uint8_t* sp = source->data() + c.Byte(x, y);
    const uint8_t S[4] = {sp[0], sp[1], sp[2], sp[3]};
    const Color32 k = s.paintColor;
    const uint8_t P[4] = {k.r, k.g, k.b, k.a};
    const bool opaqueBlack = S[3] != 0 && S[0] == 0 && S[1] == 0 && S[2] == 0;
    const bool isPaint = S[0] == P[0] && S[1] == P[1] && S[2] == P[2] && S[3] == P[3];

    bool refused = false;
    switch (variant) {
        case Fill::FloodFill:
        case Fill::FloodFillWithTreshold:
            refused = (opaqueBlack && !s.canDrawOnBlack) || isPaint;
            break;
        case Fill::FloodFillMaskOnly:
            refused = S[3] == 0 && !s.canDrawOnBlack;
            break;
        case Fill::FloodFillMaskOnlyWithThreshold:
            refused = (S[3] != 0 && !s.canDrawOnBlack) || isPaint;
            break;
        default:
            refused = opaqueBlack && !s.canDrawOnBlack;
            break;
    }
    if (refused) return;

    auto near = [&](int a, int b) { return std::abs(a - b) <= s.threshold; };
    auto passes = [&](const uint8_t* q) {
        for (int ch = 0; ch < 4; ++ch) {
            bool ok = false;
            switch (variant) {
                case Fill::FloodFill:
                case Fill::FloodFillMaskOnly:
                    ok = q[ch] == S[ch];
                    break;
                case Fill::FloodFillWithTreshold:
                case Fill::FloodFillMaskOnlyWithThreshold:
                case Fill::LockAreaFillWithThresholdMaskOnly:
                    ok = near(q[ch], S[ch]);
                    break;
                case Fill::LockAreaFill:
                case Fill::LockAreaFillMaskOnly:
                    ok = q[ch] == S[ch] || q[ch] == P[ch];
                    break;
                case Fill::LockMaskFillWithThreshold:
                    ok = near(q[ch], S[ch]) || near(q[ch], P[ch]);
                    break;
            }
            if (!ok) return false;
        }
        return true;
    };

    std::deque<int> qx, qy;
    qx.push_back(x);
    qy.push_back(y);
    if (visited) c.lock->assign(size, 0);
    while (!qx.empty()) {
        const int cx = qx.front(), cy = qy.front();
        qx.pop_front();
        qy.pop_front();
        const int nx[4] = {cx, cx + 1, cx - 1, cx};
        const int ny[4] = {cy - 1, cy, cy, cy + 1};
        for (int n = 0; n < 4; ++n) {
            if (!c.Inside(nx[n], ny[n])) continue;
            const size_t at = c.Byte(nx[n], ny[n]);
            if (visited && (*c.lock)[at] != 0) continue;
            if (!passes(source->data() + at)) continue;
            qx.push_back(nx[n]);
            qy.push_back(ny[n]);
            if (paints) {
                uint8_t* p = c.pixels->data() + at;
                for (int ch = 0; ch < 4; ++ch) p[ch] = P[ch];
            }
            if (marks) (*c.lock)[at] = 1;
        }
    }
}

}  // namespace testsupport::reference
