// Counting clipping in a mix of interleaved signed 16-bit samples: a sample at either rail
// (32767, or -32767 and below) is clipped, and a run is a stretch of clipped samples in a row on
// one channel, which is what a listener hears as one crackle.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace testsupport {

inline bool IsClipped(int16_t sample) {
    return sample >= 32767 || sample <= -32767;
}

inline size_t ClippedSamples(std::span<const int16_t> samples) {
    size_t count = 0;
    for (int16_t s : samples) count += IsClipped(s);
    return count;
}

inline size_t ClippedRuns(std::span<const int16_t> samples, int channels) {
    size_t runs = 0;
    std::vector<bool> inRun(static_cast<size_t>(channels), false);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t channel = i % static_cast<size_t>(channels);
        const bool clipped = IsClipped(samples[i]);
        runs += clipped && !inRun[channel];
        inRun[channel] = clipped;
    }
    return runs;
}

// The largest magnitude in the samples, of full scale (32768).
inline double PeakLevel(std::span<const int16_t> samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    return peak / 32768.0;
}

}  // namespace testsupport
