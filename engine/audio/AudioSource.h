// The scene component that plays sound: a sound source (AudioSourceState) on a scene object.
// Its clip, loop, mute and volume are set in the scene; Play, Stop, IsPlaying and PlayOneShot
// behave as the source's (a one-shot overlaps the clip and other one-shots). Disabling the
// component or deactivating its object stops what it plays; so does destroying it.
// A copy (scene clone) takes the clip and settings but not the playback.
// Without an audio system every call is a quiet no-op, as for AudioSourceState.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void SetClip(std::shared_ptr<AudioClip> clip) { state.SetClip(std::move(clip)); }
    const std::shared_ptr<AudioClip>& Clip() const { return state.Clip(); }
    void SetLoop(bool value) { state.SetLoop(value); }
    bool Loop() const { return state.Loop(); }
    void SetMute(bool value) { state.SetMute(value); }
    bool Mute() const { return state.Mute(); }
    void SetVolume(float value) { state.SetVolume(value); }
    float Volume() const { return state.Volume(); }

    void Play() { state.Play(); }
    void Stop() { state.Stop(); }
    bool IsPlaying() const { return state.IsPlaying(); }
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f) {
        state.PlayOneShot(std::move(clip), volumeScale);
    }

    // The source's id in the audio system (what the recording backend names in its events).
    uint32_t SourceId() const { return state.Id(); }
    AudioSourceState& State() { return state; }

  protected:
    void OnDisable() override { state.Stop(); }

  private:
    AudioSourceState state;
};

}  // namespace engine
