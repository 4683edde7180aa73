// PNG pictures, any bytes: ImageFile::LoadPngBytes and ImageFile::ReadPngSize. A picture that
// does not load gives the placeholder, never null; one that loads is RGBA32 of the size its
// header declares, within the limits, and (when small) saves and loads back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/render/ImageFile.h"

// libFuzzer calls this once, before the first input, so the log is already quiet for every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ImageFile;
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<ImageFile::PngSize> header = ImageFile::ReadPngSize(bytes);
    // A PNG's width and height end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 for each side.
    fuzz::Check(!header || size >= 24, "a size is read only from a whole header");

    const engine::TexturePtr picture = ImageFile::LoadPngBytes(bytes, "fuzz input");
    fuzz::Check(picture != nullptr, "loading never gives null");
    // A readable header does not promise a picture, so an input may have a size and still end
    // here; only the reverse is checked below.
    if (picture->IsPlaceholder()) return 0;

    fuzz::Check(header.has_value(), "a loaded picture has a PNG header");
    fuzz::Check(picture->format() == engine::TextureFormat::RGBA32, "a loaded picture is RGBA32");
    // Reads through the optional, so the has_value check has to stay ahead of it.
    fuzz::Check(picture->width() == static_cast<int>(header->width) &&
                    picture->height() == static_cast<int>(header->height),
                "a loaded picture has its header's size");
    fuzz::Check(picture->width() >= 1 && picture->width() <= ImageFile::kMaxSide &&
                    picture->height() >= 1 && picture->height() <= ImageFile::kMaxSide,
                "a loaded picture is within the side limit");
    // The cast comes first so that the product is computed in size_t, not int; a 3 by 2 picture
    // must hold 24 bytes.
    fuzz::Check(picture->GetRawTextureData().size() ==
                    static_cast<size_t>(picture->width()) * picture->height() * 4,
                "a loaded picture holds four bytes per pixel");

    // The limit is on area, 4096 pixels, not on each side: 128 by 32 still takes the round trip
    // through the disk.
    if (static_cast<size_t>(picture->width()) * picture->height() <= 64 * 64) {
        const auto path = fuzz::FreshScratchFolder("fuzz_png") / "again.png";
        fuzz::Check(ImageFile::SavePng(*picture, path), "a loaded picture saves");
        const engine::TexturePtr again = ImageFile::LoadPng(path);
        fuzz::Check(!again->IsPlaceholder(), "a saved picture loads");
        const auto a = picture->GetRawTextureData();
        const auto b = again->GetRawTextureData();
        // With both ends given, std::equal also compares the lengths, so a shorter second buffer
        // fails the check instead of being read past its end.
        fuzz::Check(std::equal(a.begin(), a.end(), b.begin(), b.end()),
                    "a saved picture loads back with the same pixels");
    }
    return 0;
}
