/*
 * Holds a picture's pixels in memory, four bytes each in one of two channel orders, and tracks
 * which of them changed. Reads first bring back bytes dropped to save memory, by loading the
 * picture's file again; writes first make sure that the bytes are not shared with a duplicate.
 * Writing alone announces nothing: a caller changes pixels, then calls Apply, which raises the
 * revision that ChangedSince measures from. Destroying a texture leaves an object of size 0 x 0.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Starts at 1, so 0 is never handed out. A duplicate takes a new serial too, since it is built by
// the same constructor.
uint64_t NextSerial() {
    static uint64_t next = 1;
    return next++;
}

// A side out of range becomes 0, and the constructor then empties the other side as well: -1 x 10
// gives 0 x 0.
int CheckedSide(int side, const char* what) {
    if (side < 0 || side > Texture::kMaxSide) {
        Log::Error(std::string("render: texture ") + what + " " + std::to_string(side) +
                   " is out of range 0.." + std::to_string(Texture::kMaxSide) + "; using 0");
        return 0;
    }
    return side;
}

// The size must be above 0, so callers rule out an empty texture first. In C++ the remainder keeps
// the sign of the value, hence the correction: -1 in a size of 4 gives -1, then 3. Modes other
// than Repeat clamp to the edge, so there -1 gives 0.
int Wrap(int value, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        int m = value % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(value, 0, size - 1);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool clearPixels)
    : pixelWidth(CheckedSide(width, "width")),
      pixelHeight(CheckedSide(height, "height")),
      pixelFormat(format),
      serial(NextSerial()) {
    if (pixelWidth == 0 || pixelHeight == 0) pixelWidth = pixelHeight = 0;
    // Without clearing, the store starts empty and does not fit the size yet; whoever passes false
    // must put a full one in its place before the texture is used.
    pixelStore = std::make_shared<Bytes>(
        clearPixels ? static_cast<size_t>(pixelWidth) * pixelHeight * 4 : 0, uint8_t{0});
}

Texture::~Texture() = default;

TexturePtr Texture::Create(int width, int height, TextureFormat format) {
    return TexturePtr(new Texture(width, height, format));
}

TexturePtr Texture::Create(int width, int height, TextureFormat format,
                           std::vector<uint8_t>&& pixels) {
    TexturePtr texture(new Texture(width, height, format, false));
    // Counts with the checked sides, so a side that was refused expects 0 bytes. A 2 x 2 texture
    // needs 16. On a mismatch the caller's vector is not moved from.
    const size_t expected = static_cast<size_t>(texture->pixelWidth) * texture->pixelHeight * 4;
    if (pixels.size() != expected) {
        Log::Error("render: " + std::to_string(pixels.size()) + " bytes for a " +
                   std::to_string(width) + "x" + std::to_string(height) +
                   " texture; it is left empty");
        return Create(0, 0, format);
    }
    texture->pixelStore = std::make_shared<Bytes>(std::move(pixels));
    return texture;
}

TexturePtr Texture::Placeholder() {
    constexpr int kSize = 64, kCell = 8;
    TexturePtr t = Create(kSize, kSize);
    t->name = "placeholder";
    t->placeholder = true;
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Cells alternate by the parity of column plus row: (0, 0) gives 0 and is magenta, (8,
            // 0) gives 1 and is white.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            t->SetPixel32(x, y, magenta ? Color32{255, 0, 255, 255} : Color32{255, 255, 255, 255});
        }
    t->Apply();
    return t;
}

// The span points into the current store. LoadRawTextureData, DropFilePixels and Destroy can
// replace that store, so take a new span after them, and also after Duplicate, whose copy shares
// the bytes. Call Apply once the writing is done.
std::span<uint8_t> Texture::GetRawTextureData() {
    OwnPixels();
    return *pixelStore;
}

std::span<const uint8_t> Texture::GetRawTextureData() const {
    EnsurePixels();
    return *pixelStore;
}

bool Texture::LoadRawTextureData(std::span<const uint8_t> data) {
    const size_t expected = static_cast<size_t>(pixelWidth) * pixelHeight * 4;
    if (data.size() != expected) {
        Log::Error("render: texture '" + name + "': raw data of " + std::to_string(data.size()) +
                   " bytes for a " + std::to_string(pixelWidth) + "x" +
                   std::to_string(pixelHeight) + " texture (" + std::to_string(expected) +
                   " bytes expected); ignored");
        return false;
    }
    // Every byte is replaced: dropped file pixels need no decoding first, shared ones no copy.
    if (pixelStore.use_count() > 1 || pixelsDropped) {
        pixelStore = std::make_shared<Bytes>(data.begin(), data.end());
    } else {
        pixelStore->assign(data.begin(), data.end());
    }
    pixelsDropped = false;
    // The bytes are no longer the file's, so forgetting the path makes DropFilePixels refuse to
    // discard them.
    pixelFile.clear();
    return true;
}

// Marks the whole picture as changed: with knownFrom moved up to the new revision, ChangedSince
// has no rectangle for anyone who saw an earlier one.
void Texture::Apply() {
    ++revision;
    knownFrom = revision;
}

// Clips the rectangle to the picture: x -3 with width 5 becomes x 0 with width 2. One wholly
// outside is stored with a side of 0 but still takes a revision, so that each slot in the ring
// belongs to one revision.
void Texture::Apply(RectInt changed) {
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.width, pixelWidth);
    const int y1 = std::min(changed.y + changed.height, pixelHeight);
    ++revision;
    changes[revision % kKnownChanges] = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// An empty rectangle means nothing changed; none means the changes are not known, so the whole
// picture must count as changed. The ring holds the last kKnownChanges revisions, and an older
// start would read slots already overwritten. The answer is the box around all the changes, which
// may take in untouched pixels: {0, 0, 2, 2} and {5, 5, 1, 1} give {0, 0, 6, 6}.
std::optional<RectInt> Texture::ChangedSince(uint64_t since) const {
    if (since == revision) return RectInt{};
    if (since < knownFrom || since > revision || revision - since > kKnownChanges)
        return std::nullopt;
    std::optional<RectInt> all;
    for (uint64_t r = since + 1; r <= revision; ++r) {
        const RectInt& c = changes[r % kKnownChanges];
        if (c.width <= 0 || c.height <= 0) continue;
        if (!all) {
            all = c;
            continue;
        }
        const int x0 = std::min(all->x, c.x), y0 = std::min(all->y, c.y);
        const int x1 = std::max(all->x + all->width, c.x + c.width);
        const int y1 = std::max(all->y + all->height, c.y + c.height);
        all = RectInt{x0, y0, x1 - x0, y1 - y0};
    }
    return all ? *all : RectInt{};
}

// True means the pixels are dropped, now or already. Size and revision stay as they were, so
// dropping does not count as a change.
bool Texture::DropFilePixels() {
    if (pixelFile.empty() || destroyed) return false;
    if (!pixelsDropped) {
        pixelStore = std::make_shared<Bytes>();  // a duplicate may still hold them
        pixelsDropped = true;
    }
    return true;
}

// The file must still give the same size and format, because offsets into the store are worked out
// from this texture's own. The revision is not raised. After a failure the path is kept and the
// transparent store counts as loaded.
void Texture::ReloadPixels() const {
    pixelsDropped = false;
    TexturePtr again = ImageFile::LoadPng(pixelFile);
    if (again && !again->IsPlaceholder() && again->width() == pixelWidth &&
        again->height() == pixelHeight && again->format() == pixelFormat) {
        pixelStore = std::move(again->pixelStore);
        return;
    }
    Log::Error("render: texture '" + name + "': its pixels cannot be read again from '" +
               pixelFile + "'; it reads as transparent black");
    pixelStore = std::make_shared<Bytes>(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0);
}

// Positions outside the picture wrap or clamp, whereas SetPixel32 ignores them. The format other
// than RGBA32 keeps alpha in the first byte.
Color32 Texture::GetPixel32(int x, int y) const {
    if (pixelWidth == 0 || pixelHeight == 0) return {};
    EnsurePixels();
    x = Wrap(x, pixelWidth, wrapMode);
    y = Wrap(y, pixelHeight, wrapMode);
    const uint8_t* p = pixelStore->data() + Offset(x, y);
    if (pixelFormat == TextureFormat::RGBA32) return {p[0], p[1], p[2], p[3]};
    return {p[1], p[2], p[3], p[0]};
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) return;
    // Comes after the bounds check, so an ignored write does not unshare the pixels, and before
    // the pointer is taken, because it may replace the store.
    OwnPixels();
    uint8_t* p = pixelStore->data() + Offset(x, y);
    if (pixelFormat == TextureFormat::RGBA32) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    } else {
        p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
    }
}

Color Texture::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture::SetPixel(int x, int y, Color colour) {
    SetPixel32(x, y, Color32::FromColor(colour));
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out(static_cast<size_t>(pixelWidth) * pixelHeight);
    // Must run before the pointer is taken, since reading the file again replaces the store.
    EnsurePixels();
    const uint8_t* p = pixelStore->data();
    if (pixelFormat == TextureFormat::RGBA32) {
        for (Color32& c : out) c = {p[0], p[1], p[2], p[3]}, p += 4;
    } else {
        for (Color32& c : out) c = {p[1], p[2], p[3], p[0]}, p += 4;
    }
    return out;
}

bool Texture::SetPixels32(std::span<const Color32> colours) {
    if (colours.size() != static_cast<size_t>(pixelWidth) * pixelHeight) {
        Log::Error("render: texture '" + name + "': " + std::to_string(colours.size()) +
                   " colours for a " + std::to_string(pixelWidth) + "x" +
                   std::to_string(pixelHeight) + " texture; ignored");
        return false;
    }
    OwnPixels();
    uint8_t* p = pixelStore->data();
    if (pixelFormat == TextureFormat::RGBA32) {
        for (const Color32& c : colours) p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a, p += 4;
    } else {
        for (const Color32& c : colours) p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b, p += 4;
    }
    return true;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (pixelWidth == 0 || pixelHeight == 0) return Color::Clear();
    // Pixel centres sit at (i + 0.5) / size.
    float fx = u * pixelWidth - 0.5f, fy = v * pixelHeight - 0.5f;
    // Rounds down rather than towards zero, so the weights stay from 0 to 1 left of the first
    // centre too. With width 4, u 0.5 gives fx 1.5, an even mix of pixels 1 and 2; u 0 gives fx
    // -0.5, an even mix of pixels -1 and 0, which is pixel 0 alone when clamped and pixels 3 and 0
    // when repeated.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color bottom = Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Lerp(bottom, top, ty);
}

bool Texture::ReadPixels(RectInt source, int destX, int destY) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Error("render: texture '" + name + "': ReadPixels needs a renderer; nothing read");
        return false;
    }
    return renderer->ReadPixels(source, *this, destX, destY);
}

TexturePtr Texture::Duplicate() const {
    TexturePtr copy(new Texture(pixelWidth, pixelHeight, pixelFormat, false));
    // Loads dropped pixels first, so that the copy shares real bytes and not the empty store.
    EnsurePixels();
    copy->pixelStore = pixelStore;  // shared until either is written to
    copy->pixelFile = pixelFile;
    copy->name = name;
    copy->filterMode = filterMode;
    copy->wrapMode = wrapMode;
    copy->placeholder = placeholder;
    return copy;
}

void Texture::Destroy() {
    if (destroyed) return;
    destroyed = true;
    pixelStore = std::make_shared<Bytes>();
    pixelsDropped = false;
    pixelFile.clear();
    pixelWidth = pixelHeight = 0;
    // Raises the revision after the size is 0, so that whoever compares revisions sees the change
    // and ChangedSince offers no partial rectangle.
    Apply();
    ObjectTable::Release(Id());  // every Ref<Texture> now reads as none
}

}  // namespace engine
