// The audio backend that plays through SDL2_mixer. Clips are decoded whole into mixer chunks
// (music included); each voice takes a free mixer channel, and the channel count doubles when all
// are busy (up to 256; past that a play is dropped with a warning). Looping voices play with
// loops -1; mute and volume set the channel volume; the global pause pauses every channel, and
// a voice started during a pause starts paused. Whether a voice still plays is polled with
// Mix_Playing on the main thread; no mixer callback touches engine state.
// The mix has a limiter: the channels are summed at SDL_mixer's master volume of
// 1/kMixHeadroom, so overlapping sounds do not saturate the sum, and a post-mix effect on the
// audio thread (MixLimiter, which touches only its own state) gives the sum its level back and
// keeps it under full scale. A lone sound plays at its own level; no mix ever clips. Should the
// device not mix in signed 16-bit samples, the mix plays at full level without the limiter (one
// log line). The effect leaves Mix_SetPostMix free, so a test can listen to the final mix.
// Open fails (nullptr and the reason) when there is no sound device or another mixer backend
// is already open; the audio system then runs on the recording backend. After such a failure
// SDL's audio subsystem stays up for the rest of the process (quitting it waits on SDL's
// device-watch thread).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"

struct Mix_Chunk;

namespace engine {

class AudioBackendMixer final : public AudioBackend {
  public:
    static std::unique_ptr<AudioBackendMixer> Open(std::string& error);
    ~AudioBackendMixer() override;
    AudioBackendMixer(const AudioBackendMixer&) = delete;
    AudioBackendMixer& operator=(const AudioBackendMixer&) = delete;

    const char* Name() const override { return "sdl-mixer"; }
    bool IsHardware() const override { return true; }

    bool LoadClip(std::span<const uint8_t> bytes, AudioClipData& out, std::string& error) override;
    void FreeClip(uint32_t handle) override;
    AudioVoiceId Start(const AudioVoiceStart& start) override;
    void Stop(uint32_t sourceId, std::span<const AudioVoiceId> voices) override;
    void SetGain(uint32_t sourceId, AudioGainChange change, float volume,
                 std::span<const AudioVoiceGain> voices) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Advance(double, int64_t) override {}

    // The mixer volume (0..128) of a voice's channel, or -1 when the voice has none (tests).
    int ChannelVolume(AudioVoiceId voice) const;
    // The channel volume (0..128) a voice's gain sets.
    static int MixerVolume(float gain);
    // SDL_mixer's master volume the channels are summed at: 1/kMixHeadroom of full.
    static constexpr int kMasterVolume = 128 / kMixHeadroom;
    // Whether the limiter runs on the mix (false only on a device that is not 16-bit).
    bool IsLimited() const { return limiter != nullptr; }
    int ChannelCount() const { return static_cast<int>(channelVoice.size()); }

  private:
    AudioBackendMixer() = default;
    int Channel(AudioVoiceId voice) const;  // -1 when the voice no longer holds a channel
    int FreeChannel();
    void StartLimiter();  // on a 16-bit device: the headroom and the post-mix limiter

    std::unique_ptr<MixLimiter> limiter;  // used by the audio thread between open and close
    std::unordered_map<uint32_t, Mix_Chunk*> chunks;
    uint32_t nextClip = 1;
    std::vector<AudioVoiceId> channelVoice;  // per mixer channel: the voice it plays, or 0
    std::unordered_map<AudioVoiceId, int> voiceChannel;
    AudioVoiceId nextVoice = 1;
    bool paused = false;
    bool warnedFull = false;
};

}  // namespace engine
