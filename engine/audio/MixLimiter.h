// The peak limiter on the final mix. The mixer sums its voices at 1/kMixHeadroom of their level,
// so several loud sounds add up without saturating, and the limiter gives the sum its level back
// (the makeup gain) while keeping it under a ceiling below full scale. A mix whose level stays
// under the knee passes at the makeup gain alone, so a lone sound plays as loud as it was made;
// above the knee the gain bends smoothly down (a soft knee) toward the ceiling, which the output
// never passes, so nothing clips however many sounds play at once.
// The level it follows is a peak envelope across the channels: it rises at once to a louder
// frame (there is no look-ahead, so nothing is delayed and no peak slips past), holds a moment so
// the gain does not follow low notes' waveforms, then falls slowly (the release), so the gain
// comes back smoothly after a loud part. Silence in is silence out.
// Process works in place on interleaved signed 16-bit frames. It allocates nothing, takes no lock
// and touches nothing but its own state, so it can run on the audio thread.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The voices are mixed at a quarter of their level: 12 dB of room for sounds that overlap.
inline constexpr int kMixHeadroom = 4;

struct MixLimiterSettings {
    float makeupGain = kMixHeadroom;
    float kneeStart = 0.85f;  // of full scale, after the makeup gain
    float ceiling = 0.95f;    // of full scale: the output never goes past it
    float holdSeconds = 0.02f;
    float releaseSeconds = 0.25f;
};

class MixLimiter {
  public:
    // `channels` interleaved channels at `sampleRate` frames per second (both at least 1).
    MixLimiter(int sampleRate, int channels, MixLimiterSettings settings = {});

    // Limits whole frames of `samples` in place (a trailing part frame is left as it is).
    void Process(std::span<int16_t> samples);
    // The gain on top of the makeup gain for the last frame: 1 when nothing is limited.
    float Gain() const { return gain; }
    int Channels() const { return channels; }

  private:
    float KneeCurve(float level) const;  // the output level for an envelope above the knee

    MixLimiterSettings settings;
    int channels = 2;
    long ceilingSample = 32767;
    int holdFrames = 0;
    float releaseFactor = 1;  // the envelope's fall per frame
    float envelope = 0;       // full scale 1, after the makeup gain
    int holdLeft = 0;
    float gain = 1;
};

}  // namespace engine
