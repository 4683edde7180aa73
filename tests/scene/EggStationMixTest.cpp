// The egg station's sound as it plays: the game's own sounds (build/data/sounds), started by the
// real station as a quick child taps through it (oil, fire, the two eggs with the sizzle under
// them, salt, pepper) over the menu music, rendered as the mixer backend mixes them. Summed
// plainly, as SDL_mixer adds its channels, that mix saturates; with the headroom and the limiter
// no sample reaches full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/AudioBackendRecording.h"
#include "game/CookingEgg_Breakfast.h"
#include "game/SoundManager.h"
#include "scene/SceneRig.h"
#include "scene/SoundClips.h"
#include "support/ClippedSamples.h"

namespace scene {
namespace {

using engine::AudioMixRender;
using game::GameState;

// The station's steps in the order it arms them.
const char* const kSteps[] = {"oilBtn", "onBtn", "eggBtn", "eggBtn2", "saltBtn", "pepperBtn"};
constexpr double kBetweenTaps = 0.25;  // seconds from one tap to the next: a quick child
constexpr double kAfterLastTap = 2.0;  // the salt dies away; the sizzle and the music go on

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768;
}

struct StationMix {
    std::vector<int16_t> samples;
    int channels = 2;
};

StationMix PlayTheEggStation(AudioMixRender::Mode mode) {
    SceneRig rig;
    // The render decodes the clips it is given from now on: load the game's sounds again and
    // restart the music as the sound manager's start does.
    rig.world.recording().RenderMix(mode);
    game::SoundManager* sound = game::SoundManager::Instance();
    LoadSoundClips(*sound);
    if (sound->isMultipleSounds)
        sound->PlayMenuBackgroundSound();
    else
        sound->PlayBackgroundSound();
    sound->MainSource()->Play();

    rig.Show<game::CookingEgg_Breakfast>(GameState::CookingEgg);
    for (const char* step : kSteps) {
        rig.Tap(GameState::CookingEgg, step);
        rig.Seconds(kBetweenTaps - 4 * testsupport::kFrame);  // Tap steps four frames
    }
    rig.Seconds(kAfterLastTap);
    const engine::AudioMixRender* mix = rig.world.recording().Mix();
    return {mix->Samples(), mix->Channels()};
}

TEST(EggStationMix, TheLimitedMixHasNoClippedSampleWhereThePlainSumSaturates) {
    const StationMix plain = PlayTheEggStation(AudioMixRender::Mode::Plain);
    const StationMix limited = PlayTheEggStation(AudioMixRender::Mode::Limited);
    const size_t plainClipped = testsupport::ClippedSamples(plain.samples);
    const size_t plainRuns = testsupport::ClippedRuns(plain.samples, plain.channels);
    std::cout << "egg station mix, " << plain.samples.size() / plain.channels
              << " frames: plain sum " << plainClipped << " clipped samples in " << plainRuns
              << " runs; limited " << testsupport::ClippedSamples(limited.samples)
              << " clipped samples, peak " << testsupport::PeakLevel(limited.samples)
              << " of full scale; loudness (rms) plain " << Rms(plain.samples) << ", limited "
              << Rms(limited.samples) << "\n";

    // The fixture must reproduce the fault, or it proves nothing about the limiter.
    ASSERT_GT(plainRuns, 0u) << "the plain sum of the station's sounds no longer saturates";
    ASSERT_EQ(limited.samples.size(), plain.samples.size());
    EXPECT_EQ(testsupport::ClippedSamples(limited.samples), 0u);
    EXPECT_EQ(testsupport::ClippedRuns(limited.samples, limited.channels), 0u);
    // Limiting takes the peaks off, not the loudness: the mix stays about as loud.
    EXPECT_GT(testsupport::PeakLevel(limited.samples), 0.9);
    EXPECT_GT(Rms(limited.samples), 0.9 * Rms(plain.samples));
}

}  // namespace
}  // namespace scene
