// Reads a texture's pictures into the canvas's byte layout: each pixel as a float colour
// (channels 0..1), each channel stored as channel x 255, truncated. For the 8-bit pixels our
// textures hold that gives every byte back exactly.
//
//   ReadRows     width x height pixels, row by row from the bottom (the canvas layout). Pixels
//                outside the picture follow its wrap mode (held at the edge or repeated), so a
//                mask of another size than the canvas still gives one value per canvas pixel.
//   ReadColumns  the whole picture, column after column: pixel (px, py) at (px * height + py) * 4
//                (the pattern layout).
// A destroyed texture or a size of zero gives an empty buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace paint {

std::vector<uint8_t> ReadRows(const engine::Texture& picture, int width, int height);
std::vector<uint8_t> ReadColumns(const engine::Texture& picture);

}  // namespace paint
