/*
 * Connects sources and clips to one backend. Clip bytes are first checked by ReadAudioClipInfo and
 * then loaded by the backend; sources start the clips as voices, and the list here records which
 * source owns a voice and holds its clip. The backend decides when a voice has ended, and Advance
 * and StartVoice then drop its entry. Stops and gain changes pick voices by source id and reach
 * the backend as one batch. Sources and system point at each other without ownership, so whichever
 * is destroyed first must undo the link.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/audio/AudioBackendMixer.h"
#include "engine/audio/AudioBackendRecording.h"
#include "engine/audio/AudioClipInfo.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/base/Log.h"
#include "engine/core/CurrentInstance.h"

namespace engine {

namespace {

constexpr std::uintmax_t kMaxClipFileBytes = 64u * 1024 * 1024;

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Checked before reading, so that an oversized file is never pulled into memory.
    if (size > kMaxClipFileBytes) {
        error = "file larger than " + std::to_string(kMaxClipFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened also ends up here, with the stream's fail bit set and no
    // bytes read.
    if (!in.good() && !in.eof()) {
        error = "read error";
        return false;
    }
    return true;
}

float VoiceVolume(const AudioSourceState& source, float scale) {
    // The cap applies to the product: volume 0.8 at scale 2 gives 1, while 0.5 at scale 1.5 gives
    // 0.75.
    return std::min(1.0f, source.Volume() * scale);
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(bool preferHardware) {
    const char* choice = std::getenv("BREAKFAST_AUDIO");
    if (choice && std::string_view(choice) == "none") {
        Log::Info("audio: BREAKFAST_AUDIO=none, running silent on the recording backend");
    } else if (preferHardware) {
        std::string error;
        if (auto mixer = AudioBackendMixer::Open(error))
            return std::make_unique<AudioSystem>(std::move(mixer));
        Log::Warning("audio: no sound device (" + error + "); running silent");
    }
    return std::make_unique<AudioSystem>(std::make_unique<AudioBackendRecording>());
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend_) : backend(std::move(backend_)) {
    CurrentInstance<AudioSystem>::Enter(this);
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; without this their destructors would call StopVoices and
    // Detach on a dead object.
    for (AudioSourceState* source : sources) {
        source->system = nullptr;
        source->mainVoice = 0;
    }
    voices.clear();  // the last holders of some clips: their copies go before the backend
    CurrentInstance<AudioSystem>::Leave(this);
}

AudioSystem* AudioSystem::Current() {
    return CurrentInstance<AudioSystem>::Get();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadFile(path, bytes, error)) {
        Log::Warning("audio: cannot load clip '" + path + "': " + error);
        return nullptr;
    }
    // The clip is named after the file without folder or extension, so sounds/door.wav becomes
    // "door", while warnings show the full path.
    return MakeClip(std::filesystem::path(path).stem().string(), bytes, path);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClipFromMemory(std::string name,
                                                           std::span<const uint8_t> bytes) {
    // Copied before the name is moved from, as MakeClip needs both.
    const std::string label = name;
    return MakeClip(std::move(name), bytes, label);
}

std::shared_ptr<AudioClip> AudioSystem::MakeClip(std::string name, std::span<const uint8_t> bytes,
                                                 const std::string& label) {
    std::string error;
    const auto info = ReadAudioClipInfo(bytes, error);
    AudioClipData data;
    // The backend sees the bytes only when the header was accepted, and whichever step fails
    // supplies the error text.
    if (!info || !backend->LoadClip(bytes, data, error)) {
        Log::Warning("audio: cannot load clip '" + label + "': " + error);
        return nullptr;
    }
    // A negative length from the backend means it has none to offer, and the one read from the
    // file is used.
    const double length = data.length >= 0 ? data.length : info->length;
    return std::make_shared<AudioClip>(std::move(name), length, data.handle, backend);
}

void AudioSystem::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    backend->SetPaused(paused);
}

void AudioSystem::Advance(double seconds, int64_t frame) {
    backend->Advance(seconds, frame);
    // Runs after the backend has moved on, so voices that ended in this step go at once and
    // release their clips.
    std::erase_if(voices, [this](const Voice& v) { return !backend->IsPlaying(v.id); });
}

AudioBackendRecording* AudioSystem::Recording() {
    return dynamic_cast<AudioBackendRecording*>(backend.get());
}

void AudioSystem::Attach(AudioSourceState* source) {
    sources.push_back(source);
}

void AudioSystem::Detach(AudioSourceState* source) {
    std::erase(sources, source);
}

AudioVoiceId AudioSystem::StartVoice(const AudioSourceState& source,
                                     std::shared_ptr<AudioClip> clip, bool oneShot, float scale) {
    // A handle has meaning only in the backend that issued it.
    if (!clip->IsFrom(*backend)) {
        Log::Warning("audio: clip '" + clip->Name() + "' belongs to another audio system");
        return 0;
    }
    // Voices may have ended since the last Advance, so the list is pruned before it grows.
    std::erase_if(voices, [this](const Voice& v) { return !backend->IsPlaying(v.id); });
    const float volume = VoiceVolume(source, scale);
    const AudioVoiceStart start{.clipName = clip->Name(),
                                .clipLength = clip->Length(),
                                .clipHandle = clip->BackendHandle(),
                                .sourceId = source.Id(),
                                .loop = !oneShot && source.Loop(),
                                .oneShot = oneShot,
                                .gain = source.Mute() ? 0.0f : volume,
                                .volume = volume,
                                .muted = source.Mute()};
    const AudioVoiceId id = backend->Start(start);
    // The scale is stored so that GainChanged can work the gain out again later. With id 0 nothing
    // is recorded and the clip is not held.
    if (id != 0) voices.push_back(Voice{id, source.Id(), oneShot, scale, std::move(clip)});
    return id;
}

// A nonzero onlyVoice matches only the source's own clip, so restarting it leaves one-shots
// playing. With 0, voices listed as one-shot 3, clip 5 and one-shot 7 are stopped in the order 5,
// 3, 7.
void AudioSystem::StopVoices(uint32_t source, AudioVoiceId onlyVoice) {
    std::vector<AudioVoiceId> stopped;
    for (const Voice& v : voices)  // the source's own clip first, then its one-shots
        if (v.source == source && !v.oneShot && (onlyVoice == 0 || v.id == onlyVoice))
            stopped.push_back(v.id);
    for (const Voice& v : voices)
        if (v.source == source && v.oneShot && onlyVoice == 0) stopped.push_back(v.id);
    if (stopped.empty()) return;
    // Comes before the entries are erased, because erasing can drop the last reference to a clip
    // that is still sounding.
    backend->Stop(source, stopped);
    std::erase_if(voices, [&](const Voice& v) {
        return std::find(stopped.begin(), stopped.end(), v.id) != stopped.end();
    });
}

// Recomputes each gain from the source's present volume and the voice's own scale. When the volume
// falls from 1 to 0.5, a one-shot at scale 1.5 goes from the capped 1 to 0.75. The backend is told
// even when the source has no voices.
void AudioSystem::GainChanged(const AudioSourceState& source, AudioGainChange change) {
    std::vector<AudioVoiceGain> gains;
    for (const Voice& v : voices) {
        if (v.source != source.Id()) continue;
        gains.push_back({v.id, source.Mute() ? 0.0f : VoiceVolume(source, v.scale)});
    }
    backend->SetGain(source.Id(), change, source.Volume(), gains);
}

bool AudioSystem::IsVoicePlaying(AudioVoiceId voice) const {
    return voice != 0 && backend->IsPlaying(voice);
}

}  // namespace engine
