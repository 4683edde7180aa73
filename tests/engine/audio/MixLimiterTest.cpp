// The limiter on the final mix, fed what the mixer hands it: sounds summed at the headroom level
// with SDL's saturating adds. A lone sound passes at its own level, any pile of loud sounds comes
// out with no clipped sample, the gain comes back after a loud part, and silence stays silence.
#include "engine/audio/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/ClippedSamples.h"

namespace engine {
namespace {

using testsupport::ClippedSamples;
using testsupport::PeakLevel;

constexpr int kRate = 44100;

// A sound of the mix: a sine or a square at a level of full scale, on the left and right
// channels by `left` and `right`, sounding from `from` to `to` seconds.
struct Sound {
    double frequency = 440;
    double level = 0.5;
    bool square = false;
    double left = 1, right = 1;
    double from = 0, to = 1;
};

int16_t SampleOf(const Sound& sound, int frame, double pan) {
    const double t = static_cast<double>(frame) / kRate;
    if (t < sound.from || t >= sound.to) return 0;
    double wave = std::sin(2 * std::numbers::pi * sound.frequency * t);
    if (sound.square) wave = wave >= 0 ? 1 : -1;
    return static_cast<int16_t>(
        std::lround(std::clamp(wave * sound.level * pan, -1.0, 1.0) * 32767));
}

// What each sound would be on its own, at its made level (interleaved stereo).
std::vector<int16_t> Alone(const Sound& sound, int frames) {
    std::vector<int16_t> out;
    for (int f = 0; f < frames; ++f) {
        out.push_back(SampleOf(sound, f, sound.left));
        out.push_back(SampleOf(sound, f, sound.right));
    }
    return out;
}

// What the mixer hands the limiter: each sound at 1/kMixHeadroom, summed and saturated as SDL
// sums mixer channels.
std::vector<int16_t> MixerOutput(const std::vector<Sound>& sounds, int frames) {
    std::vector<int16_t> mix(static_cast<size_t>(frames) * 2, 0);
    for (const Sound& sound : sounds) {
        const std::vector<int16_t> alone = Alone(sound, frames);
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] =
                static_cast<int16_t>(std::clamp(mix[i] + alone[i] / kMixHeadroom, -32768, 32767));
    }
    return mix;
}

int LargestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

struct MixCase {
    const char* name;
    std::vector<Sound> sounds;
    double minPeak;    // of full scale: the limited mix is at least this loud
    int passesWithin;  // >= 0: a lone sound comes out within this many steps of itself
};

// A tap sound is made to peak near 0.84 of full scale, the music and the sizzle near 0.6-0.7.
const MixCase kMixCases[] = {
    {"LoneTapAtItsMadeLevel", {{.frequency = 900, .level = 0.84}}, 0.83, kMixHeadroom},
    {"LoneQuietNote", {{.frequency = 196, .level = 0.2, .left = 0.6}}, 0.19, kMixHeadroom},
    {"LoneSoundAtFullScaleStaysLoud", {{.frequency = 660, .level = 1.0}}, 0.9, -1},
    {"FourFullScaleSounds",
     {{.frequency = 220, .level = 1.0},
      {.frequency = 330, .level = 1.0, .left = 0.5},
      {.frequency = 440, .level = 1.0, .right = 0.5},
      {.frequency = 550, .level = 1.0}},
     0.9,
     -1},
    {"EightFullScaleSquaresSaturateEvenTheHeadroom",
     {{.frequency = 98, .level = 1.0, .square = true},
      {.frequency = 147, .level = 1.0, .square = true},
      {.frequency = 196, .level = 1.0, .square = true},
      {.frequency = 262, .level = 1.0, .square = true},
      {.frequency = 330, .level = 1.0, .square = true},
      {.frequency = 392, .level = 1.0, .square = true},
      {.frequency = 523, .level = 1.0, .square = true},
      {.frequency = 659, .level = 1.0, .square = true}},
     0.9,
     -1},
    {"MusicSizzleTapAndSaltAtOnce",
     {{.frequency = 98, .level = 0.6},
      {.frequency = 587, .level = 0.6},
      {.frequency = 1500, .level = 0.72, .square = true},
      {.frequency = 900, .level = 0.84, .from = 0.3, .to = 0.4},
      {.frequency = 3100, .level = 0.54, .square = true, .from = 0.5, .to = 0.8}},
     0.9,
     -1},
};

class MixLimiterCases : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixLimiterCases, NothingClipsAndALoneSoundKeepsItsLevel) {
    const MixCase& c = GetParam();
    const int frames = kRate;
    std::vector<int16_t> mix = MixerOutput(c.sounds, frames);
    MixLimiter limiter(kRate, 2);
    limiter.Process(mix);

    EXPECT_EQ(ClippedSamples(mix), 0u);
    EXPECT_LE(PeakLevel(mix), MixLimiterSettings{}.ceiling);
    EXPECT_GE(PeakLevel(mix), c.minPeak);
    if (c.passesWithin >= 0) {
        EXPECT_LE(LargestDifference(mix, Alone(c.sounds.front(), frames)), c.passesWithin);
        EXPECT_EQ(limiter.Gain(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, MixLimiterCases, ::testing::ValuesIn(kMixCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixLimiter, SilenceStaysSilence) {
    std::vector<int16_t> mix(kRate * 2, 0);
    MixLimiter limiter(kRate, 2);
    limiter.Process(mix);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(MixLimiter, TheGainComesBackAfterALoudPart) {
    // Half a second of six full-scale sounds, then a quiet note alone for a second and a half.
    std::vector<Sound> sounds;
    for (int i = 0; i < 6; ++i)
        sounds.push_back({.frequency = 150.0 + 90 * i, .level = 1.0, .from = 0, .to = 0.5});
    const Sound quiet{.frequency = 440, .level = 0.3, .from = 0.5, .to = 2.0};
    sounds.push_back(quiet);
    const int frames = 2 * kRate;
    std::vector<int16_t> mix = MixerOutput(sounds, frames);
    MixLimiter limiter(kRate, 2);

    const size_t loudEnd = kRate / 2 * 2;
    limiter.Process(std::span(mix).first(loudEnd));
    EXPECT_LT(limiter.Gain(), 0.5f);
    limiter.Process(std::span(mix).subspan(loudEnd));
    EXPECT_EQ(limiter.Gain(), 1.0f);
    EXPECT_EQ(ClippedSamples(mix), 0u);

    // A second after the loud part the note plays as it was made.
    const size_t settled = static_cast<size_t>(1.5 * kRate) * 2;
    const std::vector<int16_t> alone = Alone(quiet, frames);
    const std::vector<int16_t> tail(mix.begin() + settled, mix.end());
    const std::vector<int16_t> aloneTail(alone.begin() + settled, alone.end());
    EXPECT_LE(LargestDifference(tail, aloneTail), kMixHeadroom);
}

TEST(MixLimiter, ALoudLowNoteIsHeldAtASteadyGain) {
    // Without a hold the envelope would sag between the peaks of a 98 Hz note and the gain
    // would ripple with its waveform, which is heard as distortion.
    std::vector<int16_t> mix =
        MixerOutput({{.frequency = 98, .level = 1.0}, {.frequency = 98, .level = 1.0}}, kRate);
    MixLimiter limiter(kRate, 2);
    float lowest = 1, highest = 0;
    for (size_t i = 0; i < mix.size(); i += 2) {
        limiter.Process(std::span(mix).subspan(i, 2));
        if (i < mix.size() / 2) continue;  // settled after half a second
        lowest = std::min(lowest, limiter.Gain());
        highest = std::max(highest, limiter.Gain());
    }
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(highest - lowest, 0.01f * highest);
}

TEST(MixLimiter, MonoFramesAndAPartFrame) {
    // One channel: each sample is a frame. Three samples at two channels: the third is left.
    std::vector<int16_t> mono(kRate, 0);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(i % 2 ? 32767 : -32768);
    MixLimiter monoLimiter(kRate, 1);
    monoLimiter.Process(mono);
    EXPECT_EQ(ClippedSamples(mono), 0u);

    std::vector<int16_t> odd = {1000, -1000, 1000};
    MixLimiter stereo(kRate, 2);
    stereo.Process(odd);
    EXPECT_EQ(odd, (std::vector<int16_t>{1000 * kMixHeadroom, -1000 * kMixHeadroom, 1000}));
}

}  // namespace
}  // namespace engine
