/*
 * Ties the backend's decoded copy to the clip's lifetime, freeing it on destruction.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioClip::AudioClip(std::string name_, double length_, uint32_t backendHandle_,
                     std::weak_ptr<AudioBackend> backend_)
    : name(std::move(name_)),
      length(length_),
      backendHandle(backendHandle_),
      backend(std::move(backend_)) {}

AudioClip::~AudioClip() {
    if (backendHandle == 0) return;
    // The weak pointer keeps no backend alive; if it is gone, nothing is freed here.
    if (auto owner = backend.lock()) owner->FreeClip(backendHandle);
}

}  // namespace engine
