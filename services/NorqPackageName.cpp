/*
 * Checks a package name in one pass, tracking only whether a segment must start next and how many
 * have started.
 */
#include "services/NorqPackageName.h"

namespace services {

namespace {
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool NorqPackageName::IsValid(std::string_view name) {
    int segments = 0;
    bool atSegmentStart = true;
    for (char c : name) {
        if (atSegmentStart) {
            // Also refuses a leading or doubled dot, as in "a..b".
            if (!IsLetter(c)) return false;
            atSegmentStart = false;
            ++segments;
        } else if (c == '.') {
            atSegmentStart = true;
        } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    // "a.b" passes; "a.b." ends awaiting a segment and "a" has only one.
    return !atSegmentStart && segments >= 2;
}

}  // namespace services
