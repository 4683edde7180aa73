#include "services/NorqHubBuilder.h"

#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/VideoPlayer.h"
#include "services/CrossPromoAdType.h"
#include "services/NorqCrossPromoBannerCanvasScript.h"
#include "services/NorqIronSourceImplementation.h"
#include "services/NorqUnityAdsImplementation.h"
#include "services/NorqUtilities.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace services {

namespace {
engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const char* name,
                          bool active = true) {
    engine::GameObject* object = scene.CreateObject(name, parent);
    object->SetActive(active);
    return object;
}
}  // namespace

NorqUtilities* NorqHubBuilder::Build(engine::Scene& scene, const engine::Settings& settings) {
    engine::GameObject* root = scene.CreateObject("NorqUtilities");
    root->SetActive(false);

    auto* mediation = root->AddComponent<NorqIronSourceImplementation>();
    mediation->appKeyAndroid = settings.ironSourceAppKey;
    mediation->bannerPosition =
        settings.ironSourceBannerPosition == engine::Settings::BannerPosition::Top
            ? sdk::BannerPosition::Top
            : sdk::BannerPosition::Bottom;
    auto* videoAds = root->AddComponent<NorqUnityAdsImplementation>();
    videoAds->ANDROIDID = settings.unityAdsGameId;
    videoAds->TEST_MODE = settings.unityAdsTestMode;
    videoAds->rewardedVideoPlacementString = settings.unityAdsRewardedPlacement;
    videoAds->videoPlacementString = settings.unityAdsVideoPlacement;

    auto* hub = root->AddComponent<NorqUtilities>();
    hub->androidTarget = settings.storeTarget == engine::Settings::StoreTarget::Amazon
                             ? NorqUtilities::AndroidTarget::Amazon
                             : NorqUtilities::AndroidTarget::GooglePlay;
    hub->gameBundle = settings.packageName;
    hub->domain = settings.publisherKey;
    hub->baseUrl = settings.baseUrl;
    hub->orientation = settings.orientation == engine::Settings::Orientation::Portrait
                           ? NorqUtilities::AppOrientation::portrait
                           : NorqUtilities::AppOrientation::landscape;

    engine::GameObject* banner = Child(scene, root, "NorqCrossPromoBannerCanvas");
    banner->AddComponent<NorqCrossPromoBannerCanvasScript>();
    for (int i = 0; i <= static_cast<int>(CrossPromoAdType::BannerBottomRight); ++i) {
        const std::string name = CrossPromoAdTypeName(static_cast<CrossPromoAdType>(i));
        Child(scene, banner, name.c_str(), false)->AddComponent<ui::UITexture>();
    }
    engine::GameObject* videoCanvas = Child(scene, root, "NorqCrossPromoVideoCanvas");
    engine::GameObject* holder = Child(scene, videoCanvas, "CrossPromoVideoHolder", false);
    Child(scene, holder, "Text_Label_Name")->AddComponent<ui::UILabel>();
    Child(scene, videoCanvas, "CrossPromoVideoPlayer")->AddComponent<engine::VideoPlayer>();
    Child(scene, root, "NorqPreLoaderCanvas");
    Child(scene, root, "NorqSocialShareCanvas");
    hub->consentPopUpPortrait = Child(scene, root, "ConsentPopUpPortrait", false);
    hub->consentPopUpLandscape = Child(scene, root, "ConsentPopUpLandscape", false);
    hub->norqMessagePanel = Child(scene, root, "NorqMessagePanel", false);
    hub->facebookConnectCanvas = Child(scene, root, "FacebookConnectCanvas", false);

    root->SetActive(true);
    return hub;
}

}  // namespace services
