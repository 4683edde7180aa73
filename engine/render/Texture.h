// A picture whose pixels live on the CPU and are uploaded to the renderer on Apply().
//
// Pixels are bytes, one pixel after the other in rows of `width` pixels, row 0 at the BOTTOM of
// the picture and column 0 at its left edge, so pixel (x, y) starts at byte (x + y * width) * 4.
// Two byte layouts: RGBA32 (R, G, B, A) and ARGB32 (A, R, G, B). GetPixels32/SetPixels32 and the
// float colour reads always speak R, G, B, A whatever the layout.
//
// Ownership: textures are shared. Create() returns a std::shared_ptr; everyone who shows or keeps
// the picture (materials, widgets, components) holds one. Destroy() frees the pixels and the
// renderer's copy at once: the texture then reads as 0 x 0, IsDestroyed() turns true, every
// Ref<Texture> handle to it reads as none, and materials report no texture for it.
//
// A picture read from a file (ImageFile::LoadPng) remembers the file. While its pixels are still
// the file's, the renderer lets the CPU copy go once it has uploaded it (DropFilePixels): most
// pictures are only ever drawn. Any later read or write of the pixels decodes the file again
// first, so the texture behaves as if it had kept them; a write makes the pixels its own, and
// they stay. A file that can no longer be read then gives transparent black, with one log line.
//
// A duplicate shares its source's bytes until either of them is written to (GetRawTextureData's
// writable view, SetPixel, SetPixels32, LoadRawTextureData, ReadPixels); the writer then gets a
// copy of its own. So a writable view is good until the texture's next Apply() or Duplicate().
//
// Apply of a rectangle tells that only those pixels changed: the renderer then uploads only that
// part and draws anew only where it lands (a canvas painted a stroke at a time).
//
// States: live (pixels may differ from the uploaded copy until Apply), destroyed. Failures (bad
// sizes, mismatched buffers, reads out of range) log and leave the texture as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/core/Object.h"

namespace engine {

enum class TextureFormat { RGBA32, ARGB32 };
enum class FilterMode { Point, Bilinear, Trilinear };  // trilinear draws as bilinear
enum class TextureWrapMode { Clamp, Repeat };

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture : public Object {
  public:
    static constexpr int kMaxSide = 16384;

    // A texture of transparent black pixels. A side below 0 or above kMaxSide logs an error and
    // is taken as 0; a 0 x 0 texture is valid and empty.
    static TexturePtr Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    // A texture that takes these bytes as its pixels, without a copy; an empty texture (logged)
    // when they are not width * height * 4.
    static TexturePtr Create(int width, int height, TextureFormat format,
                             std::vector<uint8_t>&& pixels);
    // The visible stand-in for a picture that could not be loaded: a magenta and white checker.
    static TexturePtr Placeholder();

    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    TextureFormat format() const { return pixelFormat; }
    bool IsDestroyed() const { return destroyed; }
    bool IsPlaceholder() const { return placeholder; }

    // The raw bytes in this texture's layout (width * height * 4 of them). The writable view
    // makes the pixels the texture's own (see the file pictures and duplicates above).
    std::span<uint8_t> GetRawTextureData();
    std::span<const uint8_t> GetRawTextureData() const;
    // Replaces every byte; false (logged) when the length is not width * height * 4.
    bool LoadRawTextureData(std::span<const uint8_t> data);

    std::vector<Color32> GetPixels32() const;
    // False (logged) when the count is not width * height.
    bool SetPixels32(std::span<const Color32> colours);
    Color32 GetPixel32(int x, int y) const;
    // Coordinates outside the picture follow wrapMode (clamped to the edge, or repeated).
    Color GetPixel(int x, int y) const;
    // Outside the picture: ignored.
    void SetPixel(int x, int y, Color colour);
    void SetPixel32(int x, int y, Color32 colour);
    // Bilinear sample at texture coordinate (u, v) in 0..1, v = 0 at the bottom row.
    Color GetPixelBilinear(float u, float v) const;

    // Copies a rectangle of the drawn game screen (x, y from its bottom-left corner) into this
    // texture with its bottom-left corner at (destX, destY). Needs a renderer; the parts of the
    // rectangle outside the screen or the texture are skipped. Does not Apply().
    bool ReadPixels(RectInt source, int destX, int destY);

    // Marks the pixels for upload; the renderer uploads them before it next draws this texture.
    void Apply();
    // The same, telling that only the pixels within `changed` (x, y from the bottom-left) differ
    // from those of the last Apply: the renderer then uploads and draws anew only that part.
    // Parts outside the picture are cut off.
    void Apply(RectInt changed);
    uint64_t Revision() const { return revision; }
    // The pixels that may differ between revision `since` and now: empty when they are the
    // same revision, none when not known (a whole Apply since, or too many Applies ago).
    std::optional<RectInt> ChangedSince(uint64_t since) const;
    // A number no other texture of this process has, for the renderer's upload cache.
    uint64_t Serial() const { return serial; }

    // A new texture with the same size, layout, pixels, filter and wrap modes and name.
    TexturePtr Duplicate() const;
    void Destroy();

    // The PNG file whose pixels these are (ImageFile::LoadPng sets it); empty once written to.
    const std::string& PixelFile() const { return pixelFile; }
    void SetPixelFile(std::string path) { pixelFile = std::move(path); }
    // Lets the CPU copy go when the pixels are still the file's (true then); a read brings them
    // back from the file. The renderer calls it once it holds an uploaded copy.
    bool DropFilePixels();
    // Whether the CPU copy is here now (false after DropFilePixels until the next read).
    bool HasPixelsInMemory() const { return !pixelsDropped; }

  private:
    Texture(int width, int height, TextureFormat format, bool clearPixels = true);
    size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * pixelWidth + x) * 4; }
    // Brings dropped pixels back from the file (reads); Own also forgets the file (writes).
    void EnsurePixels() const {
        if (pixelsDropped) ReloadPixels();
    }
    void ReloadPixels() const;
    void OwnPixels() {
        EnsurePixels();
        pixelFile.clear();
        if (pixelStore.use_count() > 1) pixelStore = std::make_shared<Bytes>(*pixelStore);
    }

    int pixelWidth = 0, pixelHeight = 0;
    TextureFormat pixelFormat = TextureFormat::RGBA32;
    using Bytes = std::vector<uint8_t>;
    mutable std::shared_ptr<Bytes> pixelStore;  // never null; shared with duplicates until written
    mutable bool pixelsDropped = false;
    std::string pixelFile;
    uint64_t revision = 1;
    // What each of the last few Applies changed: changes[r % size] is revision r's, for r after
    // knownFrom (the last whole change).
    static constexpr size_t kKnownChanges = 8;
    std::array<RectInt, kKnownChanges> changes{};
    uint64_t knownFrom = 1;
    uint64_t serial = 0;
    bool destroyed = false;
    bool placeholder = false;
};

}  // namespace engine
