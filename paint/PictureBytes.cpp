/*
 * Turns a texture into tightly packed R, G, B, A bytes, written in sequence through one advancing
 * pointer. ReadRows copies the colours in bulk when the requested size is the picture's own and
 * samples pixel by pixel otherwise, while ReadColumns always samples. Sampled colours go through
 * Put.
 */
#include "paint/PictureBytes.h"

#include "paint/PaintBuffers.h"

namespace paint {

namespace {

void Put(uint8_t* out, engine::Color c) {
    out[0] = ChannelToByte(c.r);
    out[1] = ChannelToByte(c.g);
    out[2] = ChannelToByte(c.b);
    out[3] = ChannelToByte(c.a);
}

}  // namespace

std::vector<uint8_t> ReadRows(const engine::Texture& picture, int width, int height) {
    const size_t size = BufferSize(width, height);
    if (size == 0 || picture.IsDestroyed() || picture.width() <= 0 || picture.height() <= 0) {
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (width == picture.width() && height == picture.height()) {
        // The float read of a byte gives the byte back (ChannelToByte(b / 255) == b for all
        // 256 values), so the picture's own bytes are the result.
        const std::vector<engine::Color32> colours = picture.GetPixels32();
        uint8_t* out = bytes.data();
        // Bounded by the colour list, not by `bytes`, so it relies on one colour per pixel in row
        // order.
        for (const engine::Color32& c : colours) {
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            out += BytesPerPixel;
        }
        return bytes;
    }
    uint8_t* out = bytes.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += BytesPerPixel) Put(out, picture.GetPixel(x, y));
    return bytes;
}

std::vector<uint8_t> ReadColumns(const engine::Texture& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const size_t size = BufferSize(width, height);
    // DrawPatternCircle draws nothing when handed this empty result as its pattern.
    if (size == 0 || picture.IsDestroyed()) return {};
    std::vector<uint8_t> bytes(size);
    uint8_t* out = bytes.data();
    // The column loop is outermost, so in a picture 3 pixels high, pixel (1, 0) lands at byte (1 *
    // 3 + 0) * 4 = 12.
    for (int px = 0; px < width; ++px)
        for (int py = 0; py < height; ++py, out += BytesPerPixel)
            Put(out, picture.GetPixel(px, py));
    return bytes;
}

}  // namespace paint
