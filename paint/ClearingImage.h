// The canvas's clearing image: the picture the canvas was built from, given back in the canvas's
// byte layout (R, G, B, A, row 0 at the bottom, PaintBuffers.h) when the canvas is cleared.
//
// It holds no bytes of its own: it keeps a duplicate of the picture, which shares the picture's
// pixels until either of them is written (Texture.h), so a screen-sized picture costs one buffer
// and not two. Writing or destroying the picture afterwards leaves the clearing image as it was.
// A picture of another size than the canvas (a side above the texture limit) is kept as the
// canvas's part of it, from the bottom left, in a texture of the canvas's size.
//
// Failures: an empty clearing image (none made, a destroyed picture, a size of zero) has size 0
// and copies nothing; CopyTo into a buffer of another size copies nothing and returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace paint {

class ClearingImage {
  public:
    ClearingImage() = default;
    static ClearingImage Of(const engine::Texture& picture, int width, int height);

    bool Empty() const { return !picture; }
    // Bytes of the image in the canvas layout: width x height x 4, 0 when empty.
    size_t size() const;
    // Writes the image over `canvas`, which holds size() bytes.
    bool CopyTo(std::span<uint8_t> canvas) const;
    // The image as the canvas's bytes.
    std::vector<uint8_t> Bytes() const;

  private:
    std::shared_ptr<const engine::Texture> picture;
};

// The picture's pixels as the canvas's bytes into `to`, for a canvas of width x height pixels
// (to.size() == width x height x 4): the picture's own bytes when it has that size (turned to
// R, G, B, A when it is A, R, G, B), else its part from the bottom left pixel by pixel.
void PictureToCanvasBytes(const engine::Texture& picture, std::span<uint8_t> to, int width,
                          int height);

}  // namespace paint
