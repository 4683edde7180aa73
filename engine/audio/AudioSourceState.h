// One sound source, free of scene types: a clip, loop, mute and volume, with Play, Stop,
// IsPlaying and PlayOneShot. Play (re)starts the source's own clip, which is what IsPlaying
// reports; one-shots overlap it and whatever else plays, and end by themselves. Mute and volume
// apply to the clip and to the source's one-shots at once, while they play (mute silences
// without stopping: time still runs). Loop is read when Play starts the clip. Stop ends the clip
// and the source's one-shots; destroying the source does the same.
// A source belongs to the audio system current when it was made (or the one given). Without a
// system, or once that system is gone, every call is a quiet no-op; so is playing a null clip.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

class AudioSourceState {
  public:
    explicit AudioSourceState(AudioSystem* system = AudioSystem::Current());
    ~AudioSourceState();
    AudioSourceState(const AudioSourceState&) = delete;
    AudioSourceState& operator=(const AudioSourceState&) = delete;

    uint32_t Id() const { return id; }
    AudioSystem* System() const { return system; }

    // A different clip stops the one playing; the next Play starts the new one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }
    void SetMute(bool value);
    bool Mute() const { return mute; }
    // Clamped to 0..1.
    void SetVolume(float value);
    float Volume() const { return volume; }

    void Play();
    void Stop();
    bool IsPlaying() const;
    // volumeScale multiplies the source's volume for this one sound (the result is capped at 1).
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);

  private:
    friend class AudioSystem;

    AudioSystem* system;
    uint32_t id;
    std::shared_ptr<AudioClip> clip;
    AudioVoiceId mainVoice = 0;
    bool loop = false;
    bool mute = false;
    float volume = 1;
};

}  // namespace engine
