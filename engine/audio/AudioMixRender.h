// An offline copy of what the mixer backend plays, for tests that measure a run's sound without
// a sound device. Clips are decoded from WAV files into the device's format (signed 16-bit,
// 44100 Hz stereo unless told otherwise) as SDL_mixer decodes them; each Advance sums the
// playing voices into the next stretch of output with SDL's own mixing, at the channel volumes
// and the master volume the mixer backend sets, and runs the sum through the same limiter
// (MixLimiter). Plain renders the sum as SDL_mixer makes it with no headroom and no limiter,
// for comparison. Looping voices wrap; a voice that reaches its end, is stopped or whose clip
// is freed stops sounding; during the global pause the output is silence and a voice started
// then starts paused. A clip SDL cannot read as WAV (Ogg) renders as silence: LoadClip says why.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"

namespace engine {

class AudioMixRender {
  public:
    enum class Mode { Limited, Plain };
    explicit AudioMixRender(Mode mode = Mode::Limited, int sampleRate = 44100, int channels = 2);

    // Decodes a clip under `handle`; false with the reason when it cannot (it then stays silent).
    bool LoadClip(uint32_t handle, std::span<const uint8_t> bytes, double& length,
                  std::string& error);
    void FreeClip(uint32_t handle);
    void Start(AudioVoiceId voice, uint32_t clip, bool loop, float gain);
    void Stop(AudioVoiceId voice);
    void SetGain(AudioVoiceId voice, float gain);
    void SetPaused(bool paused);
    // Renders the next `seconds` of the mix.
    void Advance(double seconds);

    // Everything rendered so far, interleaved.
    const std::vector<int16_t>& Samples() const { return output; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }

  private:
    struct Voice {
        uint32_t clip = 0;
        size_t position = 0;  // in samples of the clip
        bool loop = false;
        int volume = 0;  // SDL's 0..128, the master volume applied
    };
    int EffectiveVolume(float gain) const;
    void MixBlock(size_t frames);

    Mode mode;
    int sampleRate;
    int channels;
    MixLimiter limiter;
    std::unordered_map<uint32_t, std::vector<int16_t>> clips;
    std::map<AudioVoiceId, Voice> voices;  // in start order, as the mixer fills its channels
    std::vector<int16_t> output;
    bool paused = false;
    double clock = 0;  // seconds advanced
};

}  // namespace engine
