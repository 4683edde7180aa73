// The SDL_mixer backend through the audio system, on SDL's dummy audio driver (plays into
// nothing in real time, so no sound device is needed). Clips are long and looping where it
// matters so that no check depends on how fast the test runs. The final mix is read through
// SDL_mixer's post-mix hook, after the backend's limiter.
#include "engine/audio/AudioBackendMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "AudioTestFiles.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "support/ClippedSamples.h"

namespace engine {
namespace {

using testing::MakeSineWav;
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

// The final mix as the device gets it, copied on SDL's audio thread through the post-mix hook
// (which runs after the mixer backend's limiter) into room set aside beforehand.
class DeviceTap {
  public:
    explicit DeviceTap(size_t samples) : buffer(samples) { Mix_SetPostMix(Copy, this); }
    ~DeviceTap() { Mix_SetPostMix(nullptr, nullptr); }  // waits for a running mix to end
    // Waits until the room is full (the dummy driver mixes in real time); false after 10 s.
    bool Fill() {
        for (int waited = 0; filled.load() < buffer.size(); waited += 10) {
            if (waited > 10000) return false;
            SDL_Delay(10);
        }
        Mix_SetPostMix(nullptr, nullptr);
        return true;
    }
    const std::vector<int16_t>& Samples() const { return buffer; }

  private:
    static void SDLCALL Copy(void* self, Uint8* stream, int bytes) {
        auto* tap = static_cast<DeviceTap*>(self);
        const size_t at = tap->filled.load();
        const size_t count =
            std::min(static_cast<size_t>(bytes) / sizeof(int16_t), tap->buffer.size() - at);
        std::memcpy(tap->buffer.data() + at, stream, count * sizeof(int16_t));
        tap->filled.store(at + count);
    }
    std::vector<int16_t> buffer;
    std::atomic<size_t> filled{0};
};

TEST_F(AudioBackendMixerTest, TheDeviceGetsALoneSoundAtItsLevelAndNoClippedSample) {
    struct Row {
        const char* name;
        int voices;
        double level;  // of each voice's clip, of full scale
        double minPeak, maxPeak;
    };
    const Row rows[] = {
        {"a lone sound keeps its level", 1, 0.6, 0.59, 0.61},
        {"eight full-scale sounds at once", 8, 1.0, 0.9, MixLimiterSettings{}.ceiling},
    };
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::shared_ptr<AudioClip>> clips;
        std::vector<std::unique_ptr<AudioSourceState>> sources;
        for (int i = 0; i < row.voices; ++i) {
            clips.push_back(audio->LoadClipFromMemory(
                "tone", MakeSineWav(2.0, 110.0 * (i + 2), row.level, frequency)));
            ASSERT_TRUE(clips.back());
            sources.push_back(std::make_unique<AudioSourceState>());
            sources.back()->SetClip(clips.back());
            sources.back()->SetLoop(true);
            sources.back()->Play();
        }
        DeviceTap tap(static_cast<size_t>(frequency * channels) / 2);
        ASSERT_TRUE(tap.Fill()) << "the dummy driver mixed nothing for 10 s";
        EXPECT_EQ(testsupport::ClippedSamples(tap.Samples()), 0u);
        EXPECT_GE(testsupport::PeakLevel(tap.Samples()), row.minPeak);
        EXPECT_LE(testsupport::PeakLevel(tap.Samples()), row.maxPeak);
    }
}

TEST_F(AudioBackendMixerTest, ASecondSystemFallsBackToRecording) {
    LogCapture log;
    auto second = AudioSystem::Create(true);
    EXPECT_STREQ(second->BackendName(), "recording");
    EXPECT_EQ(log.Count("running silent"), 1u);
}

}  // namespace
}  // namespace engine
