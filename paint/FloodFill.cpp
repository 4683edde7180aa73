/*
 * Fills or marks the connected region around a start pixel, for all nine fill variants. RunFill
 * checks the buffers, clamps the start, reads its colour and lets Refused turn the fill down. The
 * plain exact fill then goes to ExactColourFill and leaves the lock mask alone. Every other
 * variant clears the lock mask, turns its matching rule into a ChannelTest and walks the region
 * with ScanlineFill, with the mask as the record of visited pixels. The variants that paint write
 * canvas and mask together; the rest leave their result in the mask only.
 */
#include "paint/FloodFill.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "paint/ExactFill.h"
#include "paint/PaintBuffers.h"

namespace paint {

namespace {

using engine::Color32;

// Which values of each channel pass a variant's test, so that one test serves every variant.
struct ChannelTest {
    std::array<std::array<bool, 256>, 4> accept{};
    bool operator()(const uint8_t* c) const {
        return accept[0][c[0]] && accept[1][c[1]] && accept[2][c[2]] && accept[3][c[3]];
    }
};

// The bound is inclusive and works on ints, so nothing wraps at the ends of the byte range: target
// 200 with threshold 128 accepts 72 to 255.
bool Within(int value, int target, int threshold) {
    return std::abs(value - target) <= threshold;
}

// Settles the variant's rule once for all 256 values of each channel, so the walk does four table
// lookups per pixel instead of a switch.
ChannelTest MakeTest(FillVariant variant, Color32 s, const FillSettings& settings) {
    const uint8_t start[4] = {s.r, s.g, s.b, s.a};
    const Color32 p = settings.paintColor;
    const uint8_t paint[4] = {p.r, p.g, p.b, p.a};
    const int t = settings.paintThreshold;
    ChannelTest test;
    for (int ch = 0; ch < 4; ++ch) {
        for (int v = 0; v < 256; ++v) {
            bool ok = false;
            switch (variant) {
                case FillVariant::FloodFill:
                case FillVariant::FloodFillMaskOnly:
                    ok = v == start[ch];
                    break;
                case FillVariant::FloodFillWithTreshold:
                case FillVariant::FloodFillMaskOnlyWithThreshold:
                case FillVariant::LockAreaFillWithThresholdMaskOnly:
                    ok = Within(v, start[ch], t);
                    break;
                case FillVariant::LockAreaFill:
                case FillVariant::LockAreaFillMaskOnly:
                    ok = v == start[ch] || v == paint[ch];
                    break;
                case FillVariant::LockMaskFillWithThreshold:
                    ok = Within(v, start[ch], t) || Within(v, paint[ch], t);
                    break;
            }
            test.accept[ch][v] = ok;
        }
    }
    return test;
}

bool OpaqueBlack(Color32 c) {
    return c.a != 0 && c.r == 0 && c.g == 0 && c.b == 0;
}

// Judges the start pixel alone, before anything is written. For FloodFill the isPaint refusal is
// also a precondition of ExactColourFill, which recognises painted pixels by their no longer
// having the start colour.
bool Refused(FillVariant variant, Color32 s, const FillSettings& settings) {
    const bool isPaint = s == settings.paintColor;
    switch (variant) {
        case FillVariant::FloodFill:
        case FillVariant::FloodFillWithTreshold:
            return (OpaqueBlack(s) && !settings.canDrawOnBlack) || isPaint;
        case FillVariant::FloodFillMaskOnly:
            return s.a == 0 && !settings.canDrawOnBlack;
        case FillVariant::FloodFillMaskOnlyWithThreshold:
            return (s.a != 0 && !settings.canDrawOnBlack) || isPaint;
        case FillVariant::LockAreaFill:
        case FillVariant::LockAreaFillMaskOnly:
        case FillVariant::LockMaskFillWithThreshold:
        case FillVariant::LockAreaFillWithThresholdMaskOnly:
            return OpaqueBlack(s) && !settings.canDrawOnBlack;
    }
    // Reached only by a value outside the enumerators, which is refused.
    return true;
}

bool Paints(FillVariant variant) {
    switch (variant) {
        case FillVariant::FloodFill:
        case FillVariant::FloodFillWithTreshold:
        case FillVariant::FloodFillMaskOnly:
        case FillVariant::FloodFillMaskOnlyWithThreshold:
            return true;
        default:
            return false;
    }
}

// A run of row `y`, columns xl..xr, that lies next to already written pixels of row y - dy.
struct Span {
    int y, xl, xr, dy;
};

// Writes the 4-connected region of passing pixels around (x, y). `pass(i)` tells whether
// pixel i (x + y * width) belongs to the region and has not been written; `write(i)` writes it
// and must make `pass(i)` false. The start joins the region only with a passing neighbour.
template <class Pass, class Write>
size_t ScanlineFill(int width, int height, int x, int y, const Pass& pass, const Write& write) {
    auto at = [width](int px, int py) {
        return static_cast<size_t>(px) + static_cast<size_t>(py) * static_cast<size_t>(width);
    };
    const size_t seed = at(x, y);
    if (!pass(seed)) return 0;
    const bool neighbour = (y > 0 && pass(at(x, y - 1))) || (x + 1 < width && pass(seed + 1)) ||
                           (x > 0 && pass(seed - 1)) || (y + 1 < height && pass(at(x, y + 1)));
    // A lone passing pixel is left unwritten and counts as zero, which RunFill still reports as
    // Filled.
    if (!neighbour) return 0;

    size_t written = 0;
    std::vector<Span> stack;
    // Rows off the canvas are dropped here, so callers can push the row above or below without
    // checking.
    auto push = [&](int row, int xl, int xr, int dy) {
        if (row >= 0 && row < height) stack.push_back({row, xl, xr, dy});
    };
    // Writes the run of row `row` that extends from column `from` (which passes) both ways
    // (when `left`) or only to the right, each pixel as soon as it is read; returns the run's
    // last column and sets `first`.
    auto fillRun = [&](int row, int from, bool left, int& first) {
        const size_t base = at(0, row);
        write(base + from);
        first = from;
        // The edge test must come before pass: at column 0 the index would otherwise land on the
        // last pixel of the previous row, or wrap below zero on row 0.
        if (left) {
            while (first > 0 && pass(base + first - 1)) write(base + --first);
        }
        int last = from;
        while (last + 1 < width && pass(base + last + 1)) write(base + ++last);
        written += static_cast<size_t>(last - first + 1);
        return last;
    };

    int first = 0;
    const int last = fillRun(y, x, true, first);
    push(y + 1, first, last, 1);
    push(y - 1, first, last, -1);
    while (!stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        const size_t base = at(0, s.y);
        int px = s.xl;
        while (px <= s.xr) {
            if (!pass(base + px)) {
                ++px;
                continue;
            }
            int runFirst = px;
            // Only a run at the span's first column can reach further left. Any later run starts
            // just after a pixel that failed the test.
            const int runLast = fillRun(s.y, px, px == s.xl, runFirst);
            // For example, a parent span 3..6 whose run here covers 1..8 pushes 1..8 on the next
            // row, then 1..2 and 7..8 back on the parent's row.
            push(s.y + s.dy, runFirst, runLast, s.dy);
            // Parts of the run beyond the parent span border the parent row where it was not
            // scanned yet.
            if (runFirst < s.xl) push(s.y - s.dy, runFirst, s.xl - 1, -s.dy);
            if (runLast > s.xr) push(s.y - s.dy, s.xr + 1, runLast, -s.dy);
            px = runLast + 2;  // runLast + 1 failed the test or is past the edge
        }
    }
    return written;
}

}  // namespace

bool ReadsMaskLayer(FillVariant variant) {
    switch (variant) {
        case FillVariant::FloodFillMaskOnly:
        case FillVariant::FloodFillMaskOnlyWithThreshold:
        case FillVariant::LockAreaFillMaskOnly:
        case FillVariant::LockAreaFillWithThresholdMaskOnly:
            return true;
        default:
            return false;
    }
}

bool UsesLockMask(FillVariant variant) {
    return variant != FillVariant::FloodFill;
}

FillResult RunFill(FillVariant variant, const FillBuffers& buffers, int32_t x, int32_t y,
                   const FillSettings& settings) {
    const int width = buffers.width;
    const int height = buffers.height;
    const size_t size = BufferSize(width, height);
    if (size == 0 || !buffers.pixels || buffers.pixels->size() < size) {
        return {FillStatus::NoCanvas, 0};
    }
    const std::vector<uint8_t>* source = buffers.pixels;
    if (ReadsMaskLayer(variant)) {
        source = buffers.maskPixels;
        if (!source || source->size() < size) return {FillStatus::NoSource, 0};
    }
    // Only the pointer is checked, since the mask is resized below before use.
    if (UsesLockMask(variant) && !buffers.lockMaskPixels) return {FillStatus::NoSource, 0};

    // A hit exactly on the right or top edge becomes the last column or row: x = 1000 on a canvas
    // 1000 wide gives 999.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t startByte = (static_cast<size_t>(x) + static_cast<size_t>(y) * width) * 4;
    const uint8_t* sp = source->data() + startByte;
    const Color32 s{sp[0], sp[1], sp[2], sp[3]};
    if (Refused(variant, s, settings)) return {FillStatus::Refused, 0};

    uint8_t* pixels = buffers.pixels->data();
    const uint8_t* src = source->data();
    const Color32 p = settings.paintColor;
    const uint8_t paintBytes[4] = {p.r, p.g, p.b, p.a};
    uint32_t paint32;
    std::memcpy(&paint32, paintBytes, 4);

    if (variant == FillVariant::FloodFill) {
        return {FillStatus::Filled, ExactColourFill(pixels, width, height, x, y, paint32)};
    }

    // Resizing may move the storage, so the data pointer is taken afterwards. Marks from an
    // earlier fill must go, or they would act as walls.
    buffers.lockMaskPixels->assign(size, 0);
    uint8_t* lock = buffers.lockMaskPixels->data();
    const ChannelTest test = MakeTest(variant, s, settings);
    // The mask decides first because a painted pixel can still pass the colour test: with start
    // 200, paint 190 and threshold 20 it would be visited again without end. Only the first of
    // each pixel's four mask bytes is used.
    auto pass = [&](size_t i) { return lock[i * 4] == 0 && test(src + i * 4); };
    size_t written = 0;
    if (Paints(variant)) {
        auto write = [&](size_t i) {
            std::memcpy(pixels + i * 4, &paint32, 4);
            lock[i * 4] = 1;
        };
        written = ScanlineFill(width, height, x, y, pass, write);
    } else {
        auto write = [&](size_t i) { lock[i * 4] = 1; };
        written = ScanlineFill(width, height, x, y, pass, write);
    }
    return {FillStatus::Filled, written};
}

}  // namespace paint
