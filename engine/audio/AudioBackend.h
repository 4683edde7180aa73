// The table of operations an audio backend fills in. The audio system speaks in voices: each
// play or one-shot of a source starts one voice, which plays until it ends, is stopped or its
// clip is freed. Operations carry the source's id and what changed (mute, volume) so that the
// recording backend can keep a readable record; the SDL_mixer backend maps voices to mixer
// channels. Backends never call back into the engine: the system polls IsPlaying.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

using AudioVoiceId = uint32_t;  // 0 is "no voice"

struct AudioVoiceStart {
    const std::string& clipName;
    double clipLength = 0;    // seconds
    uint32_t clipHandle = 0;  // from LoadClip
    uint32_t sourceId = 0;
    bool loop = false;
    bool oneShot = false;
    float gain = 1;    // what the voice is heard at: 0 when muted
    float volume = 1;  // the source's volume (times the one-shot scale)
    bool muted = false;
};

enum class AudioGainChange { Volume, Mute, Unmute };

struct AudioVoiceGain {
    AudioVoiceId voice = 0;
    float gain = 1;
};

struct AudioClipData {
    uint32_t handle = 0;  // 0: the backend keeps no copy
    double length = -1;   // decoded length in seconds; < 0 keeps the length read from the file
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHardware() const = 0;

    // Prepares a clip for playback from the file's bytes; false (with the reason) if it cannot.
    virtual bool LoadClip(std::span<const uint8_t> bytes, AudioClipData& out,
                          std::string& error) = 0;
    virtual void FreeClip(uint32_t handle) = 0;

    // Returns the new voice, or 0 when it could not start.
    virtual AudioVoiceId Start(const AudioVoiceStart& start) = 0;
    // Stops the listed voices of one source (the source's own clip first, then its one-shots).
    virtual void Stop(uint32_t sourceId, std::span<const AudioVoiceId> voices) = 0;
    // A source's mute or volume changed; `voices` are its playing voices with their new gains.
    virtual void SetGain(uint32_t sourceId, AudioGainChange change, float volume,
                         std::span<const AudioVoiceGain> voices) = 0;
    // True while the voice plays, paused included.
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;
    virtual void SetPaused(bool paused) = 0;
    // The frame loop's clock: `frame` is the frame number (negative when unknown).
    virtual void Advance(double seconds, int64_t frame) = 0;
};

}  // namespace engine
