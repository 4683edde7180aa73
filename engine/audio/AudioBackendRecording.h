// The headless audio backend: plays nothing and records everything. Every play, one-shot, stop,
// mute, unmute, volume change, pause and resume becomes an event with the clip's name, the
// source's id, the loop and mute flags and the clock (seconds advanced and the frame number the
// frame loop passed, -1 before any). Playback is simulated from the clip's length: each Advance
// outside a pause moves every voice on, and a non-looping voice that reaches its end stops
// playing and records an Ended event. It cannot fail; it is what runs on machines without a
// sound device, and what tests inspect.
// On request (RenderMix) it also renders what the mixer backend would play, headroom and limiter
// included (AudioMixRender), so a test can measure a run's sound: clips loaded from then on are
// decoded for it and take their decoded length, as on the mixer; clips loaded before stay silent
// in the render, and one that cannot be decoded stays silent with a warning line.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixRender.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Mute, Unmute, Volume, Pause, Resume, Ended };
    Kind kind = Kind::Play;
    std::string clip;     // empty for pause, resume and source changes with nothing playing
    uint32_t source = 0;  // 0 for pause and resume
    bool loop = false;
    bool muted = false;
    float volume = 1;
    double time = 0;
    int64_t frame = -1;
};

const char* ToString(AudioEvent::Kind kind);
// "frame 12 play source 3 'music' loop", for logs and test failure messages.
std::string ToString(const AudioEvent& event);

class AudioBackendRecording final : public AudioBackend {
  public:
    const char* Name() const override { return "recording"; }
    bool IsHardware() const override { return false; }

    bool LoadClip(std::span<const uint8_t> bytes, AudioClipData& out, std::string& error) override;
    void FreeClip(uint32_t handle) override;
    AudioVoiceId Start(const AudioVoiceStart& start) override;
    void Stop(uint32_t sourceId, std::span<const AudioVoiceId> voices) override;
    void SetGain(uint32_t sourceId, AudioGainChange change, float volume,
                 std::span<const AudioVoiceGain> voices) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Advance(double seconds, int64_t frame) override;

    const std::vector<AudioEvent>& Events() const { return events; }
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind) const;
    void ClearEvents() { events.clear(); }
    double Clock() const { return clock; }

    // Renders the mix from now on (Plain: as SDL_mixer sums it without headroom or limiter).
    void RenderMix(AudioMixRender::Mode mode = AudioMixRender::Mode::Limited);
    // The render so far, or null when none was asked for.
    const AudioMixRender* Mix() const { return mix.get(); }

  private:
    struct Voice {
        std::string clip;
        uint32_t source = 0;
        bool loop = false;
        double remaining = 0;
    };
    AudioEvent& Record(AudioEvent::Kind kind, uint32_t source, std::string clip);

    std::unordered_map<AudioVoiceId, Voice> voices;
    std::vector<AudioEvent> events;
    std::unique_ptr<AudioMixRender> mix;
    AudioVoiceId nextVoice = 1;
    uint32_t nextClip = 1;
    bool paused = false;
    double clock = 0;
    int64_t frame = -1;
};

}  // namespace engine
