/*
 * Rewrites text so that whatever could steer a terminal shows as a visible escape. OneLine and
 * Document share AppendMasked and differ in whether line breaks and tabs survive, and in
 * Document's size limit. ASCII is settled from the single byte; other bytes go through
 * DecodeSequence and are then copied, escaped as a code point or escaped as a raw byte.
 */
#include "engine/base/LogText.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0f];
}

void AppendCodePointEscape(std::string& out, uint32_t code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0x0f];
}

// Code points that reorder or break lines on a terminal or in a viewer.
bool IsInvisibleControl(uint32_t code) {
    // In order: the C1 controls, the left-to-right and right-to-left marks, the line and paragraph
    // separators with the bidirectional embeddings and overrides, and the bidirectional isolates.
    return (code >= 0x80 && code <= 0x9f) || code == 0x200e || code == 0x200f ||
           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// Length of the valid UTF-8 sequence starting at `text[at]` (a byte of 0x80 or more), with its
// code point; 0 when the bytes there are not valid UTF-8.
size_t DecodeSequence(std::string_view text, size_t at, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms, and 0x80 to 0xBF
    // because they only continue a sequence.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and the check keeps the loop below
    // inside the text.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3f);
    }
    // The minimum refuses overlong forms: E0 80 AF decodes to 0x2F, which is below 0x800.
    // Surrogates are no characters of their own in UTF-8.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// Appends `text` masked; with `keepLayout`, line breaks start a marked continuation line and
// tabs stay.
void AppendMasked(std::string& out, std::string_view text, bool keepLayout) {
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        // A carriage return without a line feed is no line break here; it falls through to the
        // byte escape, since it would move the cursor back over the line.
        if (keepLayout &&
            (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))) {
            at += c == '\r' ? 2 : 1;
            out += '\n';
            out += LogText::kContinuationMark;
            continue;
        }
        if (keepLayout && c == '\t') {
            out += c;
            ++at;
            continue;
        }
        // Doubled so that a literal "\x1B" in the text cannot pass for an escape written here.
        if (c == '\\') {
            out += "\\\\";
            ++at;
            continue;
        }
        if (byte < 0x20 || byte == 0x7f) {
            AppendByteEscape(out, byte);
            ++at;
            continue;
        }
        if (byte < 0x80) {
            out += c;
            ++at;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeSequence(text, at, code);
        if (length == 0) {
            // Only one byte is consumed, so decoding starts afresh at the next one and valid text
            // after a bad byte is kept.
            AppendByteEscape(out, byte);
            ++at;
        } else if (IsInvisibleControl(code)) {
            AppendCodePointEscape(out, code);
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
}
}  // namespace

std::string LogText::OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendMasked(out, text, false);
    return out;
}

std::string LogText::Document(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kDocumentBytes) + 64);
    // The limit counts input bytes, so a UTF-8 sequence split by it comes out as byte escapes.
    AppendMasked(out, text.substr(0, kDocumentBytes), true);
    if (text.size() > kDocumentBytes)
        out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

}  // namespace engine
