/*
 * Turns the server's XML text into a NorqAdConfiguration in one pass. Parse loads the text into a
 * local reader, takes the lists and the rate, and hands over to ReadPromotion only when the
 * promotion is switched on. A missing list is tolerated, while a missing required value ends the
 * pass with its element name in `stoppedAt`. The result owns its strings, so the reader can go
 * when Parse returns.
 */
#include "services/NorqAdConfiguration.h"

#include "services/NorqAdConfigDocument.h"

namespace services {

namespace {
// Keeps an absent element (nullopt) apart from one that is present; "a,,b" gives three pieces, the
// middle one empty.
std::optional<NorqAdConfiguration::List> ListOf(const NorqAdConfigDocument& doc,
                                                const char* element) {
    std::optional<std::string> text = doc.Text(element);
    if (!text) return std::nullopt;
    return NorqAdConfigDocument::SplitList(*text);
}

// Reads the promotion's elements in the document's order into `promotion`; the name of the first
// one missing or malformed, or nothing when all were read.
std::optional<std::string> ReadPromotion(const NorqAdConfigDocument& doc,
                                         NorqAdConfiguration::Promotion& promotion) {
    std::optional<std::string> placement = doc.Text("crossPromoAdType");
    if (!placement) return "crossPromoAdType";
    promotion.placement = CrossPromoAdTypeFromName(*placement);
    CrossPromoGame& game = promotion.game;
    // The pointers lead into `promotion.game`, so each text is stored as it is read: without
    // "crossPromoGameBundle", Name is already filled while Bundle and appID stay empty.
    const std::pair<const char*, std::string*> texts[] = {
        {"crossPromoGameName", &game.Name},
        {"crossPromoGameBundle", &game.Bundle},
        {"crossPromoGameIOSID", &game.appID},
    };
    for (auto [element, field] : texts) {
        std::optional<std::string> value = doc.Text(element);
        if (!value) return element;
        *field = *value;
    }
    std::optional<int32_t> consistent = doc.Int("isConsistent");
    if (!consistent) return "isConsistent";
    // Any other number, such as 0 or 2, reads as false; only text that is no integer stops the
    // reading.
    promotion.consistent = *consistent == 1;
    const std::pair<const char*, std::string*> files[] = {
        {"crossPromoBannerImageName", &game.ImageURL},
        {"promoVideoName", &game.videoName},
    };
    for (auto [element, field] : files) {
        std::optional<std::string> value = doc.Text(element);
        if (!value) return element;
        *field = *value;
    }
    return std::nullopt;
}
}  // namespace

std::optional<NorqAdConfiguration> NorqAdConfiguration::Parse(std::string_view xmlText) {
    NorqAdConfigDocument doc;
    if (!doc.Load(xmlText)) return std::nullopt;
    NorqAdConfiguration config;
    config.testDeviceIds = ListOf(doc, "AdmobTestDevices");
    config.bannerPattern = ListOf(doc, "bannerPriorityPattern");
    config.interstitialRate = doc.Int("interstitialRateGameOver");
    if (!config.interstitialRate) {
        config.stoppedAt = "interstitialRateGameOver";
        return config;
    }
    config.interstitialPattern = ListOf(doc, "interstitialPriorityPattern");
    config.videoPattern = ListOf(doc, "videoPriorityPattern");
    std::optional<std::string> showCrossPromo = doc.Text("showCrossPromo");
    if (!showCrossPromo) {
        config.stoppedAt = "showCrossPromo";
        return config;
    }
    // An exact text comparison: "0", "true" or " 1" leaves `promotion` empty, and the document
    // still counts as complete.
    if (*showCrossPromo == "1") {
        // emplace() creates the promotion before it is read, so a partly read one stays in the
        // value; check Complete() as well as its presence.
        if (std::optional<std::string> stopped = ReadPromotion(doc, config.promotion.emplace()))
            config.stoppedAt = *stopped;
    }
    return config;
}

}  // namespace services
