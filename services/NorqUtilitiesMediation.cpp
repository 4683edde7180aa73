// The hub's ad mediation: priority lists and queues of the ad network adapters, fall-through on
// failed loads, pacing of rate-controlled interstitials (NorqInterstitialPacing), audio paused
// while an ad is up, and the callers' completion actions (a rewarded show's action through its
// ticket).
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/system/Application.h"
#include "services/BasicAdNetwork.h"
#include "services/Norq.h"
#include "services/NorqGame.h"
#include "services/NorqInterstitialPacing.h"
#include "services/NorqIronSourceImplementation.h"
#include "services/NorqUnityAdsImplementation.h"
#include "services/NorqUtilities.h"

namespace services {

namespace {
using AdList = std::vector<engine::Ref<BasicAdNetwork>>;

// The first entry of the same kind as the adapter; -1 when there is none.
int IndexOfKind(const AdList& list, const BasicAdNetwork& adapter) {
    // Empty entries are skipped but still count towards the position, so the result can be used
    // directly as an index into the list.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->IsSameKind(adapter)) return static_cast<int>(i);
    return -1;
}

bool ContainsKind(const AdList& list, const BasicAdNetwork& adapter) {
    return IndexOfKind(list, adapter) >= 0;
}

// Test-device ids when the settings give none.
const std::vector<std::string> kFallbackTestIds = {
    "TEST-DEVICE-1", "TEST-DEVICE-2", "TEST-DEVICE-3", "TEST-DEVICE-4",
    "TEST-DEVICE-5", "TEST-DEVICE-6", "TEST-DEVICE-7",
};
}  // namespace

// The adapters are components on the hub's own game object. Either lookup may find none, so
// callers test the result before using it.
BasicAdNetwork* NorqUtilities::MediationAdapter() const {
    return gameObject()->GetComponent<NorqIronSourceImplementation>();
}

BasicAdNetwork* NorqUtilities::VideoAdsAdapter() const {
    return gameObject()->GetComponent<NorqUnityAdsImplementation>();
}

// The order matters: the front entry is the one the RequestTopPriority methods ask first, and the
// rest are fallbacks after a failed load. An adapter that is not on the hub is left out, so the
// list may be empty.
std::vector<engine::Ref<BasicAdNetwork>> NorqUtilities::DefaultPriorities() const {
    AdList list;
    if (BasicAdNetwork* mediation = MediationAdapter()) list.emplace_back(mediation);
    if (BasicAdNetwork* videoAds = VideoAdsAdapter()) list.emplace_back(videoAds);
    return list;
}

// Runs once: the flag set at the end turns later calls away. Test ids, banner network and priority
// lists that are already set are kept, and only the unset ones get defaults. Both lists must hold
// a value before the start list below dereferences them.
void NorqUtilities::StartAdNetwork(const std::string& str) {
    if (ADNETWORKSTARTED) return;
    if (!ADMOBTESTIDS) {
        const std::vector<std::string>& ids = buildSettings.adTestDeviceIds;
        ADMOBTESTIDS = !ids.empty() ? ids : kFallbackTestIds;
    }
    if (!BANNERNETWORK) BANNERNETWORK = MediationAdapter();
    if (!interstitialImplementsPrioritized) {
        interstitialImplementsPrioritized = DefaultPriorities();
        Norq::Log("Default Interstitial Template Loaded");
    }
    if (!videoAdImplementsPrioritized) {
        videoAdImplementsPrioritized = DefaultPriorities();
        Norq::Log("Default Video Ad Template Loaded");
    }

    // Each kind is started once, however many roles it has. With banner M, interstitials [M, U]
    // and videos [U, M], the list becomes [M, U].
    AdList startList;
    if (BANNERNETWORK) startList.push_back(BANNERNETWORK);
    for (const AdList* priorities :
         {&*interstitialImplementsPrioritized, &*videoAdImplementsPrioritized})
        for (const auto& adapter : *priorities)
            if (adapter && !ContainsKind(startList, *adapter)) startList.push_back(adapter);

    Norq::Log("Following AdNetworks Are Initializing:");
    for (const auto& adapter : startList) {
        if (!adapter) continue;
        Norq::Log(adapter->KindName());
        adapter->InitializeAdNetwork();
    }
    // Banners and interstitials are requested only while the game shows ads. Rewarded videos are
    // requested below in either case.
    if (NorqGame::Instance().showAds()) {
        if (BANNERNETWORK) BANNERNETWORK->RequestBanner();
        RequestTopPriorityInterstitial();
        Norq::Log("Top Priority Int Requested in the start");
    }
    RequestTopPriorityVideoAd();
    Norq::Log("Top Priority Video Requested in the start");
    ADNETWORKSTARTED = true;
    Norq::Log(str);
}

void NorqUtilities::DestroyBannerAd() {
    if (BANNERNETWORK) BANNERNETWORK->DestroyBanner();
}

// Can be called after any ad event: it does nothing while the front adapter has a request under
// way or an ad loaded. Only the front entry is considered; InterstitialLoadFailed moves on to the
// later ones.
void NorqUtilities::RequestTopPriorityInterstitial() {
    if (!interstitialImplementsPrioritized || interstitialImplementsPrioritized->empty()) return;
    BasicAdNetwork* top = interstitialImplementsPrioritized->front().Get();
    if (top && !top->IsInterstitialRequested() && !top->IsInterstitialLoaded())
        top->RequestInterstitial();
}

void NorqUtilities::RequestTopPriorityVideoAd() {
    if (!videoAdImplementsPrioritized || videoAdImplementsPrioritized->empty()) return;
    BasicAdNetwork* top = videoAdImplementsPrioritized->front().Get();
    if (top && !top->IsVideoAdRequested() && !top->IsVideoAdLoaded()) top->RequestVideoAd();
}

void NorqUtilities::InterstitialLoadFailed(BasicAdNetwork* p_adNetworkImplement) {
    if (!p_adNetworkImplement || !interstitialImplementsPrioritized) return;
    const AdList& list = *interstitialImplementsPrioritized;
    // The search starts just after the failed adapter. In [A, B], a failure of A (index 0) starts
    // at 1 and asks B, and a failure of B starts at 2 and asks nobody. An adapter that is not in
    // the list gives -1 + 1 = 0, so the whole list is tried. The addition comes before the cast,
    // so the index is never negative.
    for (size_t i = static_cast<size_t>(IndexOfKind(list, *p_adNetworkImplement) + 1);
         i < list.size(); ++i) {
        BasicAdNetwork* next = list[i].Get();
        if (!next || next->IsInterstitialRequested() || next->IsInterstitialLoaded()) continue;
        next->RequestInterstitial();
        return;
    }
}

// The same walk as for interstitials, over the video list: one failure leads to at most one new
// request, and the next failure carries on from there.
void NorqUtilities::VideoAdLoadFailed(BasicAdNetwork* p_adNetworkImplement) {
    if (!p_adNetworkImplement || !videoAdImplementsPrioritized) return;
    const AdList& list = *videoAdImplementsPrioritized;
    for (size_t i = static_cast<size_t>(IndexOfKind(list, *p_adNetworkImplement) + 1);
         i < list.size(); ++i) {
        BasicAdNetwork* next = list[i].Get();
        if (!next || next->IsVideoAdRequested() || next->IsVideoAdLoaded()) continue;
        next->RequestVideoAd();
        return;
    }
}

// The queue holds loaded ads in the order they will be shown. The top priority kind goes to the
// front, the others to the back in order of loading. With priorities [M, U], U loading first gives
// [U], and M loading later gives [M, U]. The adapter must not be null.
void NorqUtilities::QueueLoaded(AdList& queue, const AdList& priorities, BasicAdNetwork* adapter) {
    const bool top =
        !priorities.empty() && priorities.front() && priorities.front()->IsSameKind(*adapter);
    if (top)
        queue.insert(queue.begin(), engine::Ref<BasicAdNetwork>(adapter));
    else
        queue.emplace_back(adapter);
}

void NorqUtilities::InterstitialLoadSuccess(BasicAdNetwork* p_adNetworkImplement) {
    if (!p_adNetworkImplement) return;
    if (interstitialImplementsPrioritized &&
        ContainsKind(*interstitialImplementsPrioritized, *p_adNetworkImplement)) {
        QueueLoaded(interstitialQueue, *interstitialImplementsPrioritized, p_adNetworkImplement);
        SetInterstitialButtonsInteractive(true);
    } else {
        Norq::Log("Loaded BasicAdNetwork (" + p_adNetworkImplement->KindName() +
                  ") is not found in the interstitialImplementsPrioritized list");
    }
    // When a fallback has loaded, this gives the top adapter another try, so that its ad can still
    // go ahead in the queue.
    RequestTopPriorityInterstitial();
}

void NorqUtilities::VideoAdLoadSuccess(BasicAdNetwork* p_adNetworkImplement) {
    if (!p_adNetworkImplement) return;
    if (videoAdImplementsPrioritized &&
        ContainsKind(*videoAdImplementsPrioritized, *p_adNetworkImplement)) {
        QueueLoaded(videoAdQueue, *videoAdImplementsPrioritized, p_adNetworkImplement);
    } else {
        Norq::Log("Loaded BasicAdNetwork (" + p_adNetworkImplement->KindName() +
                  ") is not found in the videoImplementsPrioritized list");
    }
    RequestTopPriorityVideoAd();
}

void NorqUtilities::SetInterstitialButtonsInteractive(bool interactive) {
    for (const auto& button : interstitialAdButtons)
        if (button) button->SetIsEnabled(interactive);
}

void NorqUtilities::ShowInterstitialAd(bool p_rateContolled,
                                       InterstitialAdAction p_interstitialAdCompleteAction) {
    engine::Log::Info("IN SHOW INTERSTITIAL");
    // A call that brings a completion action goes on even when ads are off; one without an action
    // ends here.
    if (!p_interstitialAdCompleteAction && !NorqGame::Instance().showAds()) return;
    // Stored before it is known whether an ad can be shown, so each call that gets this far
    // replaces the previous action, even with an empty one.
    interstitialAdCompleteAction = std::move(p_interstitialAdCompleteAction);
    if (interstitialQueue.empty()) {
        RequestTopPriorityInterstitial();
        return;
    }
    if (!p_rateContolled) {
        ShowInterstitialWorker();
        return;
    }
    engine::Log::Info("YES RATE CONTROLLED");
    const NorqInterstitialPacing pacing(INTERSTITIALRATE, timeInterstitialShown);
    const float now = static_cast<float>(engine().time().time());
    engine::Log::Info("MINIMUM DIFFERENCE REQUIRED = " +
                      NorqInterstitialPacing::Figure(pacing.MinimumGap()));
    engine::Log::Info("DIFFERENCE = " + NorqInterstitialPacing::Figure(pacing.SinceLast(now)));
    // The time is recorded only when pacing lets the call through, so a refused call does not push
    // the next allowed one further away. Calls without rate control returned earlier and leave the
    // time alone.
    if (pacing.Allows(now)) {
        engine::Log::Info("SHOWING");
        ShowInterstitialWorker();
        timeInterstitialShown = now;
    } else {
        engine::Log::Info("ENOUGH TIME NOT PASSED");
    }
}

void NorqUtilities::ShowInterstitialWorker() {
    // Entries whose adapter is gone are dropped on the way.
    while (!interstitialQueue.empty() && !interstitialQueue.front())
        interstitialQueue.erase(interstitialQueue.begin());
    if (interstitialQueue.empty()) {
        SetInterstitialButtonsInteractive(false);
        RequestTopPriorityInterstitial();
        return;
    }
    StartRoutine(SetSoundOffWithDelay());
    // The entry leaves the queue before the show starts, so anything that runs during the show
    // cannot pick the same loaded ad again. The plain pointer is taken first because the erase
    // destroys the queue's reference.
    BasicAdNetwork* next = interstitialQueue.front().Get();
    interstitialQueue.erase(interstitialQueue.begin());
    next->ShowInterstitialAd();
    if (interstitialQueue.empty()) SetInterstitialButtonsInteractive(false);
    RequestTopPriorityInterstitial();
}

// The stored action is not cleared here; it stays until a later ShowInterstitialAd replaces it.
void NorqUtilities::InterstitialCompleted() {
    StartRoutine(SetSoundOnWithDelay());
    RequestTopPriorityInterstitial();
    // A copy: the action may ask for another interstitial and replace the stored one.
    if (InterstitialAdAction action = interstitialAdCompleteAction) action();
}

void NorqUtilities::ShowVideoAd(RewardedVideoAction p_rewardedVideoCompleteAction,
                                RewardedVideoAction p_rewardedVideoNotAvailableAction,
                                const engine::Component* p_owner) {
    rewardedVideoNotAvailableAction = std::move(p_rewardedVideoNotAvailableAction);
    // Editor testing pays the reward at once, with no ad, no ticket and no change to the sound.
    if (ENABLE_EDITOR_TESTING && engine::Application::IsEditor()) {
        if (p_rewardedVideoCompleteAction) p_rewardedVideoCompleteAction();
        return;
    }
    while (!videoAdQueue.empty() && !videoAdQueue.front()) videoAdQueue.erase(videoAdQueue.begin());
    if (!videoAdQueue.empty()) {
        StartRoutine(SetSoundOffWithDelay());
        BasicAdNetwork* next = videoAdQueue.front().Get();
        videoAdQueue.erase(videoAdQueue.begin());
        // The new show's ticket replaces the last one: an earlier show pays nothing from now on.
        NorqRewardTicket& ticket = rewardTicket.emplace();
        ticket.adapter = next;
        ticket.reward = std::move(p_rewardedVideoCompleteAction);
        // Kept beside the reference because a null owner alone could mean either that none was
        // given or that it has gone since.
        ticket.boundToOwner = p_owner != nullptr;
        ticket.owner = p_owner;
        next->ShowVideoAd();
        // Read after ShowVideoAd so that the number belongs to this show. If the count is now 3, a
        // report for show 3 matches the ticket, while a late one for show 2 does not.
        ticket.show = next->VideoShowsStarted();
        RequestTopPriorityVideoAd();
        return;
    }
    // Nothing is shown: a ticket still open keeps its show, this call gets none.
    RequestTopPriorityVideoAd();
    if (RewardedVideoAction notAvailable = rewardedVideoNotAvailableAction) notAvailable();
}

// Only the action is dropped. The ticket itself stays, so the end of the running show is still
// recognised and VideoAdCompleted turns the sound back on.
void NorqUtilities::ForgetRewardedVideo(const engine::Component& p_owner) {
    if (rewardTicket && rewardTicket->boundToOwner && rewardTicket->owner.Get() == &p_owner)
        rewardTicket->reward = nullptr;
}

// Adapter and show number must both match, since one adapter can run many shows and two adapters
// can reach the same number.
bool NorqUtilities::IsTicketShow(const BasicAdNetwork* adapter, int show) const {
    return rewardTicket && adapter && rewardTicket->adapter.Get() == adapter &&
           rewardTicket->show == show;
}

// Sound and the next request follow the ticket's show even when its reward is gone; a report from
// another show changes neither.
void NorqUtilities::VideoAdCompleted(BasicAdNetwork* p_adNetworkImplement, int show) {
    const bool ticketShow = IsTicketShow(p_adNetworkImplement, show);
    if (ticketShow) {
        StartRoutine(SetSoundOnWithDelay());
        RequestTopPriorityVideoAd();
    }
    // The order of the test matters: the ticket may be read only once ticketShow has proved that
    // there is one.
    if (!ticketShow || !rewardTicket->Open()) {
        Norq::Log("Rewarded video: a reward of " +
                  (p_adNetworkImplement ? p_adNetworkImplement->KindName() : std::string("none")) +
                  " show " + std::to_string(show) +
                  " belongs to no open rewarded show; nothing is paid");
        return;
    }
    // The ticket ends before its action runs: the action may ask for the next show.
    RewardedVideoAction reward = std::move(rewardTicket->reward);
    // A moved-from function is not guaranteed to be empty, so it is cleared explicitly.
    rewardTicket->reward = nullptr;
    reward();
}

// The sound comes back whichever show ended, but the reward is dropped only if the show is the
// ticket's own.
void NorqUtilities::VideoAdEndedUnrewarded(BasicAdNetwork* p_adNetworkImplement, int show) {
    StartRoutine(SetSoundOnWithDelay());
    if (IsTicketShow(p_adNetworkImplement, show)) rewardTicket->reward = nullptr;
}

// Only the sound is restored: no completion action runs, and the queues and the reward ticket stay
// as they are.
void NorqUtilities::AdEndedWithoutCompletion(BasicAdNetwork* /*p_adNetworkImplement*/) {
    StartRoutine(SetSoundOnWithDelay());
}

}  // namespace services
