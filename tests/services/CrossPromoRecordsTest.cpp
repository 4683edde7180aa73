/*
 * Checks three small pieces that turn configuration text into values: the names of the promotion
 * types, hex colours and the record of one promoted game. The tests are independent and need no
 * engine or fixture. Each piece has its own answer to text it can't use: a fallback type, an empty
 * optional or false.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "services/ColorUtils.h"
#include "services/CrossPromoAdType.h"
#include "services/GameItem.h"

namespace services {
namespace {

TEST(CrossPromoAdType, NamesRoundTripAndUnknownNamesGiveBannerBottom) {
    // An unknown name reads as BannerBottom, so any other value without a proper name would come
    // back changed and fail here.
    for (int i = 0; i <= 9; ++i) {
        const auto type = static_cast<CrossPromoAdType>(i);
        EXPECT_EQ(CrossPromoAdTypeFromName(CrossPromoAdTypeName(type)), type);
    }
    EXPECT_EQ(CrossPromoAdTypeName(CrossPromoAdType::BannerCenter), "BannerCenter");
    EXPECT_EQ(CrossPromoAdTypeName(CrossPromoAdType::Video), "Video");
    for (const char* other : {"", "video", "BannerCentre", " Video", "Banner"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(CrossPromoAdTypeFromName(other), CrossPromoAdType::BannerBottom);
    }
}

TEST(ColorUtils, ParsesSixHexDigitsAfterTheOptionalPrefixes) {
    struct Case {
        const char* text;
        std::optional<engine::Color> colour;
    };
    // A leading # may be followed by 0x, but not the other way round. Digits past the sixth are
    // ignored: 33669900 gives 0x33, 0x66 and 0x99, and alpha stays 1 although 00 follows.
    const Case cases[] = {
        {"#FF0000", engine::Color(1, 0, 0, 1)},
        {"0x00ff00", engine::Color(0, 1, 0, 1)},
        {"#0x0000Ff", engine::Color(0, 0, 1, 1)},
        {"33669900", engine::Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1)},
        {"#FFF", std::nullopt},
        {"", std::nullopt},
        {"0x#FF0000", std::nullopt},
        {"GG0000", std::nullopt},
        {"#12 456", std::nullopt},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorUtils::ParseColor(c.text), c.colour);
        EXPECT_EQ(ColorUtils::GetColorFromHex(c.text), c.colour);
    }
}

TEST(GameItem, ConstructorStoresItsArgumentsInOrder) {
    // Neighbouring strings have the same type, so swapped arguments would still compile; distinct
    // values expose a swap. The flag arrives as text: "1" is true, while "true" in the last check
    // is false.
    GameItem item(3, "Breakfast", "com.example.breakfast", "Android", "unused", "1", 44, "Pancakes",
                  "com.example.pancakes", "ios-9", "pancakes.png", "own", "Amazon", "landscape",
                  "BannerTop", 1, 5, 0);
    EXPECT_EQ(item.id, 3);
    EXPECT_EQ(item.gameName, "Breakfast");
    EXPECT_EQ(item.gameBundle, "com.example.breakfast");
    EXPECT_EQ(item.platform, "Android");
    EXPECT_TRUE(item.showCrossPromo);
    EXPECT_EQ(item.crossPromoGameID, 44);
    EXPECT_EQ(item.crossPromoGameName, "Pancakes");
    EXPECT_EQ(item.crossPromoGameBundle, "com.example.pancakes");
    EXPECT_EQ(item.crossPromoGameIOSID, "ios-9");
    EXPECT_EQ(item.crossPromoImageName, "pancakes.png");
    EXPECT_EQ(item.crossPromoGameOwnership, "own");
    EXPECT_EQ(item.crossPromoGamePlatform, "Amazon");
    EXPECT_EQ(item.orientation, "landscape");
    EXPECT_EQ(item.crossPromoAdType, "BannerTop");
    EXPECT_EQ(item.isConsistent, 1);
    EXPECT_EQ(item.gameRank, 5);
    EXPECT_EQ(item.isTopGame, 0);
    EXPECT_FALSE(GameItem(0, "", "", "", "", "true", 0, "", "", "", "", "", "", "", "", 0, 0, 0)
                     .showCrossPromo);
}

}  // namespace
}  // namespace services
