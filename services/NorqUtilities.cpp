#include "services/NorqUtilities.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VideoPlayer.h"
#include "services/NorqMessagePanel.h"

namespace services {

engine::Ref<NorqUtilities>& NorqUtilities::StoredInstance() {
    static engine::Ref<NorqUtilities> stored;
    return stored;
}

NorqUtilities* NorqUtilities::Instance() {
    return StoredInstance().Get();
}

// ---- identity -----------------------------------------------------------------------------

void NorqUtilities::Awake() {
    if (!ClaimInstance()) return;
    // Consent, configuration and the ad networks start from here.
}

bool NorqUtilities::ClaimInstance() {
    engine::GameObject* self = gameObject();
    self->SetSurviveSceneChanges(true);
    if (self->scene().FindObjectsOfType<NorqUtilities>().size() >= 2) {
        self->scene().Destroy(self);
        return false;
    }
    if (!StoredInstance()) StoredInstance() = this;
    return true;
}

// ---- entry points -------------------------------------------------------------------------

void NorqUtilities::ShowInterstitialAd(bool /*p_rateContolled*/,
                                       InterstitialAdAction /*p_interstitialAdCompleteAction*/) {
    // Interstitials come from interstitialQueue, which stays empty until the ad networks are
    // started: nothing is shown and the action never runs.
}

void NorqUtilities::ShowVideoAd(RewardedVideoAction p_rewardedVideoCompleteAction,
                                RewardedVideoAction p_rewardedVideoNotAvailableAction) {
    rewardedVideoCompleteAction = std::move(p_rewardedVideoCompleteAction);
    rewardedVideoNotAvailableAction = std::move(p_rewardedVideoNotAvailableAction);
    if (videoAdQueue.empty()) {
        // Run a copy: the action may ask for another video and replace the stored one.
        if (RewardedVideoAction notAvailable = rewardedVideoNotAvailableAction) notAvailable();
    }
}

void NorqUtilities::ShowCrossPromo() {
    if (fetchedGameCrossPromoAdType == CrossPromoAdType::Video) {
        if (engine::GameObject* holder = crossPromoVideoHolder.Get()) {
            holder->SetActive(true);
            if (engine::VideoPlayer* player = crossPromoVideoPlayer.Get()) player->Play();
        }
        return;
    }
    if (engine::GameObject* canvas = bannerCanvas.Get()) {
        engine::Log::Info("setting banner canvas on");
        canvas->SetActive(true);
    }
}

void NorqUtilities::HideCrossPromo() {
    if (local_isConsistent) return;
    engine::GameObject* shown = fetchedGameCrossPromoAdType == CrossPromoAdType::Video
                                    ? crossPromoVideoHolder.Get()
                                    : bannerCanvas.Get();
    if (shown) shown->SetActive(false);
}

// ---- message popup ------------------------------------------------------------------------

void NorqUtilities::ShowMessagePopUp(std::string_view p_title, std::string_view p_message) {
    engine::GameObject* popup = norqMessagePanel.Get();
    if (!popup) {
        engine::Log::Warning("NorqUtilities: no message popup is set; message '" +
                             std::string(p_title) + "' is not shown");
        return;
    }
    popup->SetActive(true);
    if (NorqMessagePanel* panel = popup->GetComponentInChildren<NorqMessagePanel>())
        panel->ShowMessage(p_title, p_message);
    else
        engine::Log::Warning("NorqUtilities: the message popup has no NorqMessagePanel");
}

void NorqUtilities::HideMessagePopUp() {
    if (engine::GameObject* popup = norqMessagePanel.Get()) popup->SetActive(false);
}

}  // namespace services
