/*
 * Turns colour text into an opaque engine colour: both public calls end in ParseColor, which
 * strips the prefixes and reads three pairs of digits.
 */
#include "services/ColorUtils.h"

#include <string>

#include "engine/base/Log.h"

namespace services {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<engine::Color> ColorUtils::GetColorFromHex(std::string_view hexColor) {
    return ParseColor(hexColor);
}

std::optional<engine::Color> ColorUtils::ParseColor(std::string_view hexstring) {
    std::string_view rest = hexstring;
    if (rest.starts_with("#")) rest.remove_prefix(1);
    // Tried after the "#", so "#0xff8800" loses both; a capital "0X" stays and fails at the X.
    if (rest.starts_with("0x")) rest.remove_prefix(2);
    float channels[3] = {0, 0, 0};
    bool good = rest.size() >= 6;
    for (int i = 0; good && i < 3; ++i) {
        const int high = HexDigit(rest[i * 2]);
        const int low = HexDigit(rest[i * 2 + 1]);
        if (high < 0 || low < 0) {
            good = false;
            break;
        }
        // Dividing by 255 maps a pair to 0..1: "80" is 8 * 16 + 0 = 128, about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!good) {
        engine::Log::Warning("services: \"" + std::string(hexstring) +
                             "\" is not a hexadecimal colour");
        return std::nullopt;
    }
    return engine::Color(channels[0], channels[1], channels[2], 1.0f);
}

}  // namespace services
