// The SDL_mixer backend through the audio system, on SDL's dummy audio driver (plays into
// nothing in real time, so no sound device is needed). Clips are long and looping where it
// matters so that no check depends on how fast the test runs.
#include "engine/audio/AudioBackendMixer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestFiles.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using testing::MakeWavSeconds;
using testing::ScopedEnv;

class AudioBackendMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio = AudioSystem::Create(true);
        if (!audio->IsHardware()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
        song = audio->LoadClipFromMemory("song", MakeWavSeconds(30.0));
        ASSERT_TRUE(song);
    }

    // Volumes of the mixer channels that are playing, in ascending order.
    static std::vector<int> PlayingVolumes() {
        std::vector<int> volumes;
        const int channels = Mix_AllocateChannels(-1);
        for (int ch = 0; ch < channels; ++ch)
            if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    }

    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv anyBackend{"BREAKFAST_AUDIO", nullptr};
    std::unique_ptr<AudioSystem> audio;
    std::shared_ptr<AudioClip> song;
};

TEST_F(AudioBackendMixerTest, ClipLengthIsTheDecodedLength) {
    const auto shortClip = audio->LoadClipFromMemory("short", MakeWavSeconds(0.5));
    ASSERT_TRUE(shortClip);
    EXPECT_NEAR(shortClip->Length(), 0.5, 0.01);  // resampled to the device rate
}

TEST_F(AudioBackendMixerTest, MuteVolumeAndPauseReachTheChannels) {
    AudioSourceState music, effects;
    music.SetClip(song);
    music.SetLoop(true);
    music.Play();
    effects.PlayOneShot(song);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{MIX_MAX_VOLUME, MIX_MAX_VOLUME}));

    effects.SetMute(true);
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0, MIX_MAX_VOLUME}));
    effects.SetMute(false);
    effects.SetVolume(0.5f);
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{64, MIX_MAX_VOLUME}));

    audio->SetPaused(true);
    effects.PlayOneShot(song, 0.5f);  // starts paused, at its own volume
    EXPECT_EQ(Mix_Paused(-1), 3);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{32, 64, MIX_MAX_VOLUME}));
    audio->SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{32, 64}));
}

TEST_F(AudioBackendMixerTest, ChannelsGrowWhenEveryOneIsBusy) {
    AudioSourceState crowd;
    for (int i = 0; i < 40; ++i) crowd.PlayOneShot(song);
    EXPECT_EQ(Mix_Playing(-1), 40);
    EXPECT_EQ(audio->VoiceCount(), 40u);
    crowd.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(audio->VoiceCount(), 0u);
}

TEST_F(AudioBackendMixerTest, ASecondSystemFallsBackToRecording) {
    LogCapture log;
    auto second = AudioSystem::Create(true);
    EXPECT_STREQ(second->BackendName(), "recording");
    EXPECT_EQ(log.Count("running silent"), 1u);
}

}  // namespace
}  // namespace engine
