// A sound recipe: a small text file that describes a sound as a sum of timed tones and noise
// bursts, rendered into 16-bit mono samples. Used by soundgen at build time; the game only ever
// sees the WAV files.
//
// One statement per line; a word starting with '#' starts a comment.
//   rate <hz>                                   sample rate (default 22050)
//   length <seconds>                            total length (default: the end of the last part)
//   gain <factor>                               overall volume (default 1)
//   tone <start> <dur> <f0> <f1> <wave> <amp> [attack release]
//        a tone sliding from f0 to f1 Hz; wave is sine, square, triangle or saw
//   note <start> <dur> <name> <wave> <amp> [attack release]
//        a tone at a named pitch: C4, F#5, Bb3 ...
//   noise <start> <dur> <amp> <smooth> [attack release]
//        white noise through a one-pole low-pass; smooth 0 (bright) .. 0.99 (dull)
//   crackle <start> <dur> <rate> <amp>
//        random short clicks, about <rate> per second (fire, frying)
// attack and release are linear fades in seconds (defaults 0.005 and 0.03). Times in seconds.
// A malformed line is reported with its number and the recipe is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SoundPart {
    enum class Kind { Tone, Noise, Crackle } kind = Kind::Tone;
    enum class Wave { Sine, Square, Triangle, Saw } wave = Wave::Sine;
    double start = 0, duration = 0;
    double f0 = 0, f1 = 0;
    double amplitude = 0;
    double smooth = 0;
    double rate = 0;
    double attack = 0.005, release = 0.03;
};

struct SoundRecipe {
    int sampleRate = 22050;
    std::optional<double> length;
    double gain = 1;
    std::vector<SoundPart> parts;

    // Parses a recipe; on failure `error` says which line and why.
    static std::optional<SoundRecipe> Parse(const std::string& text, std::string& error);
    std::vector<int16_t> Render() const;
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; none when malformed.
std::optional<double> NoteFrequency(const std::string& name);

// A WAV file of 16-bit mono PCM samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
