/*
 * Copies a source by building a fresh state in the same audio system and passing the settings
 * through its setters.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other) : Component(other), state(other.state.System()) {
    state.SetClip(other.state.Clip());
    state.SetLoop(other.state.Loop());
    state.SetMute(other.state.Mute());
    state.SetVolume(other.state.Volume());
}

}  // namespace engine
