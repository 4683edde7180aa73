// The keys that the preference crash test writes: every key carries the same generation number,
// so a file that mixes two saves, or lost some of its keys, shows up at once.
#pragma once

#include <string>

#include "engine/system/Preferences.h"

namespace testsupport::prefs_crash {

constexpr int kKeysPerType = 10;

// Text values hold awkward bytes and change length with the generation, so the file's size
// changes from one save to the next.
inline std::string TextValue(int generation, int i) {
    std::string text("line\nbreak=\0tab\t", 16);
    text += std::to_string(generation);
    text.append(static_cast<size_t>((generation * 7 + i * 13) % 300), static_cast<char>('a' + i));
    return text;
}

inline float FloatValue(int generation, int i) {
    return static_cast<float>(generation) + static_cast<float>(i) / 16.0f;
}

inline void Fill(engine::Preferences& prefs, int generation) {
    prefs.SetInt("generation", generation);
    for (int i = 0; i < kKeysPerType; ++i) {
        std::string n = std::to_string(i);
        prefs.SetInt("int/" + n, generation);
        prefs.SetFloat("float/" + n, FloatValue(generation, i));
        prefs.SetString("text/" + n, TextValue(generation, i));
    }
}

// Empty when every key holds the given generation; otherwise what is wrong.
inline std::string Mismatch(const engine::Preferences& prefs, int generation) {
    for (int i = 0; i < kKeysPerType; ++i) {
        std::string n = std::to_string(i);
        if (prefs.GetInt("int/" + n, -1) != generation) return "int/" + n;
        if (prefs.GetFloat("float/" + n, -1) != FloatValue(generation, i)) return "float/" + n;
        if (prefs.GetString("text/" + n) != TextValue(generation, i)) return "text/" + n;
    }
    return "";
}

}  // namespace testsupport::prefs_crash
