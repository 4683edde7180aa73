// The service hub: the one object through which the game reaches the service library (ads,
// consent, remote configuration, cross promotion, rating, logging). It sits on its own scene
// object with the ad network adapters and the library's canvases as children.
//
// Identity. The first hub's creation hook marks its object to survive scene changes and sets
// Instance; a second hub destroys its own object in its creation hook, so Instance always names
// the first. Instance is never cleared (a destroyed hub reads as none).
//
// Entry points for the screens (ShowInterstitialAd, ShowVideoAd, ShowCrossPromo,
// HideCrossPromo) return at once and give no result. Until the ad networks are started the ad
// queues are empty: no interstitial is shown and its action never runs; ShowVideoAd runs the
// not-available action at once, inside the call. The promotion operations do nothing until the
// start-up has found the promotion canvases.
//
// Rewarded videos. Each show that ShowVideoAd starts is one ticket (NorqRewardTicket): it pays its
// completion action once, on the first reward of that adapter's show, whether the reward comes
// before or after the show's close. The ticket ends when it pays, when its show ends unrewarded
// (failed, or a final skip), when the next rewarded show starts, or when the screen that asked
// leaves (ForgetRewardedVideo, or the screen is destroyed). A close alone ends nothing. A reward of
// any other show (another adapter's, an earlier one, one after the ticket ended, a show the hub did
// not start) pays nothing and logs one line.
//
// Grown-ups' gate. With the build setting parentalGate on, every way out of the game (the store
// links, the promotion's link, the privacy policy) and the consent question go through
// ThroughParentalGate: they act only once a grown-up has passed the gate (NorqParentalGate.h);
// cancel, the back key or a wrong answer acts on nothing. A consent question turned away there is
// left unanswered: this run starts no services, and the next start asks again. Off: they act at
// once.
//
// Configuration and pacing. The configuration server's answer is read into one value
// (NorqAdConfiguration) and applied to the fields in one place, ApplyAdConfiguration; the pacing
// of rate-controlled interstitials is NorqInterstitialPacing's rule.
//
// The class lists its entry points first, by concern, each concern implemented in its own file
// (named at its heading), then its fields by the same concerns. The analytics hooks LogEvent and
// LogScreen have no effect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebRequest.h"
#include "services/CrossPromoAdType.h"
#include "services/CrossPromoGame.h"
#include "services/HubSettings.h"
#include "services/NorqAdNetworkHost.h"
#include "services/NorqRewardTicket.h"
#include "services/Param.h"
#include "ui/UIButton.h"

namespace engine {
class Routine;
}  // namespace engine
namespace ui {
class UITexture;
}  // namespace ui

namespace services {

class BasicAdNetwork;  // base of the ad network adapters
struct NorqAdConfiguration;
class NorqParentalGate;

class NorqUtilities : public engine::Component, public NorqAdNetworkHost {
  public:
    enum class AppOrientation : int32_t { portrait = 0, landscape = 1 };
    enum class AndroidTarget : int32_t { GooglePlay = 0, Amazon = 1 };
    // Run when a shown interstitial has closed.
    using InterstitialAdAction = std::function<void()>;
    // Run when a rewarded video has been watched to the end, or when none is available.
    using RewardedVideoAction = std::function<void()>;

    // ==== Entry points ========================================================================

    // ---- identity (NorqUtilities.cpp) ----------------------------------------------------------
    // The live hub; none until the first hub's creation hook.
    static NorqUtilities* Instance();

    // ---- for the screens (NorqUtilitiesMediation.cpp, NorqUtilitiesCrossPromo.cpp) ------------
    void ShowInterstitialAd(bool p_rateContolled,
                            InterstitialAdAction p_interstitialAdCompleteAction);
    // `p_owner`: the screen asking; its ticket ends when it is destroyed or forgets it.
    void ShowVideoAd(RewardedVideoAction p_rewardedVideoCompleteAction,
                     RewardedVideoAction p_rewardedVideoNotAvailableAction,
                     const engine::Component* p_owner = nullptr);
    // The screen is leaving: the open ticket it asked for pays nothing any more.
    void ForgetRewardedVideo(const engine::Component& p_owner);
    void ShowCrossPromo();
    void HideCrossPromo();

    // ---- consent and start-up (NorqUtilitiesStartup.cpp) ---------------------------------------
    // The player's answer to the consent question ("USERCONSENT" = 1 agreed, 0 declined).
    bool USERCONSENT() const override;
    void SetUSERCONSENT(bool value);
    bool submissionMode() const { return false; }
    // The consent pop-up is up and waits for ConsentReceived.
    bool IsAskingForConsent() const { return askingForConsent; }
    void SetEditorSettings(AndroidTarget p_target);
    void ConsentReceived(bool p_consent);
    void Button_PrivacyPolicyLinkClicked();
    // The outside social sign-in service covering (false) or uncovering (true) the game.
    void OnHideUnity(bool p_isGameShown);
    engine::Routine InitializeNorqUtilitiesHeavyFunctions(bool p_wait);
    void SetSoundOff();
    void SetSoundOn();
    engine::Routine SetSoundOffWithDelay();
    engine::Routine SetSoundOnWithDelay();

    // ---- small screens (NorqUtilitiesStartup.cpp, NorqUtilities.cpp) ---------------------------
    void ShowPreLoader();
    void HidePreLoader();
    void ShowFacebookConnectScreen();
    void HideFacebookConnectScreen();
    // Shows the message popup with its title and message; a popup that is not set, or has no
    // message panel, is a warning line.
    void ShowMessagePopUp(std::string_view p_title, std::string_view p_message);
    void HideMessagePopUp();

    // ---- remote configuration (NorqUtilitiesConfiguration.cpp) ---------------------------------
    engine::Routine SelectAdNetwork();
    engine::Routine StartAdNetworkAfterDelay();
    // Applies an answer of the configuration server as the fetch does once it arrived: what the
    // document gave up to where its reading stopped; true when the whole document applied and
    // the networks were asked to start.
    bool ApplyAdConfiguration(const NorqAdConfiguration& config);

    // ---- mediation (NorqUtilitiesMediation.cpp) ------------------------------------------------
    void StartAdNetwork(const std::string& str);
    void DestroyBannerAd();
    void RequestTopPriorityInterstitial();
    void RequestTopPriorityVideoAd();
    void ShowInterstitialWorker();
    // Called by the adapters.
    void InterstitialLoadSuccess(BasicAdNetwork* p_adNetworkImplement) override;
    void InterstitialLoadFailed(BasicAdNetwork* p_adNetworkImplement) override;
    void InterstitialCompleted() override;
    void VideoAdLoadSuccess(BasicAdNetwork* p_adNetworkImplement) override;
    void VideoAdLoadFailed(BasicAdNetwork* p_adNetworkImplement) override;
    void VideoAdCompleted(BasicAdNetwork* p_adNetworkImplement, int show) override;
    void VideoAdEndedUnrewarded(BasicAdNetwork* p_adNetworkImplement, int show) override;
    void AdEndedWithoutCompletion(BasicAdNetwork* p_adNetworkImplement) override;

    // ---- cross promotion (NorqUtilitiesCrossPromo.cpp) -----------------------------------------
    void FetchImages(CrossPromoAdType p_cpat, bool p_isCons);
    engine::Routine FetchSingleImage(Param p);
    void SetVideoOnCanvas(const CrossPromoGame& p_game, bool p_isCons);
    engine::Routine SetBannerOnCanvas(std::shared_ptr<CrossPromoGame> game, CrossPromoAdType p_cpat,
                                      bool p_isCons);
    void ItemClicked();
    // The local copy of a promotion video in the persistent data folder.
    std::string LocalVideoPath(const std::string& videoName) const;
    // Once a configuration has said which promotion this run shows: the cache keeps only the
    // video `videoName` (empty: none) and no partial download (NorqPromoCache.h).
    void KeepOnlyPromotionVideo(const std::string& videoName);

    // ---- rating (NorqUtilitiesRating.cpp) ------------------------------------------------------
    void RateGame(bool p_rateControlled);
    void ShowRateGameDialogue();
    // The store page of a package for a store target; "" for an unknown target.
    static std::string StoreLink(AndroidTarget target, const std::string& bundle);

    // ---- grown-ups' gate (NorqUtilitiesParentalGate.cpp) ---------------------------------------
    // Runs `p_passed` once the gate is passed (at once with the gate off); `p_turnedAway` when
    // it is cancelled or wrongly answered. With the gate on and no gate built, or the gate
    // already asking, nothing runs (a log line says why).
    void ThroughParentalGate(std::function<void()> p_passed,
                             std::function<void()> p_turnedAway = nullptr);
    // Opens a link out of the game through the gate and the application's opener.
    void OpenLinkOut(const std::string& p_url);

    // ---- analytics hooks (no effect) -----------------------------------------------------------
    void LogEvent(std::string_view /*p_name*/) {}
    void LogEvent(std::string_view /*p_name*/, std::string_view /*p_parameterName*/,
                  std::string_view /*p_value*/) {}
    void LogScreen(std::string_view /*p_screenName*/) {}

    // ==== Fields ==============================================================================

    // ---- scene and build settings --------------------------------------------------------------
    AndroidTarget androidTarget = AndroidTarget::GooglePlay;
    std::string gameBundle;  // empty: not set, no configuration request
    std::string domain;      // publisher key
    std::string baseUrl;     // base of every server address
    // Longest wait for one server request (the configuration and each promotion download); a
    // server that never answers fails the request then.
    double requestTimeoutSeconds = 60;
    AppOrientation orientation = AppOrientation::portrait;
    // The build settings the hub was built from: the privacy-policy table, the test devices.
    HubSettings buildSettings;
    bool ENABLE_EDITOR_TESTING = false;
    engine::Ref<engine::GameObject> facebookConnectCanvas;
    engine::Ref<engine::GameObject> consentPopUpPortrait;
    engine::Ref<engine::GameObject> consentPopUpLandscape;
    engine::Ref<engine::GameObject> norqMessagePanel;
    std::vector<engine::Ref<engine::GameObject>> customVideoCrossPromoObjects;

    // ---- start-up and small screens: found among the hub's children ----------------------------
    engine::Ref<engine::GameObject> norqPreLoaderCanvas;
    engine::Ref<engine::GameObject> norqBannerAdCanvas;
    engine::Ref<engine::GameObject> socialSharePanel;
    engine::Ref<ui::UITexture> image_socialShareTexture;
    engine::TexturePtr socialShareTexture;
    bool showingFacebookConnect = false;

    // ---- remote configuration ------------------------------------------------------------------
    std::string platform = "Android";  // sent with the request

    // ---- mediation -----------------------------------------------------------------------------
    int32_t INTERSTITIALRATE = 5;  // rate-controlled interstitials at least this x 10 s apart
    std::optional<std::vector<std::string>> ADMOBTESTIDS;
    // Priority lists (first = top priority), built once; absent until then.
    std::optional<std::vector<engine::Ref<BasicAdNetwork>>> interstitialImplementsPrioritized;
    std::optional<std::vector<engine::Ref<BasicAdNetwork>>> videoAdImplementsPrioritized;
    // Networks holding a loaded ad, in showing order.
    std::vector<engine::Ref<BasicAdNetwork>> interstitialQueue;
    std::vector<engine::Ref<BasicAdNetwork>> videoAdQueue;
    engine::Ref<BasicAdNetwork> BANNERNETWORK;
    bool ADNETWORKSTARTED = false;
    float timeInterstitialShown = 0;  // scaled game time of the last rate-controlled one
    InterstitialAdAction interstitialAdCompleteAction;
    std::optional<NorqRewardTicket> rewardTicket;  // the latest rewarded show the hub started
    RewardedVideoAction rewardedVideoNotAvailableAction;
    // Pressable only while an interstitial is loaded.
    std::vector<engine::Ref<ui::UIButton>> interstitialAdButtons;

    // ---- cross promotion -----------------------------------------------------------------------
    // The promoted game, once received; shared with the download that stores its picture.
    std::optional<std::vector<std::shared_ptr<CrossPromoGame>>> Games;
    bool local_isConsistent = false;  // the promotion stays when a screen hides it
    CrossPromoAdType fetchedGameCrossPromoAdType = CrossPromoAdType::BannerTopLeft;
    engine::TexturePtr crossPromoImage;
    // Found among the hub's children at start-up.
    engine::Ref<engine::GameObject> bannerCanvas;
    engine::Ref<engine::GameObject> crossPromoVideoHolder;
    engine::Ref<engine::VideoPlayer> crossPromoVideoPlayer;

    // ---- rating --------------------------------------------------------------------------------
    int32_t RATERATE = 10;
    int32_t RATECOUNTER = 0;

    // ---- grown-ups' gate -----------------------------------------------------------------------
    engine::Ref<NorqParentalGate> parentalGate;  // built with the hub's canvases

  protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    // The single-instance rule; false when this hub is a duplicate on its way out.
    bool ClaimInstance();
    bool askingForConsent = false;
    // Creation hook after the single-instance rule: the consent question or the delayed start.
    void StartUp();
    // The grown-ups' gate before the consent question was cancelled or wrongly answered.
    void ConsentTurnedAway();
    engine::Routine HideWithDelay();
    BasicAdNetwork* MediationAdapter() const;
    BasicAdNetwork* VideoAdsAdapter() const;
    std::vector<engine::Ref<BasicAdNetwork>> DefaultPriorities() const;
    void QueueLoaded(std::vector<engine::Ref<BasicAdNetwork>>& queue,
                     const std::vector<engine::Ref<BasicAdNetwork>>& priorities,
                     BasicAdNetwork* adapter);
    void SetInterstitialButtonsInteractive(bool interactive);
    // The ticket's show is the adapter's show numbered `show`.
    bool IsTicketShow(const BasicAdNetwork* adapter, int show) const;
    // The limits of one server request: `maxBytes` and the request time-out.
    engine::WebRequestOptions ServerRequestOptions(size_t maxBytes) const;
};

}  // namespace services
