/*
 * Turns recipe text into a list of sound parts, mixes those parts into 16-bit samples and packs
 * samples into WAV bytes. Parse stops at the first bad line, and its limits on rate, length and
 * times keep the buffer that Render allocates bounded. Render adds the parts into one buffer of
 * doubles and goes to integers only at the end, so parts may overlap freely. EncodeWav needs the
 * sample rate the samples were rendered with, or the pitch and speed change.
 */
#include "SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::optional<SoundPart::Wave> WaveFromName(const std::string& name) {
    if (name == "sine") return SoundPart::Wave::Sine;
    if (name == "square") return SoundPart::Wave::Square;
    if (name == "triangle") return SoundPart::Wave::Triangle;
    if (name == "saw") return SoundPart::Wave::Saw;
    return std::nullopt;
}

// Phase counts whole cycles, and only its fraction matters, so the caller can let it grow without
// wrapping it. Square and saw peak at 0.8, sine and triangle at 1. The triangle starts at its
// lowest point: -1 at p = 0, 0 at 0.25, 1 at 0.5.
double WaveValue(SoundPart::Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case SoundPart::Wave::Sine:
            return std::sin(2 * kPi * p);
        case SoundPart::Wave::Square:
            return p < 0.5 ? 0.8 : -0.8;
        case SoundPart::Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case SoundPart::Wave::Saw:
            return 0.8 * (2 * p - 1);
    }
    return 0;
}

// Where the two fades overlap the lower one wins, so a short part may never reach full volume.
// With duration 0.02, attack 0.005 and release 0.03, the level at t = 0.005 is 0.015 / 0.03 = 0.5.
double Envelope(const SoundPart& part, double t) {
    double e = 1;
    if (part.attack > 0 && t < part.attack) e = t / part.attack;
    double left = part.duration - t;
    if (part.release > 0 && left < part.release)
        e = std::min(e, std::max(0.0, left / part.release));
    return e;
}

// A small fixed-seed generator, so every build makes the same bytes.
struct Noise {
    // The seed must not be zero: shifts and xors would then yield zero forever.
    uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2 - 1;
    }
};

}  // namespace

// Counts semitones from A4, each a factor of 2^(1/12). F#5 gives n = 6, then 6 - 9 + 12 = 9
// semitones up, about 740 Hz. Octaves change at C, so Cb4 has n = -1 and comes out equal to B3.
std::optional<double> NoteFrequency(const std::string& name) {
    if (name.size() < 2) return std::nullopt;
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int n = semitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    // An octave is required, so "C#" alone is refused.
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    int fromA4 = n - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::optional<SoundRecipe> SoundRecipe::Parse(const std::string& text, std::string& error) {
    SoundRecipe recipe;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment starts with a '#' that begins a word (F#5 is a pitch, not a comment).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        std::istringstream in(line);
        std::string word;
        // Blank and comment-only lines are skipped but still counted, so error messages match the
        // text's line numbers.
        if (!(in >> word)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // A fresh part for every line, so fades left out fall back to the defaults and not to the
        // previous line's values.
        SoundPart part;
        if (word == "rate") {
            if (!(in >> recipe.sampleRate) || recipe.sampleRate < 8000 || recipe.sampleRate > 96000)
                return fail("rate wants a sample rate from 8000 to 96000");
            continue;
        }
        if (word == "length") {
            double l;
            if (!(in >> l) || l <= 0 || l > 120) return fail("length wants 0 to 120 seconds");
            recipe.length = l;
            continue;
        }
        if (word == "gain") {
            if (!(in >> recipe.gain) || recipe.gain < 0) return fail("gain wants a factor");
            continue;
        }
        if (word == "tone" || word == "note") {
            std::string waveName;
            if (word == "tone") {
                if (!(in >> part.start >> part.duration >> part.f0 >> part.f1 >> waveName >>
                      part.amplitude))
                    return fail("tone wants start, duration, f0, f1, wave, amplitude");
            } else {
                std::string pitch;
                if (!(in >> part.start >> part.duration >> pitch >> waveName >> part.amplitude))
                    return fail("note wants start, duration, pitch, wave, amplitude");
                std::optional<double> f = NoteFrequency(pitch);
                if (!f) return fail("unknown pitch '" + pitch + "'");
                // Equal ends make the slide in Render a constant pitch.
                part.f0 = part.f1 = *f;
            }
            std::optional<SoundPart::Wave> wave = WaveFromName(waveName);
            if (!wave) return fail("unknown wave '" + waveName + "'");
            part.wave = *wave;
            part.kind = SoundPart::Kind::Tone;
        } else if (word == "noise") {
            if (!(in >> part.start >> part.duration >> part.amplitude >> part.smooth))
                return fail("noise wants start, duration, amplitude, smooth");
            // At 1 the filter in Render would take in no new noise and stay silent.
            if (part.smooth < 0 || part.smooth >= 1) return fail("smooth lies in 0 .. 0.99");
            part.kind = SoundPart::Kind::Noise;
        } else if (word == "crackle") {
            if (!(in >> part.start >> part.duration >> part.rate >> part.amplitude))
                return fail("crackle wants start, duration, rate, amplitude");
            part.kind = SoundPart::Kind::Crackle;
            // Clicks fade by themselves in Render; zero fades keep Envelope at 1.
            part.attack = part.release = 0;
        } else {
            return fail("unknown statement '" + word + "'");
        }
        if (part.kind != SoundPart::Kind::Crackle) {
            double a, r;
            if (in >> a) {
                if (!(in >> r)) return fail("attack wants a release after it");
                part.attack = a;
                part.release = r;
            }
        }
        // Render casts these times to unsigned sample indexes, so a negative start must not get
        // through.
        if (part.start < 0 || part.duration <= 0 || part.start + part.duration > 120)
            return fail("times lie within 0 .. 120 seconds");
        recipe.parts.push_back(part);
    }
    if (recipe.parts.empty()) {
        error = "no tone, note, noise or crackle";
        return std::nullopt;
    }
    return recipe;
}

std::vector<int16_t> SoundRecipe::Render() const {
    double end = 0;
    for (const SoundPart& part : parts) end = std::max(end, part.start + part.duration);
    // An explicit length wins over the parts: a longer one pads with silence, a shorter one cuts
    // them off.
    double total = length.value_or(end);
    size_t count = static_cast<size_t>(std::ceil(total * sampleRate));
    std::vector<double> mix(count, 0.0);
    // One generator serves all parts in order, so adding or moving a noise or crackle part changes
    // the random values of those after it.
    Noise noise;
    for (const SoundPart& part : parts) {
        size_t first = static_cast<size_t>(part.start * sampleRate);
        size_t n = static_cast<size_t>(part.duration * sampleRate);
        double phase = 0, low = 0;
        int clickLeft = 0;
        double clickAmp = 0;
        for (size_t i = 0; i < n && first + i < count; ++i) {
            double t = static_cast<double>(i) / sampleRate;
            double value = 0;
            switch (part.kind) {
                case SoundPart::Kind::Tone: {
                    double f = part.f0 + (part.f1 - part.f0) * (t / part.duration);
                    // Adding up the phase keeps the wave continuous while f slides; multiplying
                    // the current f by t would bend the pitch too far.
                    phase += f / sampleRate;
                    value = WaveValue(part.wave, phase);
                    break;
                }
                case SoundPart::Kind::Noise:
                    low = low * part.smooth + noise.Next() * (1 - part.smooth);
                    // Smoothing weakens the noise, so this lifts it again: smooth 0.5 divides by
                    // 0.6. The floor of 0.25 limits the boost to four times.
                    value = low / std::max(0.25, 1 - part.smooth * 0.8);
                    break;
                case SoundPart::Kind::Crackle:
                    // The chance is per sample: rate 20 at 22050 Hz gives about 0.0009. No draw is
                    // made while a click still sounds, so clicks never overlap within a part.
                    if (clickLeft <= 0 && (noise.Next() + 1) / 2 < part.rate / sampleRate) {
                        // A click lasts 20 to 100 samples, and the countdown also serves as its
                        // linear fade.
                        clickLeft = 20 + static_cast<int>((noise.Next() + 1) * 40);
                        clickAmp = 0.4 + 0.6 * (noise.Next() + 1) / 2;
                    }
                    if (clickLeft > 0) {
                        value = noise.Next() * clickAmp * (clickLeft / 80.0);
                        --clickLeft;
                    }
                    break;
            }
            mix[first + i] += value * part.amplitude * Envelope(part, t);
        }
    }
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // Clamping after the sum and the gain flattens loud peaks; unclamped, they would not fit
        // 16 bits. The lowest sample is -32767.
        double v = std::clamp(mix[i] * gain, -1.0, 1.0);
        samples[i] = static_cast<int16_t>(std::lround(v * 32767));
    }
    return samples;
}

// Shifts write the low byte first whatever the host's byte order, as WAV requires.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i]));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size leaves out the first 8 bytes of the 44-byte header: 22050 samples make 44100 data
    // bytes and 44136 here.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}
