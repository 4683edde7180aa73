// The canvas's region fills: flood fills that paint the connected region around a pixel with
// the paint colour, and lock-area fills that mark it in the lock mask so that the circular and
// pattern brushes paint only there.
//
// Every variant takes the 4-connected region of pixels around the start pixel that pass its
// test, read from its source buffer (the canvas `pixels` or the mask layer), and writes the
// whole region (paint into `pixels`, mark = lock byte 1, or both). The start pixel belongs to
// the region only together with at least one neighbour: a start none of whose neighbours
// passes writes nothing, not even itself. Visiting order is free; these fills walk spans of
// rows (a scanline fill), so a region costs about one read and one write per pixel and no queue
// entry per pixel. FloodFill, the exact colour on the canvas itself, has its own fill on 32-bit
// pixel words (ExactFill.h).
//
// Each variant by the buffer it reads, when it refuses the start, what a pixel's channels must
// be to pass, and what it writes:
//   FloodFill                          pixels; S opaque black & !canDrawOnBlack, or S = paint
//                                      colour; = S; paint
//   FloodFillWithTreshold              pixels; as FloodFill; |c - S| <= T; paint, mark
//   FloodFillMaskOnly                  mask; S.a = 0 & !canDrawOnBlack; = S; paint, mark
//   FloodFillMaskOnlyWithThreshold     mask; S.a != 0 & !canDrawOnBlack, or S = paint colour;
//                                      |c - S| <= T; paint, mark
//   LockAreaFill                       pixels; S opaque black & !canDrawOnBlack; = S or = paint;
//                                      mark
//   LockAreaFillMaskOnly               mask; as LockAreaFill; = S or = paint; mark
//   LockMaskFillWithThreshold          pixels; as LockAreaFill; S or paint within T; mark
//   LockAreaFillWithThresholdMaskOnly  mask; as LockAreaFill; |c - S| <= T; mark
// (S is the start pixel's colour, opaque black is alpha != 0 with R = G = B = 0, T the
// threshold.) All variants but FloodFill replace the lock mask by a new zeroed one before they
// fill, dropping any earlier lock area, unless the start is refused.
//
// Safety: a start outside the canvas (a ray hit on the right or top edge gives x = width or
// y = height) is moved to the nearest canvas pixel. A canvas of size zero, or a source buffer
// that is missing or shorter than the canvas, does nothing and says so in the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace paint {

enum class FillVariant : uint8_t {
    FloodFill,
    FloodFillWithTreshold,
    FloodFillMaskOnly,
    FloodFillMaskOnlyWithThreshold,
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
};

bool ReadsMaskLayer(FillVariant variant);
bool UsesLockMask(FillVariant variant);  // a visited mask: all but FloodFill

struct FillSettings {
    engine::Color32 paintColor{255, 0, 0, 255};
    uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
};

// The buffers a fill works on, all width x height x 4 bytes. The mask is read only by the
// mask-layer variants; the lock mask is replaced by the variants that use it.
struct FillBuffers {
    std::vector<uint8_t>* pixels = nullptr;
    const std::vector<uint8_t>* maskPixels = nullptr;
    std::vector<uint8_t>* lockMaskPixels = nullptr;
    int width = 0;
    int height = 0;
};

enum class FillStatus {
    Filled,    // the region was written (possibly nothing, see `written`)
    Refused,   // the start colour refused the fill; nothing changed
    NoCanvas,  // the canvas has size zero or `pixels` does not match it
    NoSource,  // the variant's source (the mask layer) is missing or too short
};

struct FillResult {
    FillStatus status = FillStatus::Filled;
    size_t written = 0;  // pixels painted and/or marked
};

FillResult RunFill(FillVariant variant, const FillBuffers& buffers, int32_t x, int32_t y,
                   const FillSettings& settings);

}  // namespace paint
