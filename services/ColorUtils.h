// Colours from hexadecimal text such as "#FF8800", "0xff8800" or "ff8800cc" (a leading "#",
// then a leading "0x", are dropped; the next six characters are red, green and blue; anything
// after them is ignored; alpha is always 1).
//
// Text that is too short or not hexadecimal there logs one warning and gives no colour.
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Math.h"

namespace services {

class ColorUtils {
  public:
    static std::optional<engine::Color> GetColorFromHex(std::string_view hexColor);
    static std::optional<engine::Color> ParseColor(std::string_view hexstring);
};

}  // namespace services
