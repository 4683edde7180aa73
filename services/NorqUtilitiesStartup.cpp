// The hub's start-up: the consent question (asked once per installation, freezing game time
// until it is answered; behind the grown-ups' gate when that is on), the delayed heavy
// initialisation that finds the library's canvases and starts the remote configuration, audio
// paused while the app is in the background, and the small screens (preloader, social connect
// screen, privacy-policy link).
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/system/Application.h"
#include "engine/system/Preferences.h"
#include "engine/video/VideoPlayer.h"
#include "services/BasicAdNetwork.h"
#include "services/Norq.h"
#include "services/NorqParentalGate.h"
#include "services/NorqUtilities.h"
#include "ui/PictureLibrary.h"
#include "ui/UITexture.h"

namespace services {

namespace {
// The key has two uses: its presence means the question was answered, and its value says how, 1
// for yes and 0 for no.
constexpr const char* kConsentKey = "USERCONSENT";
constexpr double kSoundDelaySeconds = 0.01;

// Looks one level down only and compares names exactly; the first match wins, and null means there
// is none. Deeper objects are reached by calling it again on the result, as the canvas lookups
// below do.
engine::GameObject* DirectChild(const engine::GameObject& parent, const std::string& name) {
    for (engine::Transform* child : parent.transform().children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}
}  // namespace

void NorqUtilities::StartUp() {
    for (const auto& object : customVideoCrossPromoObjects)
        if (object) object->SetActive(false);

    // Only the pop-up of the chosen orientation has to be there. Without it the question cannot be
    // asked, so start-up ends before time is frozen or any service begins.
    if (orientation == AppOrientation::portrait && !consentPopUpPortrait) {
        engine::Log::Error(
            "Consent Pop Up Portrait Reference Is Null! NorqUtilities Not Initialized!");
        return;
    }
    if (orientation == AppOrientation::landscape && !consentPopUpLandscape) {
        engine::Log::Error(
            "Consent Pop Up Landsacape Reference Is Null! NorqUtilities Not Initialized!");
        return;
    }
    engine::Preferences* prefs = engine().services().preferences;
    // The presence of the key decides, not its value, so a player who said no is not asked again.
    // Without a preferences service there is no record and the question is put.
    if (prefs && prefs->HasKey(kConsentKey)) {
        StartRoutine(InitializeNorqUtilitiesHeavyFunctions(true));
        return;
    }
    engine::Ref<engine::GameObject> popup =
        orientation == AppOrientation::portrait ? consentPopUpPortrait : consentPopUpLandscape;
    // The flag and the freeze come before the gate because, with parentalGate off,
    // ThroughParentalGate runs the first callback at once.
    askingForConsent = true;
    engine().time().SetTimeScale(0);
    // The pop-up is captured by value as the gate may answer after StartUp has returned, and it is
    // checked again when the answer comes.
    ThroughParentalGate(
        [popup] {
            if (popup) popup->SetActive(true);
        },
        [this] { ConsentTurnedAway(); });
}

// Undoes what StartUp did before the gate. No answer is written, so the key stays absent and the
// next start asks again.
void NorqUtilities::ConsentTurnedAway() {
    engine::Log::Info(
        "services: consent question turned away at the grown-ups' gate: no services this run, "
        "asked again at the next start");
    askingForConsent = false;
    engine().time().SetTimeScale(1);
}

// False covers a refusal, a question not yet answered and a missing preferences service alike;
// only a stored 1 is consent.
bool NorqUtilities::USERCONSENT() const {
    engine::Preferences* prefs = engine().services().preferences;
    return prefs && prefs->GetInt(kConsentKey, 0) == 1;
}

void NorqUtilities::SetUSERCONSENT(bool value) {
    if (engine::Preferences* prefs = engine().services().preferences)
        prefs->SetInt(kConsentKey, value ? 1 : 0);
}

// GooglePlay enables both adapters and Amazon disables both. Any other value is stored, but leaves
// the adapters as they are.
void NorqUtilities::SetEditorSettings(AndroidTarget p_target) {
    androidTarget = p_target;
    const bool enable = p_target == AndroidTarget::GooglePlay;
    if (p_target != AndroidTarget::GooglePlay && p_target != AndroidTarget::Amazon) return;
    for (BasicAdNetwork* adapter : {MediationAdapter(), VideoAdsAdapter()})
        if (adapter) adapter->SetEnabled(enable);
}

// Takes the answer, yes or no. Both pop-ups are closed whatever the orientation, and the services
// start after a refusal too; USERCONSENT() tells the two apart.
void NorqUtilities::ConsentReceived(bool p_consent) {
    if (engine::GameObject* popup = consentPopUpPortrait.Get()) popup->SetActive(false);
    if (engine::GameObject* popup = consentPopUpLandscape.Get()) popup->SetActive(false);
    // Answered another way (the command line) while the gate still stood before the question.
    if (askingForConsent && parentalGate) parentalGate->Dismiss();
    askingForConsent = false;
    // Stored before the initialisation starts, so what runs from there already reads the new
    // answer.
    SetUSERCONSENT(p_consent);
    engine().time().SetTimeScale(1);
    StartRoutine(InitializeNorqUtilitiesHeavyFunctions(false));
}

// A domain without a row in the policy table has no address, and the tap then does nothing.
void NorqUtilities::Button_PrivacyPolicyLinkClicked() {
    if (std::optional<std::string> address = buildSettings.PrivacyPolicyAddress(domain))
        OpenLinkOut(*address);
}

void NorqUtilities::OnHideUnity(bool p_isGameShown) {
    engine().time().SetTimeScale(p_isGameShown ? 1 : 0);
}

// StartUp passes true when consent is already on record, and the work waits one second;
// ConsentReceived passes false and it begins without that wait.
engine::Routine NorqUtilities::InitializeNorqUtilitiesHeavyFunctions(bool p_wait) {
    if (p_wait) co_await engine::WaitForSeconds(1);
    engine::GameObject& self = *gameObject();
    // A missing child leaves the earlier reference in place here, while bannerCanvas below is
    // overwritten with null.
    if (engine::GameObject* child = DirectChild(self, "NorqBannerAdCanvas"))
        norqBannerAdCanvas = child;
    bannerCanvas = DirectChild(self, "NorqCrossPromoBannerCanvas");
    if (engine::GameObject* videoCanvas = DirectChild(self, "NorqCrossPromoVideoCanvas")) {
        crossPromoVideoHolder = DirectChild(*videoCanvas, "CrossPromoVideoHolder");
        if (engine::GameObject* player = DirectChild(*videoCanvas, "CrossPromoVideoPlayer"))
            crossPromoVideoPlayer = player->GetComponent<engine::VideoPlayer>();
    }
    if (engine::GameObject* share = DirectChild(self, "NorqSocialShareCanvas")) {
        socialSharePanel = share;
        engine::GameObject* panel = DirectChild(*share, "SocialSharePanel");
        // The slot sits two levels below the share canvas. If either level is missing the result
        // is null, and the picture is loaded but assigned to nothing.
        engine::GameObject* slot =
            panel ? DirectChild(*panel, "Image_SocialShareTexture") : nullptr;
        image_socialShareTexture = slot ? slot->GetComponent<ui::UITexture>() : nullptr;
        // The picture is optional: without it the slot keeps what the scene gave it.
        if (ui::PictureLibrary::Default().Has("NorqResources/socialShareTexture")) {
            socialShareTexture =
                ui::PictureLibrary::Default().Get("NorqResources/socialShareTexture");
            if (image_socialShareTexture)
                image_socialShareTexture->mainTexture = socialShareTexture;
        }
        // Hidden only after its parts have been found; the references stay valid for showing it
        // later.
        share->SetActive(false);
    }
    if (engine::GameObject* preloader = DirectChild(self, "NorqPreLoaderCanvas")) {
        norqPreLoaderCanvas = preloader;
        preloader->SetActive(false);
    }
    // Three cases: a bundle without a server address starts the ad networks directly, a bundle
    // with one goes through the remote configuration, and no bundle starts no ad network.
    if (!gameBundle.empty() && baseUrl.empty()) {
        engine::Log::Info(
            "services: no configuration server address; the ad networks start with the defaults");
        StartAdNetwork("ADNETWORK INITIALIZED WITHOUT A CONFIGURATION SERVER");
    } else if (!gameBundle.empty()) {
        StartRoutine(SelectAdNetwork());
        // Runs beside the configuration request. Should more than one path reach StartAdNetwork,
        // its flag lets only the first do the work.
        StartRoutine(StartAdNetworkAfterDelay());
    } else {
        Norq::LogError("Game Bundle Not Set");
    }
    // The buttons stay off until the next InterstitialLoadSuccess turns them on.
    SetInterstitialButtonsInteractive(false);
}

void NorqUtilities::SetSoundOff() {
    StartRoutine(SetSoundOffWithDelay());
}
void NorqUtilities::SetSoundOn() {
    StartRoutine(SetSoundOnWithDelay());
}

// The audio system is fetched after the wait, so the pointer is current when used. Pausing is a
// single switch, not a count: ads and the app's own pause share it, and the last call to land
// decides.
engine::Routine NorqUtilities::SetSoundOffWithDelay() {
    co_await engine::WaitForSeconds(kSoundDelaySeconds);
    if (engine::AudioSystem* audio = engine().services().audio) audio->SetPaused(true);
}

engine::Routine NorqUtilities::SetSoundOnWithDelay() {
    co_await engine::WaitForSeconds(kSoundDelaySeconds);
    if (engine::AudioSystem* audio = engine().services().audio) audio->SetPaused(false);
}

// Uses the same delayed routines as the ads, so both kinds of pause take the same path.
void NorqUtilities::OnApplicationPause(bool paused) {
    if (paused)
        SetSoundOff();
    else
        SetSoundOn();
}

void NorqUtilities::ShowPreLoader() {
    if (engine::GameObject* preloader = norqPreLoaderCanvas.Get()) preloader->SetActive(true);
}

void NorqUtilities::HidePreLoader() {
    if (engine::GameObject* preloader = norqPreLoaderCanvas.Get()) preloader->SetActive(false);
}

// The flag is set even when there is no canvas to show, so it records the request rather than what
// is on screen.
void NorqUtilities::ShowFacebookConnectScreen() {
    if (engine::GameObject* canvas = facebookConnectCanvas.Get()) canvas->SetActive(true);
    showingFacebookConnect = true;
}

void NorqUtilities::HideFacebookConnectScreen() {
    StartRoutine(HideWithDelay());
}

// The screen and its flag last two more seconds after the hide request, and both change together.
engine::Routine NorqUtilities::HideWithDelay() {
    co_await engine::WaitForSeconds(2);
    if (engine::GameObject* canvas = facebookConnectCanvas.Get()) canvas->SetActive(false);
    showingFacebookConnect = false;
}

}  // namespace services
