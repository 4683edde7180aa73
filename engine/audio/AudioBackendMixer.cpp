/*
 * Plays clips through SDL_mixer by tying voice ids to mixer channels. Open brings up the device
 * and the limiter, LoadClip turns file bytes into chunks, and Start puts a chunk on a free channel
 * and hands out a new voice id. The tie is kept both ways, in channelVoice and voiceChannel, and
 * later calls go through Channel, which accepts an entry only when both agree. A voice that ends
 * by itself keeps its entries until FreeChannel reuses the channel or Stop names the voice.
 */
#include "engine/audio/AudioBackendMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
bool mixerInUse = false;  // SDL_mixer's channels are process-wide: one backend at a time
// After a failed open SDL's audio subsystem stays up (once) for the rest of the process:
// quitting it joins SDL's device-watch thread, which with ALSA sleeps 100 ms between looks, and
// that wait would hold up the start of a game that has no sound device.
bool subsystemKeptAfterFailure = false;

// The master volume comes from an integer division, so the headroom has to divide 128 evenly: a
// headroom of 3 would give 42, and 42 * 3 is 126, short of full scale.
static_assert(AudioBackendMixer::kMasterVolume * kMixHeadroom == MIX_MAX_VOLUME);

// The post-mix effect, on SDL's audio thread: it touches the limiter and the buffer only.
void SDLCALL LimitMix(int, void* stream, int bytes, void* limiter) {
    // SDL_mixer passes the length in bytes but the span counts 16-bit samples, so 4096 bytes
    // become 2048 samples.
    static_cast<MixLimiter*>(limiter)->Process(
        {static_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)});
}
}  // namespace

int AudioBackendMixer::MixerVolume(float gain) {
    // Clamps first, then rounds to the nearest step: 0.3 * 128 = 38.4 gives 38, and a gain of 1.7
    // gives 128.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::unique_ptr<AudioBackendMixer> AudioBackendMixer::Open(std::string& error) {
    if (mixerInUse) {
        error = "the mixer is already open for another audio system";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Info(std::string("audio: Ogg decoding unavailable: ") + Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        // SDL counts the inits of a subsystem. The first failure keeps its count of 1; a second
        // one raises it to 2 and this call takes it back to 1, so repeated attempts do not pile
        // up.
        if (subsystemKeptAfterFailure) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // one hold is enough
        subsystemKeptAfterFailure = true;
        return nullptr;
    }
    std::unique_ptr<AudioBackendMixer> backend(new AudioBackendMixer());
    backend->channelVoice.assign(Mix_AllocateChannels(kInitialChannels), 0);
    backend->StartLimiter();
    mixerInUse = true;
    return backend;
}

void AudioBackendMixer::StartLimiter() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // LimitMix reads the buffer as int16_t, so it may be registered only when the device really
    // mixes in that format.
    if (format != AUDIO_S16SYS) {
        Log::Warning("audio: the device mixes in format " + std::to_string(format) +
                     ", not 16-bit; sounds play without the limiter and may clip");
        return;
    }
    limiter = std::make_unique<MixLimiter>(frequency, channels);
    if (Mix_RegisterEffect(MIX_CHANNEL_POST, LimitMix, nullptr, limiter.get()) == 0) {
        Log::Warning(std::string("audio: no limiter on the mix: ") + Mix_GetError());
        limiter.reset();
        return;
    }
    // Lowered only once the effect is registered: without the limiter nothing would raise the
    // reduced sum again.
    Mix_MasterVolume(kMasterVolume);
}

// Order matters here: channels halt before their chunks are freed, and the chunks go before the
// device closes.
AudioBackendMixer::~AudioBackendMixer() {
    Mix_HaltChannel(-1);
    // Unregistering waits for a running mix to end, so the audio thread lets go of the limiter.
    if (limiter) Mix_UnregisterEffect(MIX_CHANNEL_POST, LimitMix);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    for (auto& [handle, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerInUse = false;
}

bool AudioBackendMixer::LoadClip(std::span<const uint8_t> bytes, AudioClipData& out,
                                 std::string& error) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw over to SDL_mixer, which closes it whether or not the decoding works.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = std::string("the mixer cannot decode it: ") + Mix_GetError();
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The chunk is already converted to the device's format, so its length follows from that
    // format: 16-bit stereo has 16 / 8 * 2 = 4 bytes a frame, and 176400 bytes at 44100 Hz are
    // 44100 frames, or 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    out.handle = nextClip++;
    out.length = frequency > 0 && frameBytes > 0
                     ? static_cast<double>(chunk->alen / frameBytes) / frequency
                     : -1;
    chunks[out.handle] = chunk;
    return true;
}

void AudioBackendMixer::FreeClip(uint32_t handle) {
    auto it = chunks.find(handle);
    if (it == chunks.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels still playing it
    chunks.erase(it);
}

int AudioBackendMixer::Channel(AudioVoiceId voice) const {
    auto it = voiceChannel.find(voice);
    if (it == voiceChannel.end()) return -1;
    return channelVoice[it->second] == voice ? it->second : -1;
}

// Returns the lowest channel without a playing voice, dropping a finished voice's entry so that
// its id cannot reach the next sound. With 16 busy channels the count grows to 32 and channel 16
// is returned; at the maximum the result is -1.
int AudioBackendMixer::FreeChannel() {
    for (int ch = 0; ch < ChannelCount(); ++ch) {
        if (channelVoice[ch] != 0 && Mix_Playing(ch)) continue;
        if (channelVoice[ch] != 0) voiceChannel.erase(channelVoice[ch]);
        channelVoice[ch] = 0;
        return ch;
    }
    const int count = ChannelCount();
    if (count >= kMaxChannels) return -1;
    channelVoice.resize(Mix_AllocateChannels(std::min(count * 2, kMaxChannels)), 0);
    return ChannelCount() > count ? count : -1;
}

AudioVoiceId AudioBackendMixer::Start(const AudioVoiceStart& start) {
    auto chunk = chunks.find(start.clipHandle);
    if (chunk == chunks.end()) return 0;
    const int ch = FreeChannel();
    if (ch < 0) {
        if (!warnedFull) Log::Warning("audio: every mixer channel is busy; sounds are dropped");
        warnedFull = true;
        return 0;
    }
    // During a pause the channel starts silent and is paused before it is heard.
    Mix_Volume(ch, paused ? 0 : MixerVolume(start.gain));
    if (Mix_PlayChannel(ch, chunk->second, start.loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play '" + start.clipName + "': " + Mix_GetError());
        return 0;
    }
    // The real gain is set once the channel is paused, so SetPaused(false) only has to resume it.
    if (paused) {
        Mix_Pause(ch);
        Mix_Volume(ch, MixerVolume(start.gain));
    }
    // The voice is entered only after the play succeeded; on failure the slot is still 0 from
    // FreeChannel and can be taken again.
    const AudioVoiceId voice = nextVoice++;
    channelVoice[ch] = voice;
    voiceChannel[voice] = ch;
    return voice;
}

void AudioBackendMixer::Stop(uint32_t, std::span<const AudioVoiceId> voices) {
    for (AudioVoiceId voice : voices) {
        const int ch = Channel(voice);
        // Erased even when the channel is already lost, so a finished voice leaves no entry
        // behind.
        voiceChannel.erase(voice);
        if (ch < 0) continue;
        Mix_HaltChannel(ch);
        channelVoice[ch] = 0;
    }
}

void AudioBackendMixer::SetGain(uint32_t, AudioGainChange, float,
                                std::span<const AudioVoiceGain> voices) {
    for (const AudioVoiceGain& v : voices) {
        const int ch = Channel(v.voice);
        if (ch >= 0) Mix_Volume(ch, MixerVolume(v.gain));
    }
}

bool AudioBackendMixer::IsPlaying(AudioVoiceId voice) const {
    const int ch = Channel(voice);
    // Mix_Playing counts paused channels as playing, which is what the interface asks for.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void AudioBackendMixer::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

int AudioBackendMixer::ChannelVolume(AudioVoiceId voice) const {
    const int ch = Channel(voice);
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

}  // namespace engine
