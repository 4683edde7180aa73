/*
 * Decodes PNG data into bottom-up RGBA pixels and textures, and encodes textures or screen rows
 * back to PNG files. Loading from a path or from bytes meets in DecodePngBytes, which checks size,
 * header and chunks before SDL_image sees the data; ToTexture then makes a texture or logs the
 * problem and gives the placeholder. Both save calls build an SDL surface and pass it to
 * SaveSurface, which encodes into memory first and then writes the file. Rows are flipped on the
 * way in and in SavePng, while SavePngRows takes them already top-down.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {
TexturePtr Failed(const std::string& label, const std::string& reason) {
    Log::Error("render: picture '" + label + "' not loaded (" + reason +
               "); showing the placeholder");
    return Texture::Placeholder();
}

// Each byte is widened to uint32_t before the shift; otherwise it would be promoted to int, and a
// first byte of 0x80 or more would shift into the sign bit. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Every chunk must lie inside the bytes, up to and including the end chunk. Given a chunk whose
// length runs past the end of the data, libpng reads on past the end, chunk after made-up chunk,
// for minutes or without end (on the main thread), so such a picture is refused before decoding.
std::optional<std::string> ChunkProblem(std::span<const uint8_t> bytes) {
    constexpr const char* kTruncated =
        "cannot decode: a chunk runs past the end of the data (truncated)";
    // Needs at least 8 bytes, which the caller ensures by running ReadPngSize first. From here on
    // `at` stays within bytes.size(), so the unsigned subtractions below cannot wrap.
    size_t at = 8;  // after the signature
    while (true) {
        if (bytes.size() - at < 12) return kTruncated;  // length, type, checksum
        const uint32_t length = BigEndian32(bytes.data() + at);
        if (length > 0x7FFFFFFFu) return "cannot decode: a chunk length above the PNG limit";
        // Compares what is left rather than adding to `at`; the check for 12 bytes above keeps the
        // left side from going below zero. A header chunk of length 13 at offset 8 needs 25 bytes
        // and moves `at` to 33; data of 40 bytes then has 7 left, too few for another chunk.
        if (bytes.size() - at - 12 < length) return kTruncated;
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        at += 12 + size_t{length};
        // Whatever follows the end chunk is not looked at, and checksums are not compared here.
        if (end) return std::nullopt;
    }
}
// An SDL stream that keeps what is written to it in memory: SDL_image's file stream reports
// success even when the disk is full, so the file itself is written here, with every call
// checked.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    // Position of the next write. A seek may put it past the end of bytes.
    size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) {
    return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

// The stream borrows `stream`, which must outlive it. The callbacks are plain function pointers
// and can capture nothing, so they find their buffer again through data1.
SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = [](SDL_RWops* self) { return static_cast<Sint64>(StreamOf(self).bytes.size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        MemoryStream& m = StreamOf(self);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                              : static_cast<Sint64>(m.bytes.size());
        // A refused seek returns SDL's error value, -1, and leaves the position where it was.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        m.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(m.at);
    };
    // The stream is for writing; a read reports zero items.
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        MemoryStream& m = StreamOf(self);
        const size_t n = size * count;
        // Grows the buffer but does not shrink it, so going back to patch earlier bytes keeps what
        // follows. After a seek past the end the gap is filled with zeros: 10 bytes, position 12
        // and a write of 4 give 16 bytes, with 10 and 11 zero.
        if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
        std::memcpy(m.bytes.data() + m.at, data, n);
        m.at += n;
        return count;
    };
    // Frees the SDL structure alone; the encoded bytes stay with the caller, who reads them after
    // the close.
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes the whole file; the reason when any byte did not reach it.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path,
                                          const std::vector<uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::string("cannot create it: ") + std::strerror(errno);
    std::optional<std::string> problem;
    size_t done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from `done`. An interrupted
    // call is repeated, while a result of 0 counts as a failure, since repeating it might not end.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = "wrote " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
                      " bytes: " + (n < 0 ? std::strerror(errno) : "no progress");
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Asked before close, while the descriptor is still valid, and needed below to decide whether
    // the path may be removed.
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Some file systems report a failed write only at close, so its result counts too. An earlier
    // problem is kept, being the first cause.
    if (::close(fd) != 0 && !problem)
        problem = std::string("cannot close it: ") + std::strerror(errno);
    // No half picture is left behind (a device such as /dev/full is of course not removed).
    if (problem && regular) ::unlink(path.c_str());
    return problem;
}
// Encodes the surface as a PNG and writes the file; false, logged, on any failure.
bool SaveSurface(SDL_Surface* surface, const std::filesystem::path& path) {
    MemoryStream encoded;
    SDL_RWops* stream = OpenMemoryStream(encoded);
    // The 1 makes SDL_image close the stream whether or not encoding succeeds, so it is not freed
    // here. Because the file is opened only after this, a failed encoding leaves an existing file
    // at that path untouched.
    bool ok = stream && IMG_SavePNG_RW(surface, stream, 1) == 0 && !encoded.bytes.empty();
    if (!ok) {
        Log::Error("render: cannot save '" + path.string() + "': " + IMG_GetError());
        return false;
    }
    if (std::optional<std::string> problem = WriteWholeFile(path, encoded.bytes)) {
        Log::Error("render: cannot save '" + path.string() + "': " + *problem);
        return false;
    }
    return true;
}
}  // namespace

// The 24 bytes are 8 of signature, 4 of length, 4 of type and 4 each for width (offset 16) and
// height (offset 20). The numbers are returned as they stand, zero or huge included;
// DecodePngBytes applies the limits.
std::optional<ImageFile::PngSize> ImageFile::ReadPngSize(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Signature, then the first chunk: length (13), "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return PngSize{BigEndian32(bytes.data() + 16), BigEndian32(bytes.data() + 20)};
}

ImageFile::DecodedPng ImageFile::DecodePngFile(const std::filesystem::path& path) {
    DecodedPng failed;
    std::error_code error;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // The error_code overload reports a missing file as a value instead of throwing.
    auto size = std::filesystem::file_size(path, error);
    if (error) {
        failed.problem = "cannot read the file: " + error.message();
        return failed;
    }
    if (size > kMaxFileBytes) {
        failed.problem = "file of " + std::to_string(size) + " bytes, more than the limit of " +
                         std::to_string(kMaxFileBytes);
        return failed;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that became shorter since its size was taken fails here, as read() then gets fewer
    // bytes than asked. An empty file passes and is refused later as not a PNG.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()))) {
        failed.problem = "cannot read the file";
        return failed;
    }
    return DecodePngBytes(bytes);
}

ImageFile::DecodedPng ImageFile::DecodePngBytes(std::span<const uint8_t> bytes) {
    DecodedPng out;
    // Gives every failure the same shape: a reason, zero size and no pixels. `out` is captured by
    // reference, so it would be copied on return without the explicit move.
    auto fail = [&out](std::string reason) {
        out.problem = std::move(reason);
        out.width = out.height = 0;
        out.pixels.clear();
        return std::move(out);
    };
    if (bytes.size() > kMaxFileBytes)
        return fail(std::to_string(bytes.size()) + " bytes, more than the limit of " +
                    std::to_string(kMaxFileBytes));
    auto header = ReadPngSize(bytes);
    if (!header) return fail("not a PNG picture");
    if (header->width == 0 || header->height == 0 ||
        header->width > static_cast<uint32_t>(kMaxSide) ||
        header->height > static_cast<uint32_t>(kMaxSide))
        return fail("size " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                    " outside 1.." + std::to_string(kMaxSide) + " per side");
    // Has to follow the header check, which guarantees the 8 signature bytes that ChunkProblem
    // skips.
    if (std::optional<std::string> problem = ChunkProblem(bytes)) return fail(*problem);

    // The stream reads straight from `bytes` without copying. The cast to int cannot overflow, as
    // the size was held to kMaxFileBytes above.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (!decoded) return fail(std::string("cannot decode: ") + IMG_GetError());
    // The decoder's surface may have another layout, such as a palette or no alpha; after this
    // each pixel is four bytes in the order R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return fail(std::string("cannot convert: ") + SDL_GetError());
    // The limits were tested on the header's numbers, so the decoded surface must match them
    // before its own size is used for the allocation.
    if (rgba->w != static_cast<int>(header->width) || rgba->h != static_cast<int>(header->height)) {
        SDL_FreeSurface(rgba);
        return fail("decoded size differs from its header");
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    out.pixels.resize(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // The file's first row is the top of the picture: our last row.
        const uint8_t* src =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        // Source rows are found by pitch, which may include padding, while the output rows are
        // packed. In a picture 3 rows high, row 0 of the file goes to row 2 here.
        std::memcpy(out.pixels.data() + static_cast<size_t>(rgba->h - 1 - y) * rowBytes, src,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// An empty `problem` is the sign of success. The pixels are moved into the texture, so `decoded`
// should not be used for them afterwards.
TexturePtr ImageFile::ToTexture(DecodedPng&& decoded, const std::string& label) {
    if (!decoded.problem.empty()) return Failed(label, decoded.problem);
    TexturePtr texture = Texture::Create(decoded.width, decoded.height, TextureFormat::RGBA32,
                                         std::move(decoded.pixels));
    texture->name = label;
    texture->Apply();
    return texture;
}

TexturePtr ImageFile::LoadPng(const std::filesystem::path& path) {
    const std::string label = path.string();
    TexturePtr texture = ToTexture(DecodePngFile(path), label);
    // The placeholder is left out, since its pixels do not come from this file.
    if (texture && !texture->IsPlaceholder()) texture->SetPixelFile(label);
    return texture;
}

TexturePtr ImageFile::LoadPngBytes(std::span<const uint8_t> bytes, const std::string& label) {
    return ToTexture(DecodePngBytes(bytes), label);
}

bool ImageFile::SavePng(const Texture& texture, const std::filesystem::path& path) {
    if (texture.width() == 0 || texture.height() == 0) {
        Log::Error("render: cannot save an empty picture to '" + path.string() + "'");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("render: cannot save '" + path.string() + "': " + SDL_GetError());
        return false;
    }
    // Row by row from the texture's own bytes (R, G, B, A in the file): no second copy of a
    // screen-sized picture on the way.
    const std::span<const uint8_t> raw = texture.GetRawTextureData();
    const bool rgba = texture.format() == TextureFormat::RGBA32;
    const size_t rowBytes = static_cast<size_t>(texture.width()) * 4;
    SDL_LockSurface(surface);
    for (int y = 0; y < texture.height(); ++y) {
        // Texture row 0, the bottom, goes to the last surface row, because the file starts with
        // the top of the picture.
        uint8_t* dst = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<size_t>(texture.height() - 1 - y) * surface->pitch;
        const uint8_t* src = raw.data() + static_cast<size_t>(y) * rowBytes;
        if (rgba) {
            std::memcpy(dst, src, rowBytes);
        } else {
            for (size_t i = 0; i < rowBytes; i += 4) {
                // Any format other than RGBA32 is read as four bytes with alpha first: FF 10 20 30
                // becomes 10 20 30 FF. A format with another layout would need its own branch.
                dst[i] = src[i + 1], dst[i + 1] = src[i + 2], dst[i + 2] = src[i + 3];
                dst[i + 3] = src[i];
            }
        }
    }
    SDL_UnlockSurface(surface);
    const bool saved = SaveSurface(surface, path);
    SDL_FreeSurface(surface);
    return saved;
}

bool ImageFile::SavePngRows(int width, int height, std::span<const uint8_t> topDownRgba,
                            const std::filesystem::path& path) {
    // The surface below trusts width and height for its reads, so the byte count must match
    // exactly: 2x2 needs 16. Widening to size_t first keeps the product out of int arithmetic.
    if (width < 1 || height < 1 || topDownRgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("render: cannot save '" + path.string() +
                   "': " + std::to_string(topDownRgba.size()) + " bytes for a " +
                   std::to_string(width) + "x" + std::to_string(height) + " picture");
        return false;
    }
    // The rows are encoded where they are: SDL only borrows them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(topDownRgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("render: cannot save '" + path.string() + "': " + SDL_GetError());
        return false;
    }
    const bool saved = SaveSurface(surface, path);
    // Frees the surface but not the caller's rows, which SDL does not own.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
