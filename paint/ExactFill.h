// The exact-colour flood fill of the canvas (FloodFill.h's FloodFill variant): paints the
// 4-connected region of pixels of the start pixel's colour with the paint colour.
//
// It is a scanline fill over 32-bit pixel words: a stack of row spans next to painted pixels,
// each span's runs painted as they are read (RowRuns.h); a span on the row a run came from is
// read as soon as the run is painted and pushed only from its first pixel of the colour, and a
// corridor one pixel wide is followed row by row in a loop of its own. Painted
// pixels no longer have the start colour, so the canvas is its own visited set; the caller makes
// sure the paint colour differs from the start colour. The start pixel joins the region only
// together with at least one neighbour of its colour, as for every fill variant. The span stack is
// kept for the thread's next fill, so a thread that has filled a large maze holds on to its few
// megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace paint {

// `pixels` holds width x height pixels (both above zero); (x, y) lies on the canvas. Returns the
// number of pixels painted.
size_t ExactColourFill(uint8_t* pixels, int width, int height, int x, int y, uint32_t paint);

}  // namespace paint
