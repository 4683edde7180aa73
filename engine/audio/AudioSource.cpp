#include "engine/audio/AudioSource.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), source(other.source.System()) {
    source.SetClip(other.source.Clip());
    source.SetLoop(other.source.Loop());
    source.SetMute(other.source.Mute());
    source.SetVolume(other.source.Volume());
}

}  // namespace engine
