#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioClip::AudioClip(std::string name_, double length_, uint32_t backendHandle,
                     std::weak_ptr<AudioBackend> backend_)
    : name(std::move(name_)),
      length(length_),
      handle(backendHandle),
      backend(std::move(backend_)) {}

AudioClip::~AudioClip() {
    if (handle == 0) return;
    if (auto owner = backend.lock()) owner->FreeClip(handle);
}

}  // namespace engine
