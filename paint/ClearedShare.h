// How much of a picture's content the canvas has eaten away.
//
// The content is a mask with one byte per pixel (non-zero: the pixel counts), made by
// ContentMask from two pictures of the same size and byte layout: the picture as captured and a
// picture of what lies behind its content; a pixel counts where the two differ. ClearedShare is
// the part of the counted pixels whose alpha in the canvas (RGBA bytes, PaintBuffers.h) is 0.
//
// LeaveOutRows stops counting the rows below `belowRow` and those from `fromRow` up of a mask laid
// out in rows of `width` pixels (row 0 at the bottom): what is drawn there is not content.
//
// CountedBounds is the smallest box holding every counted pixel of a mask laid out in rows of
// `width` pixels, for spreading points over the content.
//
// Failures: pictures of different sizes, or not a whole number of pixels, give an empty mask;
// an empty mask, one with no counted pixel or a canvas of another size gives a share of 0, so a
// canvas that does not match its mask never looks eaten. A mask with no counted pixel, or a width
// of 0 or less, has an empty box (width and height 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Rect.h"

namespace paint {

std::vector<uint8_t> ContentMask(std::span<const uint8_t> picture, std::span<const uint8_t> behind);

size_t CountedPixels(const std::vector<uint8_t>& mask);

void LeaveOutRows(std::vector<uint8_t>& mask, int width, int belowRow, int fromRow);

float ClearedShare(const std::vector<uint8_t>& canvas, const std::vector<uint8_t>& mask);

engine::RectInt CountedBounds(const std::vector<uint8_t>& mask, int width);

}  // namespace paint
