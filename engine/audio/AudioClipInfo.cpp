/*
 * Tells the two supported containers apart by their first four bytes and hands the file to a
 * reader for each; both fill the same struct or set an error and return nullopt. The WAV path lets
 * SDL decode the whole file and works the length out from the decoded byte count. The Ogg path
 * checks the first page, reads the codec header inside it, then searches backward from the end for
 * a page of the same stream. StartsWith checks its own range, while ReadLE leaves that to its
 * caller.
 */
#include "engine/audio/AudioClipInfo.h"

#include <SDL.h>

#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr size_t kOggHeaderSize = 27;

bool StartsWith(std::span<const uint8_t> bytes, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, text, n) == 0;
}

// Builds the value from the highest byte down, so the machine's byte order does not matter: the
// bytes 80 BB 00 00 give 0xBB80, or 48000. The caller must keep at + count within the span and
// count at most 8.
uint64_t ReadLE(std::span<const uint8_t> bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

std::optional<AudioClipInfo> ReadWav(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw, on failure as well, so no path here closes it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (wavFormat.freq <= 0 || frameBytes <= 0) {
        error = "WAV file without a usable sample format";
        return std::nullopt;
    }
    AudioClipInfo info;
    info.format = AudioClipInfo::Format::Wav;
    info.frequency = wavFormat.freq;
    info.channels = wavFormat.channels;
    // The integer division drops a partial frame. With 16-bit stereo a frame is 4 bytes, so 176400
    // bytes at 44100 Hz are 44100 frames, or 1 second.
    info.length = static_cast<double>(length / frameBytes) / wavFormat.freq;
    return info;
}

// Size of the page starting at `at`, or 0 when no whole page of stream `serial` starts there.
size_t OggPageSize(std::span<const uint8_t> bytes, size_t at, uint32_t serial) {
    if (!StartsWith(bytes, at, "OggS") || at + kOggHeaderSize > bytes.size()) return 0;
    if (bytes[at + 4] != 0 || ReadLE(bytes, at + 14, 4) != serial) return 0;
    const size_t segments = bytes[at + 26];
    if (at + kOggHeaderSize + segments > bytes.size()) return 0;
    size_t size = kOggHeaderSize + segments;
    // Each table entry adds 0 to 255 body bytes: entries of 255 and 10 make a page of 27 + 2 + 265
    // = 294 bytes.
    for (size_t i = 0; i < segments; ++i) size += bytes[at + kOggHeaderSize + i];
    return at + size <= bytes.size() ? size : 0;
}

std::optional<AudioClipInfo> ReadOgg(std::span<const uint8_t> bytes, std::string& error) {
    const uint32_t serial = bytes.size() >= kOggHeaderSize ? ReadLE(bytes, 14, 4) : 0;
    const size_t firstSize = OggPageSize(bytes, 0, serial);
    if (firstSize == 0) {
        error = "damaged Ogg header page";
        return std::nullopt;
    }
    const size_t packet = kOggHeaderSize + bytes[26];
    const size_t packetSize = firstSize - packet;
    AudioClipInfo info;
    uint64_t preSkip = 0;
    if (StartsWith(bytes, packet, "\x01vorbis") && packetSize >= 30) {
        info.format = AudioClipInfo::Format::OggVorbis;
        info.channels = bytes[packet + 11];
        // A stored rate above the int range turns negative here and is refused by the check below,
        // which also guards the division by the rate.
        info.frequency = static_cast<int>(ReadLE(bytes, packet + 12, 4));
    } else if (StartsWith(bytes, packet, "OpusHead") && packetSize >= 19) {
        info.format = AudioClipInfo::Format::OggOpus;
        info.channels = bytes[packet + 9];
        preSkip = ReadLE(bytes, packet + 10, 2);
        info.frequency = 48000;  // Opus granule positions always count 48 kHz samples
    } else {
        error = "Ogg stream is neither Vorbis nor Opus";
        return std::nullopt;
    }
    if (info.frequency <= 0 || info.channels <= 0) {
        error = "Ogg header without a usable rate or channel count";
        return std::nullopt;
    }
    // The last page of the stream that completes a packet holds the total sample count.
    for (size_t at = bytes.size() - kOggHeaderSize + 1; at-- > firstSize;) {
        if (OggPageSize(bytes, at, serial) == 0) continue;
        const uint64_t granule = ReadLE(bytes, at + 6, 8);
        if (granule == ~uint64_t{0}) continue;  // no packet ends on this page
        // A granule of 48312 with a pre-skip of 312 gives 48000 samples, or 1 second of Opus; one
        // below the pre-skip counts as 0 instead of wrapping around.
        const double samples = granule > preSkip ? static_cast<double>(granule - preSkip) : 0.0;
        info.length = samples / info.frequency;
        return info;
    }
    error = "Ogg stream without audio pages";
    return std::nullopt;
}

}  // namespace

std::optional<AudioClipInfo> ReadAudioClipInfo(std::span<const uint8_t> bytes, std::string& error) {
    if (StartsWith(bytes, 0, "RIFF") || StartsWith(bytes, 0, "RF64")) return ReadWav(bytes, error);
    if (StartsWith(bytes, 0, "OggS")) return ReadOgg(bytes, error);
    error = bytes.empty() ? "empty file" : "not a WAV or Ogg file";
    return std::nullopt;
}

}  // namespace engine
