// The mix the recording backend renders on request: what the sources do (play, loop, volume,
// pause, stop, one-shots that end) is what the render sounds like, at each sound's own level.
#include "engine/audio/AudioMixRender.h"

#include <gtest/gtest.h>

#include <memory>

#include "AudioTestFiles.h"
#include "engine/audio/AudioBackendRecording.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "support/ClippedSamples.h"

namespace engine {
namespace {

using testing::MakeSineWav;

class AudioMixRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<AudioBackendRecording>();
        recording = backend.get();
        recording->RenderMix();
        audio = std::make_unique<AudioSystem>(std::move(backend));
    }

    // Advances the render by `seconds` and returns the peak of the last tenth of a second.
    double PeakAfter(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) audio->Advance(0.05);
        const AudioMixRender& mix = *recording->Mix();
        const size_t tenth = static_cast<size_t>(mix.SampleRate() / 10 * mix.Channels());
        const auto& samples = mix.Samples();
        return testsupport::PeakLevel(std::span(samples).last(tenth));
    }

    AudioBackendRecording* recording = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioMixRenderTest, TheRenderFollowsWhatTheSourcesDo) {
    const auto tone = audio->LoadClipFromMemory("tone", MakeSineWav(0.5, 440, 0.5));
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->Length(), 0.5, 1e-3);  // the decoded length, as on the mixer
    AudioSourceState music;
    music.SetClip(tone);
    music.SetLoop(true);
    music.Play();
    EXPECT_NEAR(PeakAfter(0.8), 0.5, 0.005) << "a looping voice plays on past its clip's end";
    music.SetVolume(0.5f);
    EXPECT_NEAR(PeakAfter(0.2), 0.25, 0.005);
    audio->SetPaused(true);
    EXPECT_EQ(PeakAfter(0.2), 0.0) << "a pause is silence";
    audio->SetPaused(false);
    EXPECT_NEAR(PeakAfter(0.2), 0.25, 0.005);
    music.Stop();
    EXPECT_EQ(PeakAfter(0.2), 0.0);

    AudioSourceState effects;
    effects.PlayOneShot(tone);
    EXPECT_NEAR(PeakAfter(0.3), 0.5, 0.005);
    EXPECT_EQ(PeakAfter(0.4), 0.0) << "a one-shot ends with its clip";
    EXPECT_EQ(testsupport::ClippedSamples(recording->Mix()->Samples()), 0u);
}

TEST_F(AudioMixRenderTest, AClipItCannotDecodeStaysSilentWithAWarning) {
    LogCapture log;
    const auto ogg = audio->LoadClipFromMemory(
        "ogg", testing::MakeOgg(testing::VorbisIdentification(2, 44100), {44100}));
    ASSERT_TRUE(ogg) << "the recording backend still takes the clip";
    EXPECT_EQ(log.Count("stays silent in the rendered mix"), 1u);
    AudioSourceState source;
    source.PlayOneShot(ogg);
    EXPECT_EQ(PeakAfter(0.5), 0.0);
}

}  // namespace
}  // namespace engine
