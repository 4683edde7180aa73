#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kFullScale = 32768.0f;
// An envelope this low is silence; letting it decay further would only reach denormal floats.
constexpr float kEnvelopeFloor = 1e-7f;
}  // namespace

MixLimiter::MixLimiter(int sampleRate, int channels_, MixLimiterSettings settings_)
    : settings(settings_), channels(std::max(1, channels_)) {
    const float rate = static_cast<float>(std::max(1, sampleRate));
    settings.ceiling = std::clamp(settings.ceiling, 0.0f, 1.0f);
    settings.kneeStart = std::clamp(settings.kneeStart, 0.0f, settings.ceiling);
    holdFrames = static_cast<int>(std::lround(std::max(0.0f, settings.holdSeconds) * rate));
    ceilingSample = std::min(32767L, static_cast<long>(settings.ceiling * kFullScale));
    releaseFactor =
        settings.releaseSeconds > 0 ? std::exp(-1.0f / (settings.releaseSeconds * rate)) : 0.0f;
}

float MixLimiter::KneeCurve(float level) const {
    // Leaves the knee with slope 1 and flattens toward the ceiling: y < ceiling for every level.
    const float room = settings.ceiling - settings.kneeStart;
    if (room <= 0) return settings.ceiling;
    return settings.kneeStart + room * std::tanh((level - settings.kneeStart) / room);
}

void MixLimiter::Process(std::span<int16_t> samples) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const float toLevel = settings.makeupGain / kFullScale;
    int16_t* frame = samples.data();
    for (size_t f = 0; f < frames; ++f, frame += channels) {
        int peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(int{frame[c]}));
        const float level = static_cast<float>(peak) * toLevel;
        if (level >= envelope) {
            envelope = level;
            holdLeft = holdFrames;
        } else if (holdLeft > 0) {
            --holdLeft;
        } else {
            envelope = std::max(level, envelope * releaseFactor);
            if (envelope < kEnvelopeFloor) envelope = 0;
        }
        // Every sample of the frame is at most the envelope, so it leaves at most KneeCurve of it;
        // the clamp only catches the rounding of a sample that lands right on the ceiling.
        gain = envelope > settings.kneeStart ? KneeCurve(envelope) / envelope : 1.0f;
        const float scale = settings.makeupGain * gain;
        for (int c = 0; c < channels; ++c) {
            const long out = std::lround(static_cast<float>(frame[c]) * scale);
            frame[c] = static_cast<int16_t>(std::clamp(out, -ceilingSample, ceilingSample));
        }
    }
}

}  // namespace engine
