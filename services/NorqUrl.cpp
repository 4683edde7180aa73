/*
 * Percent-encodes text byte by byte for use in an address, without interpreting it.
 */
#include "services/NorqUrl.h"

namespace services {

std::string NorqUrl::EncodePathSegment(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // Unsigned, so the shift below gives an index from 0 to 15 for bytes above 0x7f too.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            // A blank, 0x20, becomes "%20"; a "%" becomes "%25", so text already encoded is
            // encoded again.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace services
