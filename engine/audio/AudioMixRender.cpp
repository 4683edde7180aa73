/*
 * Renders voices in software into one growing buffer of interleaved samples. LoadClip converts a
 * clip to the output format once, so mixing only has to scale and add. Start, Stop, SetGain and
 * SetPaused change state that the next MixBlock reads, so they take effect from the next frame
 * rendered. Advance turns elapsed time into a frame target and calls MixBlock until the output
 * reaches it. Voices name their clip by handle, and Start and FreeClip together keep every voice's
 * handle present in the clip map.
 */
#include "engine/audio/AudioMixRender.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/audio/AudioBackendMixer.h"

namespace engine {

namespace {
constexpr size_t kBlockFrames = 1024;  // the mixer backend's device buffer
}  // namespace

// The limiter is built from the clamped members, not the arguments, so sampleRate and channels
// must stay declared before it.
AudioMixRender::AudioMixRender(Mode mode_, int sampleRate_, int channels_)
    : mode(mode_),
      sampleRate(std::max(1, sampleRate_)),
      channels(std::clamp(channels_, 1, 8)),
      limiter(sampleRate, channels) {}

bool AudioMixRender::LoadClip(uint32_t handle, std::span<const uint8_t> bytes, double& length,
                              std::string& error) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    // As SDL_mixer loads a WAV chunk: SDL reads it, then converts it to the device's format.
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 dataBytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &dataBytes)) {
        error = std::string("not a WAV file SDL can read: ") + SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), sampleRate) < 0) {
        error = std::string("cannot convert it: ") + SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the data at its largest: with a len_mult
    // of 2, 1000 bytes reserve 2000.
    std::vector<uint8_t> buffer(static_cast<size_t>(dataBytes) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, dataBytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(dataBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("cannot convert it: ") + SDL_GetError();
        return false;
    }
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : dataBytes;
    // Reached only once conversion has succeeded, so a failed load leaves an earlier clip under
    // this handle as it was.
    std::vector<int16_t>& samples = clips[handle];
    const size_t frameSamples = static_cast<size_t>(channels);
    // Keeps whole frames only, so that a looping voice wraps with its channels still aligned. In
    // stereo, 4099 bytes hold 2049 samples, which are cut to 2048.
    samples.resize(converted / sizeof(int16_t) / frameSamples * frameSamples);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    length = static_cast<double>(samples.size() / frameSamples) / sampleRate;
    return true;
}

void AudioMixRender::FreeClip(uint32_t handle) {
    std::erase_if(voices, [handle](const auto& entry) { return entry.second.clip == handle; });
    clips.erase(handle);
}

int AudioMixRender::EffectiveVolume(float gain) const {
    // SDL_mixer's mix: channel volume times chunk volume (full) times master volume.
    const int master = mode == Mode::Limited ? AudioBackendMixer::kMasterVolume : SDL_MIX_MAXVOLUME;
    // Multiplies before dividing, since the integer division would otherwise round a master below
    // 128 down to 0.
    return master * AudioBackendMixer::MixerVolume(gain) / SDL_MIX_MAXVOLUME;
}

void AudioMixRender::Start(AudioVoiceId voice, uint32_t clip, bool loop, float gain) {
    if (voice == 0 || !clips.contains(clip)) return;
    voices[voice] = Voice{clip, 0, loop, EffectiveVolume(gain)};
}

void AudioMixRender::Stop(AudioVoiceId voice) {
    voices.erase(voice);
}

void AudioMixRender::SetGain(AudioVoiceId voice, float gain) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.volume = EffectiveVolume(gain);
}

void AudioMixRender::SetPaused(bool value) {
    paused = value;
}

void AudioMixRender::MixBlock(size_t frames) {
    const size_t start = output.size();
    // The new samples must be zero because voices are added onto them. Returning early when paused
    // leaves that silence in place and moves neither the voices nor the limiter.
    output.resize(start + frames * static_cast<size_t>(channels), 0);
    if (paused) return;
    std::span<int16_t> block(output.data() + start, frames * static_cast<size_t>(channels));
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& voice = it->second;
        const std::vector<int16_t>& clip = clips[voice.clip];
        size_t done = 0;
        // One pass can wrap a short loop several times: a 2048-sample block takes all 1500 samples
        // of a looping clip, then 548 from its start.
        while (done < block.size() && !clip.empty()) {
            if (voice.position >= clip.size()) {
                if (!voice.loop) break;
                voice.position = 0;
            }
            const size_t count = std::min(block.size() - done, clip.size() - voice.position);
            // SDL clips the sum to 16 bits at each call, so with loud voices the order of mixing
            // can change the result.
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(block.data() + done),
                               reinterpret_cast<const Uint8*>(clip.data() + voice.position),
                               AUDIO_S16SYS, static_cast<Uint32>(count * sizeof(int16_t)),
                               voice.volume);
            voice.position += count;
            done += count;
        }
        // A one-shot pass that ends exactly with the block is removed now, while a looping voice
        // stays at the end position and wraps in the next block.
        const bool ended = clip.empty() || (!voice.loop && voice.position >= clip.size());
        it = ended ? voices.erase(it) : std::next(it);
    }
    if (mode == Mode::Limited) limiter.Process(block);
}

void AudioMixRender::Advance(double seconds) {
    clock += std::max(0.0, seconds);
    // The target comes from the total time, so rounding does not build up: at 44100 Hz, four steps
    // of 1/144 s are 306.25 frames each and reach 1225 frames, not 4 * 306 = 1224.
    const size_t target = static_cast<size_t>(std::llround(clock * sampleRate));
    size_t rendered = output.size() / static_cast<size_t>(channels);
    while (rendered < target) {
        const size_t frames = std::min(kBlockFrames, target - rendered);
        MixBlock(frames);
        rendered += frames;
    }
}

}  // namespace engine
