// The hub's remote ad configuration: one form POST per run to the configuration server, the XML
// answer read into one value (NorqAdConfiguration, which stops at the first missing or malformed
// required element) and applied to the hub's fields here, in ApplyAdConfiguration, and the 6 s
// fallback that starts the ad networks with the built-in defaults when no usable answer came in
// time. A document applied up to its promotion also tidies the promotion cache down to what that
// promotion plays; a run that fell back, or whose document stopped before it, leaves the cache
// alone. The answer goes into the log with its lines marked as the server's, and every value
// quoted from it escaped.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/web/WebClient.h"
#include "services/BasicAdNetwork.h"
#include "services/Norq.h"
#include "services/NorqAdConfiguration.h"
#include "services/NorqPackageName.h"
#include "services/NorqUtilities.h"

namespace services {

namespace {
// Passed as maxBytes for the configuration request: 1024 * 1024 is 1,048,576 bytes.
constexpr size_t kDocumentLimit = 1024 * 1024;
constexpr double kFallbackSeconds = 6;

void StopAt(const std::string& element) {
    engine::Log::Warning("services: the ad configuration stopped at \"" + element +
                         "\" (missing or malformed); the rest of the document is not applied");
}
}  // namespace

engine::Routine NorqUtilities::SelectAdNetwork() {
    platform = androidTarget == AndroidTarget::Amazon ? "Amazon" : "Android";
    const std::string url = baseUrl + "ADN/Seladn.php";
    Norq::Log("URL = " + url);
    std::string text;
    if (engine::WebClient* web = engine().services().web) {
        auto request =
            web->PostForm(url, {{"bundle", gameBundle}, {"platform", platform}, {"domain", domain}},
                          ServerRequestOptions(kDocumentLimit));
        co_await engine::WaitForRequest(request);
        if (request->Ok()) {
            text = request->Body();
            if (text.empty())
                engine::Log::Warning(
                    "services: the ad configuration server's answer is empty; the ad "
                    "networks start with the defaults after the fallback wait");
        } else {
            engine::Log::Warning("services: no answer from the ad configuration server (" +
                                 engine::LogText::OneLine(request->Error()) +
                                 "); the ad networks start with the defaults after the fallback "
                                 "wait");
        }
    } else {
        engine::Log::Warning("services: no web client; the ad configuration request is not sent");
    }
    Norq::Log("Xml Text = " + engine::LogText::Document(text));
    if (text.empty()) co_return;
    if (std::optional<NorqAdConfiguration> config = NorqAdConfiguration::Parse(text))
        ApplyAdConfiguration(*config);
}

// Shared by the configuration request and the promotion downloads; they differ only in maxBytes,
// while the time limits come from requestTimeoutSeconds.
engine::WebRequestOptions NorqUtilities::ServerRequestOptions(size_t maxBytes) const {
    engine::WebRequestOptions options;
    options.maxBytes = maxBytes;
    // The finite check comes first because std::clamp lets NaN through, and casting NaN to an
    // integer is undefined. A setting of 0.05 becomes 0.1 s (100 ms), 5000 becomes 3600 s, and NaN
    // or infinity becomes 60 s.
    const double seconds = std::isfinite(requestTimeoutSeconds)
                               ? std::clamp(requestTimeoutSeconds, 0.1, 3600.0)
                               : 60.0;
    options.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    // Connecting is part of the whole request, so its limit is lowered when the total is shorter;
    // a smaller connect limit stays as it is.
    options.connectTimeout = std::min(options.connectTimeout, options.totalTimeout);
    return options;
}

engine::Routine NorqUtilities::StartAdNetworkAfterDelay() {
    co_await engine::WaitForSeconds(kFallbackSeconds);
    // The flag is read after the wait, not before it, so a start made during those six seconds
    // prevents this one.
    if (!ADNETWORKSTARTED) StartAdNetwork("ADNETWORK INITIALIZED FROM TIME EXPIRATION");
}

bool NorqUtilities::ApplyAdConfiguration(const NorqAdConfiguration& config) {
    if (config.testDeviceIds) {
        ADMOBTESTIDS = *config.testDeviceIds;
        Norq::Log("ADMOB TEST IDs ---");
        for (const std::string& id : *ADMOBTESTIDS) Norq::Log(engine::LogText::OneLine(id));
    }
    if (config.bannerPattern) {
        for (const std::string& token : *config.bannerPattern) {
            if (token == "NorqIronSource") BANNERNETWORK = MediationAdapter();
            if (BANNERNETWORK) {
                Norq::Log("BANNER PRIORITY ---");
                Norq::Log(BANNERNETWORK->KindName());
            }
        }
    }
    if (config.interstitialRate) {
        INTERSTITIALRATE = *config.interstitialRate;
        // The lists are built once: a document after the networks' start leaves them.
        auto buildPriorities = [&](std::optional<std::vector<engine::Ref<BasicAdNetwork>>>& list,
                                   const std::optional<NorqAdConfiguration::List>& pattern,
                                   const char* element, const char* header, const char* fallback) {
            if (list) return;
            if (!pattern) {
                list = DefaultPriorities();
                Norq::Log(fallback);
                return;
            }
            list.emplace();
            std::string joined;
            for (const std::string& token : *pattern) {
                joined += token;
                BasicAdNetwork* adapter = token == "NorqIronSource" ? MediationAdapter()
                                          : token == "NorqUnityAds" ? VideoAdsAdapter()
                                                                    : nullptr;
                if (adapter) list->emplace_back(adapter);
            }
            if (Instance()) LogEvent(element, "pattern", joined);
            Norq::Log(header);
            for (const auto& adapter : *list)
                if (adapter) Norq::Log(adapter->KindName());
        };
        buildPriorities(interstitialImplementsPrioritized, config.interstitialPattern,
                        "interstitialPriorityPattern", "LIVE INTERSTITIAL PRIORITIES ARE ---",
                        "Default Interstitial Template Loaded");
        buildPriorities(videoAdImplementsPrioritized, config.videoPattern, "videoPriorityPattern",
                        "LIVE VIDEO PRIORITIES ---", "Default Video Ad Template Loaded");
    }
    const NorqAdConfiguration::Promotion* promotion =
        config.promotion ? &*config.promotion : nullptr;
    if (promotion && promotion->consistent) {
        local_isConsistent = *promotion->consistent;
        // The placement waits for the whole promotion; until then it is the fallback one.
        fetchedGameCrossPromoAdType = CrossPromoAdType::BannerBottom;
    }
    if (!config.Complete()) {
        StopAt(config.stoppedAt);
        return false;
    }
    if (promotion) {
        const CrossPromoGame& game = promotion->game;
        if (!NorqPackageName::IsValid(game.Bundle))
            engine::Log::Warning("services: the promoted game's bundle \"" +
                                 engine::LogText::OneLine(game.Bundle) +
                                 "\" is not a package name; a tap on the promotion opens nothing");
        fetchedGameCrossPromoAdType = promotion->placement;
        Games =
            std::vector<std::shared_ptr<CrossPromoGame>>{std::make_shared<CrossPromoGame>(game)};
        KeepOnlyPromotionVideo(
            fetchedGameCrossPromoAdType == CrossPromoAdType::Video ? game.videoName : "");
        FetchImages(fetchedGameCrossPromoAdType, *promotion->consistent);
    } else {
        KeepOnlyPromotionVideo({});  // no promotion this run: no video to keep
    }
    StartAdNetwork("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH");
    return true;
}

}  // namespace services
