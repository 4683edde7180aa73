// The audio system: owns one backend (SDL2_mixer, or the recording backend that plays nothing),
// loads clips, keeps the voices that sources start, and holds the global pause. Whoever sets up
// the engine creates one and advances it once per frame with unscaled time; the most recently
// created live system is reachable through Current(), which sources use by default.
// Create never fails: with no sound device it logs one warning and runs on the recording
// backend; BREAKFAST_AUDIO=none in the environment forces the recording backend. A clip file
// that is missing or damaged logs one warning and loads as null.
// The global pause pauses every voice; paused voices still count as playing, and the recording
// backend's simulated playback stands still.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackendRecording;
class AudioSourceState;

class AudioSystem {
  public:
    static std::unique_ptr<AudioSystem> Create(bool preferHardware);
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // Null (after one warning line) when the file is missing, unreadable or not WAV/Ogg.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    std::shared_ptr<AudioClip> LoadClipFromMemory(std::string name, std::span<const uint8_t> bytes);

    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }

    // Once per frame with the frame's unscaled delta and the frame number.
    void Advance(double seconds, int64_t frame = -1);

    const char* BackendName() const { return backend->Name(); }
    bool IsHardware() const { return backend->IsHardware(); }
    AudioBackend& Backend() { return *backend; }
    // The record of what was played, or null when playing through the mixer.
    AudioBackendRecording* Recording();
    // Voices playing or paused right now, one-shots included.
    size_t VoiceCount() const { return voices.size(); }

  private:
    friend class AudioSourceState;
    struct Voice {
        AudioVoiceId id = 0;
        uint32_t source = 0;
        bool oneShot = false;
        float scale = 1;
        std::shared_ptr<AudioClip> clip;  // kept alive while it plays
    };

    std::shared_ptr<AudioClip> MakeClip(std::string name, std::span<const uint8_t> bytes,
                                        const std::string& label);
    void Attach(AudioSourceState* source);
    void Detach(AudioSourceState* source);
    AudioVoiceId StartVoice(const AudioSourceState& source, std::shared_ptr<AudioClip> clip,
                            bool oneShot, float scale);
    void StopVoices(uint32_t source, AudioVoiceId onlyVoice);  // onlyVoice 0: all of the source
    void GainChanged(const AudioSourceState& source, AudioGainChange change);
    bool IsVoicePlaying(AudioVoiceId voice) const;

    std::shared_ptr<AudioBackend> backend;  // clips hold it weakly
    std::vector<Voice> voices;
    std::vector<AudioSourceState*> sources;
    bool paused = false;
};

}  // namespace engine
