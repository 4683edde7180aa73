/*
 * Simulates playback with a clock and keeps a list of events in place of sound. Start stores a
 * voice with its remaining seconds, Advance counts them down and ends the voices that run out, and
 * Stop removes them early. Changes pass through Record, which stamps them with the clock and frame
 * of the latest Advance, so the frame loop has to call Advance for the stamps to move. When a mix
 * render exists, the same calls are forwarded to it under the same voice ids and clip handles.
 */
#include "engine/audio/AudioBackendRecording.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Sums of 1/60 s steps land a hair beside whole seconds; a voice this close to its end is done.
constexpr double kEndSlack = 1e-9;
}  // namespace

const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "play";
        case AudioEvent::Kind::OneShot:
            return "one-shot";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::Mute:
            return "mute";
        case AudioEvent::Kind::Unmute:
            return "unmute";
        case AudioEvent::Kind::Volume:
            return "volume";
        case AudioEvent::Kind::Pause:
            return "pause";
        case AudioEvent::Kind::Resume:
            return "resume";
        case AudioEvent::Kind::Ended:
            return "ended";
    }
    return "?";
}

// Fields at their defaults are left out, so a pause in frame 7 reads "frame 7 pause". The volume
// is printed only for plays, one-shots and volume changes.
std::string ToString(const AudioEvent& e) {
    std::string text = "frame " + std::to_string(e.frame) + " " + ToString(e.kind);
    if (e.source != 0) text += " source " + std::to_string(e.source);
    if (!e.clip.empty()) text += " '" + e.clip + "'";
    if (e.loop) text += " loop";
    if (e.muted) text += " muted";
    if (e.kind == AudioEvent::Kind::Volume || e.kind == AudioEvent::Kind::Play ||
        e.kind == AudioEvent::Kind::OneShot) {
        char volume[32];
        std::snprintf(volume, sizeof volume, " volume %.2f", e.volume);
        text += volume;
    }
    return text;
}

bool AudioBackendRecording::LoadClip(std::span<const uint8_t> bytes, AudioClipData& out,
                                     std::string&) {
    out = AudioClipData{};  // nothing to keep: the length read from the file is enough
    if (!mix) return true;
    std::string error;
    double length = -1;
    // nextClip moves on only after a successful decode. A failed one still reports success, with
    // handle 0 and length -1, so the clip keeps the length read from the file and its plays are
    // still recorded.
    if (!mix->LoadClip(nextClip, bytes, length, error)) {
        Log::Warning("audio: a clip stays silent in the rendered mix: " + error);
        return true;
    }
    out.handle = nextClip++;
    out.length = length;
    return true;
}

void AudioBackendRecording::FreeClip(uint32_t handle) {
    if (mix) mix->FreeClip(handle);
}

void AudioBackendRecording::RenderMix(AudioMixRender::Mode mode) {
    // A second call replaces the render and the clips decoded for it, while nextClip keeps
    // counting, so old handles are not given out again.
    mix = std::make_unique<AudioMixRender>(mode);
}

// The returned reference points into the events vector and holds only until the next Record or
// ClearEvents, so callers fill in the remaining fields at once.
AudioEvent& AudioBackendRecording::Record(AudioEvent::Kind kind, uint32_t source,
                                          std::string clip) {
    AudioEvent& e = events.emplace_back();
    e.kind = kind;
    e.source = source;
    e.clip = std::move(clip);
    e.time = clock;
    e.frame = frame;
    return e;
}

AudioVoiceId AudioBackendRecording::Start(const AudioVoiceStart& start) {
    AudioEvent& e = Record(start.oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play,
                           start.sourceId, start.clipName);
    e.loop = start.loop;
    e.muted = start.muted;
    e.volume = start.volume;
    const AudioVoiceId id = nextVoice++;
    // The clip's length is the voice's whole playing time. At length 0 a voice that does not loop
    // counts as not playing right away, and its Ended event follows at the next Advance outside a
    // pause.
    voices[id] = Voice{start.clipName, start.sourceId, start.loop, start.clipLength};
    if (mix) mix->Start(id, start.clipHandle, start.loop, start.gain);
    return id;
}

// Records a single Stop however many voices are listed, named after the first one still known.
// Voices that have already ended are skipped, and if none is left the event has an empty clip
// name.
void AudioBackendRecording::Stop(uint32_t sourceId, std::span<const AudioVoiceId> stopped) {
    std::string clip;
    for (AudioVoiceId id : stopped) {
        auto it = voices.find(id);
        if (it == voices.end()) continue;
        if (clip.empty()) clip = it->second.clip;
        voices.erase(it);
        if (mix) mix->Stop(id);
    }
    Record(AudioEvent::Kind::Stop, sourceId, std::move(clip));
}

void AudioBackendRecording::SetGain(uint32_t sourceId, AudioGainChange change, float volume,
                                    std::span<const AudioVoiceGain> changed) {
    std::string clip;
    if (!changed.empty()) {
        // The event names one clip only, that of the first listed voice, though the new gains
        // reach the render for each voice in the list.
        auto it = voices.find(changed.front().voice);
        if (it != voices.end()) clip = it->second.clip;
    }
    const AudioEvent::Kind kind = change == AudioGainChange::Mute     ? AudioEvent::Kind::Mute
                                  : change == AudioGainChange::Unmute ? AudioEvent::Kind::Unmute
                                                                      : AudioEvent::Kind::Volume;
    if (mix)
        for (const AudioVoiceGain& v : changed) mix->SetGain(v.voice, v.gain);
    AudioEvent& e = Record(kind, sourceId, std::move(clip));
    e.volume = volume;
    e.muted = change == AudioGainChange::Mute;
}

bool AudioBackendRecording::IsPlaying(AudioVoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && (it->second.loop || it->second.remaining > kEndSlack);
}

void AudioBackendRecording::SetPaused(bool value) {
    // Repeating the current state records nothing, so Pause and Resume events alternate.
    if (paused == value) return;
    paused = value;
    if (mix) mix->SetPaused(paused);
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, 0, {});
}

void AudioBackendRecording::Advance(double seconds, int64_t frameNumber) {
    // The clock and frame move on during a pause too, so events recorded then carry current
    // stamps; only the voices stand still.
    clock += std::max(0.0, seconds);
    frame = frameNumber;
    if (mix) mix->Advance(seconds);
    if (paused) return;
    // Ended events go out in voice order so that a record is the same from run to run.
    std::vector<AudioVoiceId> ended;
    // Finished ids are gathered first because erasing inside this loop would invalidate its
    // iterator. A 0.05 s clip stepped by 1/60 s is down to about 0 after three steps, and the
    // slack ends it there even if rounding leaves a tiny rest.
    for (auto& [id, voice] : voices) {
        if (voice.loop) continue;
        voice.remaining -= seconds;
        if (voice.remaining <= kEndSlack) ended.push_back(id);
    }
    std::sort(ended.begin(), ended.end());
    for (AudioVoiceId id : ended) {
        // Record takes the clip name by value, so the event keeps its own copy when the voice is
        // erased next.
        Record(AudioEvent::Kind::Ended, voices[id].source, voices[id].clip);
        voices.erase(id);
    }
}

std::vector<AudioEvent> AudioBackendRecording::EventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> result;
    for (const auto& e : events)
        if (e.kind == kind) result.push_back(e);
    return result;
}

}  // namespace engine
