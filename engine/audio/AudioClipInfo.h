// Reads what the audio layer needs to know about a sound file without a mixer: its format, rate,
// channels and length. This is how clips get their length on the recording backend, where
// nothing is decoded for playback.
//  - WAV: parsed and decoded by SDL_LoadWAV_RW (no audio device needed); the length is exact and
//    a damaged file is refused.
//  - Ogg (Vorbis or Opus): only the identification header and the final page are read; the
//    length is the last granule position over the rate (minus Opus pre-skip), which is exact for
//    well-formed files. The audio packets are not decoded, so damage past the headers is found
//    only by the SDL_mixer backend, which decodes the whole file when it loads the clip.
// Anything else, or a malformed header, returns nullopt with the reason in `error`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct AudioClipInfo {
    enum class Format { Wav, OggVorbis, OggOpus };
    Format format = Format::Wav;
    int frequency = 0;
    int channels = 0;
    double length = 0;  // seconds
};

std::optional<AudioClipInfo> ReadAudioClipInfo(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
