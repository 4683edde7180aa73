// A sound loaded from a WAV or Ogg file: its name (the file name without folder and extension),
// its length in seconds, and the backend's decoded copy for playback. Clips are made by
// AudioSystem::LoadClip and shared by the sources that play them; a clip that could not be
// loaded is a null pointer, and playing null is a no-op. A clip may outlive its audio system:
// its playback copy is then already gone and it only keeps its name and length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioBackend;

class AudioClip {
  public:
    AudioClip(std::string name, double length, uint32_t backendHandle_,
              std::weak_ptr<AudioBackend> backend);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    double Length() const { return length; }
    // The backend's id for its decoded copy (0 when the backend keeps none).
    uint32_t BackendHandle() const { return backendHandle; }
    // Whether the clip was prepared by this backend (handles mean nothing to any other).
    bool IsFrom(const AudioBackend& owner) const { return backend.lock().get() == &owner; }

  private:
    std::string name;
    double length;
    uint32_t backendHandle;
    std::weak_ptr<AudioBackend> backend;
};

}  // namespace engine
