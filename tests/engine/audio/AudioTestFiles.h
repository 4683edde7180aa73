// Sound files built in memory for the audio tests: PCM WAV files of a given length (a quiet
// square wave, or a sine at a chosen level), Ogg pages with Vorbis or Opus identification
// headers, and an environment variable set for one scope.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

inline void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(i < 8 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

inline void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A PCM WAV file of `frames` sample frames of a quiet square wave.
inline std::vector<uint8_t> MakeWav(uint32_t frames, int rate = 8000, int channels = 1,
                                    int bits = 16) {
    const uint32_t blockAlign = channels * bits / 8;
    const uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    PutLE(out, 36 + dataBytes, 4);
    PutText(out, "WAVEfmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, bits, 2);
    PutText(out, "data");
    PutLE(out, dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i) out.push_back((i / 64) % 2 ? 0x10 : 0x00);
    return out;
}

inline std::vector<uint8_t> MakeWavSeconds(double seconds, int rate = 8000) {
    return MakeWav(static_cast<uint32_t>(seconds * rate + 0.5), rate);
}

// A 16-bit mono WAV file of a sine at `level` of full scale (44100 Hz: the mixer's own rate, so
// the mixer plays the samples as they are).
inline std::vector<uint8_t> MakeSineWav(double seconds, double frequency, double level,
                                        int rate = 44100) {
    const auto frames = static_cast<uint32_t>(seconds * rate + 0.5);
    std::vector<uint8_t> out = MakeWav(frames, rate);
    const size_t data = out.size() - frames * 2;
    for (uint32_t i = 0; i < frames; ++i) {
        const double wave = std::sin(2 * 3.14159265358979 * frequency * i / rate);
        const auto sample = static_cast<int16_t>(std::lround(wave * level * 32767));
        out[data + 2 * i] = static_cast<uint8_t>(sample & 0xff);
        out[data + 2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xff);
    }
    return out;
}

// One Ogg page holding `packet` (CRC left zero: the length reader does not check it).
inline std::vector<uint8_t> MakeOggPage(uint32_t serial, uint32_t sequence, uint64_t granule,
                                        const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> out;
    PutText(out, "OggS");
    out.push_back(0);                      // version
    out.push_back(sequence == 0 ? 2 : 0);  // first page of the stream
    PutLE(out, granule, 8);
    PutLE(out, serial, 4);
    PutLE(out, sequence, 4);
    PutLE(out, 0, 4);  // CRC
    std::vector<uint8_t> lacing;
    size_t left = packet.size();
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<uint8_t>(left));
    out.push_back(static_cast<uint8_t>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

inline std::vector<uint8_t> VorbisIdentification(int channels, uint32_t rate) {
    std::vector<uint8_t> p = {1};
    PutText(p, "vorbis");
    PutLE(p, 0, 4);  // version
    p.push_back(static_cast<uint8_t>(channels));
    PutLE(p, rate, 4);
    PutLE(p, 0, 12);  // bitrates
    p.push_back(0xb8);
    p.push_back(1);  // framing
    return p;
}

inline std::vector<uint8_t> OpusHead(int channels, uint16_t preSkip) {
    std::vector<uint8_t> p;
    PutText(p, "OpusHead");
    p.push_back(1);
    p.push_back(static_cast<uint8_t>(channels));
    PutLE(p, preSkip, 2);
    PutLE(p, 48000, 4);
    PutLE(p, 0, 2);
    p.push_back(0);
    return p;
}

// Header page, then audio pages with the given granule positions (~0 marks "no packet ends").
inline std::vector<uint8_t> MakeOgg(const std::vector<uint8_t>& identification,
                                    const std::vector<uint64_t>& granules) {
    const uint32_t serial = 0x1234;
    std::vector<uint8_t> out = MakeOggPage(serial, 0, 0, identification);
    uint32_t sequence = 1;
    for (uint64_t granule : granules) {
        auto page = MakeOggPage(serial, sequence++, granule, std::vector<uint8_t>(300, 0x55));
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

class ScopedEnv {
  public:
    ScopedEnv(const char* name_, const char* value) : name(name_) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name;
    std::optional<std::string> previous;
};

}  // namespace engine::testing
