// Whole-text number parsing: the text must be one number and nothing else (no blanks, no '+',
// no "0x", the C locale; a sign only for signed types), in decimal. None when the text is empty,
// is no number, has anything after the number or is out of the type's range; `low` and `high`
// narrow the accepted range further. Every caller that reads a number from outside text (the
// command lines, settings, preferences, the configuration document, input scripts) goes through
// here.
#pragma once

#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/FromChars.h"

namespace engine {

template <class T>
std::optional<T> ParseNumber(std::string_view text, T low = std::numeric_limits<T>::lowest(),
                             T high = std::numeric_limits<T>::max()) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* last = text.data() + text.size();
    auto [end, ec] = FromChars(text.data(), last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    if (!(value >= low && value <= high)) return std::nullopt;
    return value;
}

}  // namespace engine
