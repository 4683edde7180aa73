// PNG pictures in and out of textures (SDL2_image underneath).
//
// Loading checks the limits before decoding: at most kMaxFileBytes per file and kMaxSide pixels
// per side (read from the PNG header). A missing, corrupt, truncated or oversized picture logs
// one line naming it and the reason, and the loader returns the visible placeholder texture
// (Texture::Placeholder(), IsPlaceholder() true), never null and never a crash. A loaded picture
// is RGBA32 with row 0 at the bottom; one read from a file remembers it (Texture::PixelFile), so
// the renderer may let its CPU copy go after the upload.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class ImageFile {
  public:
    static constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;
    static constexpr int kMaxSide = 4096;

    // `label` names the picture in the log line (a path, an address).
    static TexturePtr LoadPng(const std::filesystem::path& path);
    static TexturePtr LoadPngBytes(std::span<const uint8_t> bytes,
                                   const std::string& label = "picture");

    // The same in two halves: the decode, which logs nothing and touches no engine object (so it
    // may run on another thread), and the texture made of it (taking its pixels), which logs the
    // problem, if any, and gives the placeholder then.
    struct DecodedPng {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;  // RGBA32, row 0 at the bottom
        std::string problem;          // empty when decoded
    };
    static DecodedPng DecodePngFile(const std::filesystem::path& path);
    static DecodedPng DecodePngBytes(std::span<const uint8_t> bytes);
    static TexturePtr ToTexture(DecodedPng&& decoded, const std::string& label);

    // Width and height from a PNG header, or nothing when the bytes do not start like a PNG.
    struct PngSize {
        uint32_t width, height;
    };
    static std::optional<PngSize> ReadPngSize(std::span<const uint8_t> bytes);

    // Writes the texture as a PNG (top row of the file = top row of the picture). False, logged,
    // when any byte does not reach the file (a full disk included); a regular file that failed
    // half-way is removed.
    static bool SavePng(const Texture& texture, const std::filesystem::path& path);
    // The same from rows of R, G, B, A bytes, the top row first (a read of the screen), encoded
    // where they lie. False, logged, when the bytes are not width * height * 4.
    static bool SavePngRows(int width, int height, std::span<const uint8_t> topDownRgba,
                            const std::filesystem::path& path);
};

}  // namespace engine
