/*
 * Builds small ad configuration documents from name and value pairs, parses them and compares the
 * result as one line of text, then applies a parsed value to a hub. Document writes the pairs as
 * XML, With and Without vary the two constant lists, and Describe gives the line that each table
 * row expects. A document that stops early still parses: the value holds what was read and names
 * the element where reading stopped. Text that is not well-formed XML gives no value. The last
 * test applies such a stopped value, completes it by hand and applies it again.
 */
#include "services/NorqAdConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HubFixture.h"
#include "engine/base/Log.h"

namespace services {
namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// Names and values go in as they are, without escaping, so a value must not hold markup such as <
// or &. The elements keep the order of the list.
std::string Document(const Elements& elements) {
    std::string text = "<AdNetwork>";
    for (const auto& [name, value] : elements) text += "<" + name + ">" + value + "</" + name + ">";
    return text + "</AdNetwork>";
}

// A list that was not read shows as a dash and a read one in brackets. Blanks and empty items stay
// visible: the items "T1", " T2" and "" give [T1| T2|].
std::string Describe(const std::optional<NorqAdConfiguration::List>& list) {
    if (!list) return "-";
    std::string text = "[";
    for (size_t i = 0; i < list->size(); ++i) text += (i ? "|" : "") + (*list)[i];
    return text + "]";
}

// The value on one line: test devices, banner, rate, interstitial and video patterns, the
// promotion (placement, the five texts, consistency) and where reading stopped.
std::string Describe(const NorqAdConfiguration& c) {
    std::string text = Describe(c.testDeviceIds) + " " + Describe(c.bannerPattern) + " " +
                       (c.interstitialRate ? std::to_string(*c.interstitialRate) : "-") + " " +
                       Describe(c.interstitialPattern) + " " + Describe(c.videoPattern) + " ";
    // A promotion is written even when reading stopped inside it: fields not reached are empty and
    // an unread consistency is a dash, as in Video{Pancakes,,,,,-}.
    if (const auto& p = c.promotion) {
        const CrossPromoGame& g = p->game;
        text += CrossPromoAdTypeName(p->placement) + "{" + g.Name + "," + g.Bundle + "," + g.appID +
                "," + g.ImageURL + "," + g.videoName + "," +
                (p->consistent ? (*p->consistent ? "stays" : "hides") : "-") + "}";
    } else {
        text += "-";
    }
    return text + (c.Complete() ? "" : " stopped at " + c.stoppedAt);
}

// The values carry edge cases of the format. The trailing comma in the test devices yields a
// third, empty item, a blank after a comma stays in its item, and the blanks around the rate do
// not keep it from reading as 3.
const Elements kHead = {{"AdmobTestDevices", "T1, T2,"},
                        {"bannerPriorityPattern", "NorqIronSource"},
                        {"interstitialRateGameOver", " 3 "},
                        {"interstitialPriorityPattern", "NorqUnityAds,NorqIronSource"},
                        {"videoPriorityPattern", "NorqIronSource, NorqUnityAds"}};

// Takes its list by value, so the shared constants stay as they are. The additions go to the end,
// so replacing an element through Without and With also moves it behind the others.
Elements With(Elements elements, const Elements& more) {
    elements.insert(elements.end(), more.begin(), more.end());
    return elements;
}

// Drops every element of that name. A misspelt name would leave the list unchanged, and the row
// would then test the whole document.
Elements Without(Elements elements, const std::string& name) {
    std::erase_if(elements, [&](const auto& element) { return element.first == name; });
    return elements;
}

const Elements kPromotion = {{"showCrossPromo", "1"},
                             {"crossPromoAdType", "Video"},
                             {"crossPromoGameName", "Pancakes"},
                             {"crossPromoGameBundle", "com.example.pancakes"},
                             {"crossPromoGameIOSID", "42"},
                             {"isConsistent", "1"},
                             {"crossPromoBannerImageName", "banner.png"},
                             {"promoVideoName", "promo.webm"}};

// The order that counts is the parser's, not the document's: in the row with a bad consistency the
// isConsistent element stands last, behind the image and the video, yet both of those are still
// empty in the value.
TEST(NorqAdConfiguration, ReadsTheDocumentInItsOrderUpToTheFirstFault) {
    const std::string head =
        "[T1| T2|] [NorqIronSource] 3 [NorqUnityAds|NorqIronSource] "
        "[NorqIronSource| NorqUnityAds] ";
    const std::string promoted =
        "Video{Pancakes,com.example.pancakes,42,banner.png,promo.webm,stays}";
    struct Case {
        const char* name;
        std::string document;
        std::string value;
    };
    // The rate and the promotion switch are enough for a complete value; the lists may be missing.
    // Placement names are case-sensitive: "video" falls back to BannerBottom where "Video" is
    // taken. A consistency of 1 reads as stays, 2 as hides, and "yes" is a stop.
    const Case cases[] = {
        {"whole, with the promotion", Document(With(kHead, kPromotion)), head + promoted},
        {"whole, promotion off", Document(With(kHead, {{"showCrossPromo", "0"}})), head + "-"},
        {"only what is required",
         Document({{"interstitialRateGameOver", "5"}, {"showCrossPromo", ""}}), "- - 5 - - -"},
        {"the promotion needs exactly \"1\"", Document(With(kHead, {{"showCrossPromo", " 1"}})),
         head + "-"},
        {"a placement outside the ten",
         Document(With(kHead, {{"showCrossPromo", "1"},
                               {"crossPromoAdType", "video"},
                               {"crossPromoGameName", "n"},
                               {"crossPromoGameBundle", "b"},
                               {"crossPromoGameIOSID", "i"},
                               {"isConsistent", "2"},
                               {"crossPromoBannerImageName", "p"},
                               {"promoVideoName", "v"}})),
         head + "BannerBottom{n,b,i,p,v,hides}"},
        // A stop at the rate keeps what came before and reads nothing after it.
        {"no rate", Document(Without(With(kHead, kPromotion), "interstitialRateGameOver")),
         "[T1| T2|] [NorqIronSource] - - - - stopped at interstitialRateGameOver"},
        {"a rate that is not a number",
         Document({{"interstitialRateGameOver", "3.5"}, {"videoPriorityPattern", "NorqUnityAds"}}),
         "- - - - - - stopped at interstitialRateGameOver"},
        {"no promotion switch", Document(kHead), head + "- stopped at showCrossPromo"},
        {"a promotion without its bundle",
         Document(Without(With(kHead, kPromotion), "crossPromoGameBundle")),
         head + "Video{Pancakes,,,,,-} stopped at crossPromoGameBundle"},
        {"a promotion with a bad consistency",
         Document(
             With(Without(With(kHead, kPromotion), "isConsistent"), {{"isConsistent", "yes"}})),
         head + "Video{Pancakes,com.example.pancakes,42,,,-} stopped at isConsistent"},
        // The consistency was read before the stop: it is in the value.
        {"a promotion without its video",
         Document(Without(With(kHead, kPromotion), "promoVideoName")),
         head + "Video{Pancakes,com.example.pancakes,42,banner.png,,stays} stopped at "
                "promoVideoName"},
        {"another root", "<Config><interstitialRateGameOver>5</interstitialRateGameOver></Config>",
         "- - - - - - stopped at interstitialRateGameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NorqAdConfiguration> config = NorqAdConfiguration::Parse(c.document);
        // A stop is not a parse failure, so even the rows that stop at the rate must give a value
        // here.
        ASSERT_TRUE(config);
        EXPECT_EQ(Describe(*config), c.value);
    }
    // Starts after the table, so the count of 2 belongs to the two malformed documents below, one
    // log line each.
    engine::LogCapture log;
    EXPECT_FALSE(NorqAdConfiguration::Parse("<AdNetwork><interstitialRateGameOver>"));
    EXPECT_FALSE(NorqAdConfiguration::Parse(""));
    EXPECT_EQ(log.Count("services: the ad configuration is not a well-formed XML document"), 2u);
}

class AdConfigurationApply : public testing::HubFixture {};

// The consistency is applied as soon as it is read, with the fallback placement; the promoted
// game and the start wait for the whole document.
TEST_F(AdConfigurationApply, AStopLateInThePromotionKeepsItsConsistencyOnly) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();  // no request of its own
    BuildHub();
    std::optional<NorqAdConfiguration> config =
        NorqAdConfiguration::Parse(Document(Without(With(kHead, kPromotion), "promoVideoName")));
    ASSERT_TRUE(config);
    engine::LogCapture log;
    EXPECT_FALSE(hub->ApplyAdConfiguration(*config));
    // The rate is read before the promotion, so 3 is already in force although the call returned
    // false.
    EXPECT_EQ(hub->INTERSTITIALRATE, 3);
    EXPECT_TRUE(hub->local_isConsistent);
    EXPECT_EQ(hub->fetchedGameCrossPromoAdType, CrossPromoAdType::BannerBottom);
    EXPECT_FALSE(hub->Games);
    EXPECT_FALSE(hub->ADNETWORKSTARTED);
    EXPECT_EQ(log.Count("services: the ad configuration stopped at \"promoVideoName\""), 1u);

    // Filling in the missing name and clearing stoppedAt makes the same value complete. The second
    // call then moves the placement from the fallback BannerBottom to Video, sets the game and
    // starts the networks.
    config->promotion->game.videoName = "promo.webm";
    config->stoppedAt.clear();
    EXPECT_TRUE(hub->ApplyAdConfiguration(*config));
    EXPECT_EQ(hub->fetchedGameCrossPromoAdType, CrossPromoAdType::Video);
    ASSERT_TRUE(hub->Games);
    EXPECT_EQ(hub->Games->front()->videoName, "promo.webm");
    EXPECT_TRUE(hub->ADNETWORKSTARTED);
}

}  // namespace
}  // namespace services
