/*
 * Turns calls on a source into voice requests to its audio system, keeping only the id of the
 * voice that plays its own clip, with 0 for none. One-shot ids are not kept, so those voices are
 * reached through the source id, and StopVoices with 0 ends them all. The system's destructor
 * clears the pointer held here, which is why it is tested before use.
 */
#include "engine/audio/AudioSourceState.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
uint32_t NextSourceId() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

AudioSourceState::AudioSourceState(AudioSystem* system_) : system(system_), id(NextSourceId()) {
    if (system) system->Attach(this);
}

AudioSourceState::~AudioSourceState() {
    if (!system) return;
    system->StopVoices(id, 0);
    system->Detach(this);
}

void AudioSourceState::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    if (system && mainVoice != 0) system->StopVoices(id, mainVoice);
    mainVoice = 0;
    clip = std::move(value);
}

void AudioSourceState::SetMute(bool value) {
    if (value == mute) return;
    mute = value;
    if (system) system->GainChanged(*this, mute ? AudioGainChange::Mute : AudioGainChange::Unmute);
}

void AudioSourceState::SetVolume(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == volume) return;
    volume = value;
    if (system) system->GainChanged(*this, AudioGainChange::Volume);
}

void AudioSourceState::Play() {
    if (!system || !clip) return;
    if (mainVoice != 0) system->StopVoices(id, mainVoice);
    // A refused start returns 0, so IsPlaying then reports false.
    mainVoice = system->StartVoice(*this, clip, false, 1.0f);
}

void AudioSourceState::Stop() {
    if (system) system->StopVoices(id, 0);
    mainVoice = 0;
}

bool AudioSourceState::IsPlaying() const {
    return system && system->IsVoicePlaying(mainVoice);
}

void AudioSourceState::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!system || !oneShotClip) return;
    system->StartVoice(*this, std::move(oneShotClip), true, std::max(0.0f, volumeScale));
}

}  // namespace engine
