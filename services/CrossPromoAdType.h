// Where the promotion of another game is placed: one of nine banner positions on the banner
// canvas, or a video instead of a banner. The configuration server names the placement in
// text; a banner value's name is also the name of the banner canvas's child for that position.
//
// Reading a placement name never fails: any text outside the ten names gives BannerBottom.
#pragma once

#include <string>
#include <string_view>

namespace services {

enum class CrossPromoAdType {
    BannerTopLeft = 0,
    BannerTop = 1,
    BannerTopRight = 2,
    BannerLeft = 3,
    BannerCenter = 4,
    BannerRight = 5,
    BannerBottomLeft = 6,
    BannerBottom = 7,
    BannerBottomRight = 8,
    Video = 9,
};

// "BannerTopLeft" ... "BannerBottomRight", "Video".
std::string CrossPromoAdTypeName(CrossPromoAdType type);

// The placement with exactly this name (letter case included); nothing for any other text.
bool TryParseCrossPromoAdType(std::string_view name, CrossPromoAdType& out);

// The placement with this name, BannerBottom for any other text.
CrossPromoAdType CrossPromoAdTypeFromName(std::string_view name);

}  // namespace services
