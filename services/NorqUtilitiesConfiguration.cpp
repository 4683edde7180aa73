// The hub's remote ad configuration: one form POST per run to the configuration server, the XML
// answer applied element by element (stopping at the first missing or malformed required
// element, keeping what was applied before it), and the 6 s fallback that starts the ad
// networks with the built-in defaults when no usable answer came in time. A document applied up to
// its promotion also tidies the promotion cache down to what that promotion plays; a run that fell
// back, or whose document stopped before it, leaves the cache alone. The answer goes into
// the log with its lines marked as the server's, and every value quoted from it escaped.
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
#include "services/NorqAdConfigDocument.h"
#include "services/NorqPackageName.h"
#include "services/NorqUtilities.h"

namespace services {

namespace {
constexpr size_t kDocumentLimit = 1024 * 1024;
constexpr double kFallbackSeconds = 6;

void StopAt(const char* element) {
    engine::Log::Warning(std::string("services: the ad configuration stopped at \"") + element +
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
    ApplyAdConfiguration(text);
}

engine::WebRequestOptions NorqUtilities::ServerRequestOptions(size_t maxBytes) const {
    engine::WebRequestOptions options;
    options.maxBytes = maxBytes;
    const double seconds = std::isfinite(requestTimeoutSeconds)
                               ? std::clamp(requestTimeoutSeconds, 0.1, 3600.0)
                               : 60.0;
    options.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    options.connectTimeout = std::min(options.connectTimeout, options.totalTimeout);
    return options;
}

engine::Routine NorqUtilities::StartAdNetworkAfterDelay() {
    co_await engine::WaitForSeconds(kFallbackSeconds);
    if (!ADNETWORKSTARTED) StartAdNetwork("ADNETWORK INITIALIZED FROM TIME EXPIRATION");
}

bool NorqUtilities::ApplyAdConfiguration(const std::string& xmlText) {
    NorqAdConfigDocument doc;
    if (!doc.Load(xmlText)) return false;

    if (std::optional<std::string> ids = doc.Text("AdmobTestDevices")) {
        ADMOBTESTIDS = NorqAdConfigDocument::SplitList(*ids);
        Norq::Log("ADMOB TEST IDs ---");
        for (const std::string& id : *ADMOBTESTIDS) Norq::Log(engine::LogText::OneLine(id));
    }
    if (std::optional<std::string> pattern = doc.Text("bannerPriorityPattern")) {
        for (const std::string& token : NorqAdConfigDocument::SplitList(*pattern)) {
            if (token == "NorqIronSource") BANNERNETWORK = MediationAdapter();
            if (BANNERNETWORK) {
                Norq::Log("BANNER PRIORITY ---");
                Norq::Log(BANNERNETWORK->KindName());
            }
        }
    }
    std::optional<int32_t> rate = doc.Int("interstitialRateGameOver");
    if (!rate) {
        StopAt("interstitialRateGameOver");
        return false;
    }
    INTERSTITIALRATE = *rate;

    auto buildPriorities = [&](std::optional<std::vector<engine::Ref<BasicAdNetwork>>>& list,
                               const char* element, const char* header, const char* fallback) {
        if (list) return;
        if (std::optional<std::string> pattern = doc.Text(element)) {
            list.emplace();
            std::string joined;
            for (const std::string& token : NorqAdConfigDocument::SplitList(*pattern)) {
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
        } else {
            list = DefaultPriorities();
            Norq::Log(fallback);
        }
    };
    buildPriorities(interstitialImplementsPrioritized, "interstitialPriorityPattern",
                    "LIVE INTERSTITIAL PRIORITIES ARE ---", "Default Interstitial Template Loaded");
    buildPriorities(videoAdImplementsPrioritized, "videoPriorityPattern",
                    "LIVE VIDEO PRIORITIES ---", "Default Video Ad Template Loaded");

    std::optional<std::string> showCrossPromo = doc.Text("showCrossPromo");
    if (!showCrossPromo) {
        StopAt("showCrossPromo");
        return false;
    }
    if (*showCrossPromo == "1") {
        std::optional<std::string> placement = doc.Text("crossPromoAdType");
        if (!placement) {
            StopAt("crossPromoAdType");
            return false;
        }
        CrossPromoGame game;
        const char* textElements[] = {"crossPromoGameName", "crossPromoGameBundle",
                                      "crossPromoGameIOSID"};
        std::string* textFields[] = {&game.Name, &game.Bundle, &game.appID};
        for (size_t i = 0; i < 3; ++i) {
            std::optional<std::string> value = doc.Text(textElements[i]);
            if (!value) {
                StopAt(textElements[i]);
                return false;
            }
            *textFields[i] = *value;
        }
        std::optional<int32_t> consistent = doc.Int("isConsistent");
        if (!consistent) {
            StopAt("isConsistent");
            return false;
        }
        local_isConsistent = *consistent == 1;
        fetchedGameCrossPromoAdType = CrossPromoAdType::BannerBottom;
        std::optional<std::string> imageName = doc.Text("crossPromoBannerImageName");
        if (!imageName) {
            StopAt("crossPromoBannerImageName");
            return false;
        }
        game.ImageURL = *imageName;
        std::optional<std::string> videoName = doc.Text("promoVideoName");
        if (!videoName) {
            StopAt("promoVideoName");
            return false;
        }
        game.videoName = *videoName;
        if (!NorqPackageName::IsValid(game.Bundle))
            engine::Log::Warning("services: the promoted game's bundle \"" +
                                 engine::LogText::OneLine(game.Bundle) +
                                 "\" is not a package name; a tap on the promotion opens nothing");
        TryParseCrossPromoAdType(*placement, fetchedGameCrossPromoAdType);
        Games =
            std::vector<std::shared_ptr<CrossPromoGame>>{std::make_shared<CrossPromoGame>(game)};
        KeepOnlyPromotionVideo(
            fetchedGameCrossPromoAdType == CrossPromoAdType::Video ? game.videoName : "");
        FetchImages(fetchedGameCrossPromoAdType, *consistent == 1);
    } else {
        KeepOnlyPromotionVideo({});  // no promotion this run: no video to keep
    }
    StartAdNetwork("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH");
    return true;
}

}  // namespace services
