/*
 * Converts placements to and from their names through one table, scanned in order for a name and
 * indexed directly for a value.
 */
#include "services/CrossPromoAdType.h"

#include <array>

namespace services {

namespace {
// Entry i must name enum value i, since both directions cast between index and enum.
constexpr std::array<std::string_view, 10> kNames = {
    "BannerTopLeft", "BannerTop",        "BannerTopRight", "BannerLeft",        "BannerCenter",
    "BannerRight",   "BannerBottomLeft", "BannerBottom",   "BannerBottomRight", "Video",
};
}  // namespace

std::string CrossPromoAdTypeName(CrossPromoAdType type) {
    const auto index = static_cast<size_t>(type);
    return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

bool TryParseCrossPromoAdType(std::string_view name, CrossPromoAdType& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<CrossPromoAdType>(i);
            return true;
        }
    }
    return false;
}

CrossPromoAdType CrossPromoAdTypeFromName(std::string_view name) {
    CrossPromoAdType type = CrossPromoAdType::BannerBottom;
    // A failed lookup leaves type untouched, so the preset BannerBottom is returned.
    TryParseCrossPromoAdType(name, type);
    return type;
}

}  // namespace services
