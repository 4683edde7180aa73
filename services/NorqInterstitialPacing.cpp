/*
 * Formats pacing figures for log lines; 32 bytes are ample for "%.7g" output.
 */
#include "services/NorqInterstitialPacing.h"

#include <cstdio>

namespace services {

std::string NorqInterstitialPacing::Figure(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
    return text;
}

}  // namespace services
