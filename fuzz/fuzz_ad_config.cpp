// The configuration server's answer, any bytes as the response body, read into its value
// (NorqAdConfiguration::Parse) and applied by the hub as the fetch applies it
// (NorqUtilities::ApplyAdConfiguration) on a fresh hub built as the game builds
// it, in a run built by the run assembly (preferences in memory, recording audio, no web, no
// renderer), with both ad SDK stand-ins; then a few frames run, so that what the document
// started (the ad networks, the promotion downloads) runs too.
//
// Checked, against the document reader (NorqAdConfigDocument) on the same body:
//  - a body that is not XML applies nothing and starts nothing;
//  - the apply succeeds exactly when every element it requires is present and well formed, and
//    then the ad networks have been started;
//  - partial application: what comes before the first missing or malformed element is applied
//    (the interstitial rate, the promoted game's fields), what comes after is not;
//  - the reader answers consistently: an integer is the parse of its element's text, a list
//    joined with commas gives the text back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "run/Platform.h"
#include "sdk/MediationAgent.h"
#include "sdk/VideoAds.h"
#include "services/HubSettings.h"
#include "services/NorqAdConfigDocument.h"
#include "services/NorqAdConfiguration.h"
#include "services/NorqHubBuilder.h"
#include "services/NorqUtilities.h"
#include "support/Frames.h"
#include "support/RunOptions.h"

namespace {

using services::NorqAdConfigDocument;

// The elements of the advertising document, in the order the hub applies them.
constexpr const char* kElements[] = {
    "AdmobTestDevices",
    "bannerPriorityPattern",
    "interstitialRateGameOver",
    "interstitialPriorityPattern",
    "videoPriorityPattern",
    "showCrossPromo",
    "crossPromoAdType",
    "crossPromoGameName",
    "crossPromoGameBundle",
    "crossPromoGameIOSID",
    "isConsistent",
    "crossPromoBannerImageName",
    "promoVideoName",
};

std::string Join(const std::vector<std::string>& pieces) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += ',';
        joined += pieces[i];
    }
    return joined;
}

void CheckReader(const NorqAdConfigDocument& doc) {
    for (const char* element : kElements) {
        const std::optional<std::string> text = doc.Text(element);
        const std::optional<int32_t> number = doc.Int(element);
        if (!doc.IsLoaded()) {
            fuzz::Check(!text && !number, "an empty reader answers nothing");
            continue;
        }
        if (!text) {
            fuzz::Check(!number, "no integer without a text");
            continue;
        }
        fuzz::Check(number == NorqAdConfigDocument::ParseInt(*text),
                    "the integer is the parse of the element's text");
        const std::vector<std::string> pieces = NorqAdConfigDocument::SplitList(*text);
        fuzz::Check(!pieces.empty(), "a list has at least one piece");
        fuzz::Check(Join(pieces) == *text, "the list's pieces joined by commas are the text");
    }
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = fuzz::FreshScratchFolder("fuzz_ad_config");
    return folder;
}

// Whether the promotion part of the document is complete: the elements the hub needs when
// "showCrossPromo" is "1".
bool PromotionComplete(const NorqAdConfigDocument& doc) {
    for (const char* element :
         {"crossPromoAdType", "crossPromoGameName", "crossPromoGameBundle", "crossPromoGameIOSID",
          "crossPromoBannerImageName", "promoVideoName"}) {
        if (!doc.Text(element)) return false;
    }
    return doc.Int("isConsistent").has_value();
}

services::HubSettings FuzzSettings() {
    services::HubSettings settings;
    settings.publisherKey = "examplekids";
    settings.ironSourceAppKey = "mediation-key";
    settings.unityAdsGameId = "video-game-id";
    settings.packageName.clear();  // no request of its own: the body comes from the fuzzer
    return settings;
}

run::PlatformOptions FuzzOptions() {
    run::PlatformOptions options = testsupport::TestRunOptions();
    options.dataDir = Folder();  // the promotion's cache
    return options;
}

// The ad SDK stand-ins (not stepped by the run; they outlive its engine) and the run; each input
// gets its own, with a fresh engine and hub, so that nothing carries over from one input to the
// next.
struct Run {
    sdk::MediationAgent mediation;
    sdk::VideoAds videoAds;
    services::HubSettings settings = FuzzSettings();
    run::Platform platform{{}, FuzzOptions()};

    Run() {
        platform.application.SetOpener([](const std::string&) {});
        platform.preferences->SetInt("USERCONSENT", 1);  // a returning player: no consent question
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<Run> run = std::make_unique<Run>();
    const std::string body(reinterpret_cast<const char*>(data), size);

    NorqAdConfigDocument doc;
    fuzz::Check(doc.Load(body) == doc.IsLoaded(), "Load's answer is the reader's state");
    CheckReader(doc);

    engine::Engine& world = run->platform.engine;
    services::NorqUtilities* hub = services::NorqHubBuilder::Build(world.scene(), run->settings);
    fuzz::Check(hub != nullptr, "the hub is built");
    const int32_t rateBefore = hub->INTERSTITIALRATE;

    const std::optional<services::NorqAdConfiguration> config =
        services::NorqAdConfiguration::Parse(body);
    fuzz::Check(config.has_value() == doc.IsLoaded(), "a value exactly for a well-formed document");
    const bool applied = config && hub->ApplyAdConfiguration(*config);

    const std::optional<int32_t> rate = doc.Int("interstitialRateGameOver");
    const std::optional<std::string> show = doc.Text("showCrossPromo");
    const bool promotion = show == std::string("1");
    const bool complete = doc.IsLoaded() && rate && show && (!promotion || PromotionComplete(doc));
    fuzz::Check(applied == complete, "the apply succeeds exactly when the document is complete");
    fuzz::Check(hub->ADNETWORKSTARTED == applied, "the networks start exactly on a whole document");
    fuzz::Check(hub->INTERSTITIALRATE == (rate && doc.IsLoaded() ? *rate : rateBefore),
                "the interstitial rate is applied when it is well formed, whatever follows");
    if (!doc.IsLoaded()) {
        fuzz::Check(!hub->ADMOBTESTIDS && !hub->Games, "a body that is not XML applies nothing");
    }
    if (applied && promotion) {
        fuzz::Check(hub->Games && hub->Games->size() == 1, "a whole promotion names one game");
        const services::CrossPromoGame& game = *hub->Games->front();
        fuzz::Check(game.Name == doc.Text("crossPromoGameName") &&
                        game.Bundle == doc.Text("crossPromoGameBundle") &&
                        game.appID == doc.Text("crossPromoGameIOSID") &&
                        game.ImageURL == doc.Text("crossPromoBannerImageName") &&
                        game.videoName == doc.Text("promoVideoName"),
                    "the promoted game holds the document's texts");
        fuzz::Check(hub->local_isConsistent == (doc.Int("isConsistent") == 1),
                    "consistency is the document's");
    } else {
        fuzz::Check(!hub->Games, "no promoted game without a whole promotion");
    }
    if (doc.IsLoaded() && doc.Text("AdmobTestDevices")) {
        fuzz::Check(hub->ADMOBTESTIDS && Join(*hub->ADMOBTESTIDS) == *doc.Text("AdmobTestDevices"),
                    "the test devices are the document's list");
    }

    // What the document started runs for a few frames.
    testsupport::RunFrames(world, 3);
    return 0;
}
