#include "paint/ClearingImage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "paint/PaintBuffers.h"

namespace paint {

void PictureToCanvasBytes(const engine::Texture& picture, std::span<uint8_t> to, int width,
                          int height) {
    if (to.size() != BufferSize(width, height) || to.empty()) return;
    if (picture.width() == width && picture.height() == height) {
        const std::span<const uint8_t> from = picture.GetRawTextureData();
        const size_t bytes = std::min(from.size(), to.size());
        std::memcpy(to.data(), from.data(), bytes);
        if (picture.format() == engine::TextureFormat::RGBA32) return;  // the same layout
        // A, R, G, B bytes to R, G, B, A in place, whole pixels as words: the bytes turn by one
        // place (a screen-sized list of colours in between would cost a frame at 1080p).
        for (size_t i = 0; i < bytes / 4; ++i) {
            uint32_t word = 0;
            std::memcpy(&word, to.data() + i * 4, 4);
            // A, R, G, B in memory is the word B G R A on a little-endian machine.
            word = std::endian::native == std::endian::little ? (word >> 8) | (word << 24)
                                                              : (word << 8) | (word >> 24);
            std::memcpy(to.data() + i * 4, &word, 4);
        }
        return;
    }
    uint8_t* out = to.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += BytesPerPixel) {
            const engine::Color32 c = picture.GetPixel32(x, y);
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
}

ClearingImage ClearingImage::Of(const engine::Texture& picture, int width, int height) {
    ClearingImage image;
    if (picture.IsDestroyed() || BufferSize(width, height) == 0) return image;
    if (picture.width() == width && picture.height() == height) {
        image.picture = picture.Duplicate();
        return image;
    }
    engine::TexturePtr part = engine::Texture::Create(width, height, engine::TextureFormat::RGBA32);
    PictureToCanvasBytes(picture, part->GetRawTextureData(), width, height);
    image.picture = std::move(part);
    return image;
}

size_t ClearingImage::size() const {
    return picture ? BufferSize(picture->width(), picture->height()) : 0;
}

bool ClearingImage::CopyTo(std::span<uint8_t> canvas) const {
    if (!picture || canvas.size() != size() || canvas.empty()) return false;
    PictureToCanvasBytes(*picture, canvas, picture->width(), picture->height());
    return true;
}

std::vector<uint8_t> ClearingImage::Bytes() const {
    std::vector<uint8_t> bytes(size());
    CopyTo(bytes);
    return bytes;
}

}  // namespace paint
