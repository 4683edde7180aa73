#include "services/NorqHubBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/video/VideoPlayer.h"
#include "services/CrossPromoAdType.h"
#include "services/NorqAdBands.h"
#include "services/NorqConsentPopUp.h"
#include "services/NorqCrossPromoBannerCanvasScript.h"
#include "services/NorqIronSourceImplementation.h"
#include "services/NorqMessagePanel.h"
#include "services/NorqParentalGate.h"
#include "services/NorqUnityAdsImplementation.h"
#include "services/NorqUtilities.h"
#include "ui/UIButton.h"
#include "ui/UIEventSystem.h"
#include "ui/UIFill.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIPopUp.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITools.h"

namespace services {

namespace {

// Keeps the hub's UI camera (a root object of its own) for exactly as long as its hub object:
// it survives scene changes with the hub and goes when the hub goes (a duplicate hub, say).
class NorqUICameraLink : public engine::Component {
  public:
    // Build fills this right after adding the component; left empty, it would make the first
    // Update destroy the camera.
    engine::Ref<engine::GameObject> hub;

  protected:
    void Update() override {
        // The camera is not a child of the hub object, so it has to remove itself once this
        // reference is empty.
        if (!hub) gameObject()->scene().Destroy(gameObject());
    }
};

constexpr engine::Color kInk{0.25f, 0.16f, 0.10f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// The position is relative to the parent. `active` sets only the object's own state, so an active
// child of a hidden canvas appears together with that canvas.
engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active = true,
                          engine::Vec3 at = {}) {
    engine::GameObject* object = ui::UITools::AddChild(parent, name);
    object->transform().localPosition = at;
    object->SetActive(active);
    return object;
}

ui::UISprite* Sprite(engine::GameObject* object, const char* picture, int width, int height,
                     int depth) {
    auto* sprite = object->AddComponent<ui::UISprite>();
    sprite->spriteName = picture;
    sprite->width = width;
    sprite->height = height;
    sprite->depth = depth;
    return sprite;
}

ui::UILabel* Label(engine::GameObject* parent, const char* name, const std::string& text,
                   engine::Vec3 at, int size, engine::Color color, int depth) {
    auto* label = Child(parent, name, true, at)->AddComponent<ui::UILabel>();
    label->text = text;
    label->fontSize = size;
    label->fontPath = engine::Font::kBoldPath;
    label->color = color;
    label->depth = depth;
    return label;
}

// The box is the press area and is separate from the drawn size, so a caller that changes a
// picture's size must pass the new numbers here too.
ui::UIButton* Tappable(engine::GameObject* object, int width, int height) {
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = {static_cast<float>(width), static_cast<float>(height), 0};
    return object->AddComponent<ui::UIButton>();
}

// Takes up two depths, `depth` for the plate and `depth + 1` for the text, so the next depth must
// be free for the label to stay on top of its own plate.
ui::UIButton* TextButton(engine::GameObject* parent, const char* name, const std::string& text,
                         engine::Vec3 at, int width, int depth) {
    engine::GameObject* object = Child(parent, name, true, at);
    Sprite(object, "panel_title", width, 90, depth);
    Label(object, "label", text, {0, 4, 0}, 34, kWhite, depth + 1);
    return Tappable(object, width, 90);
}

// A consent pop-up for a screen of `width` x `height` UI units.
engine::GameObject* ConsentPopUp(engine::GameObject* root, NorqUtilities* hub, const char* name,
                                 int width, int height) {
    engine::GameObject* popup = Child(root, name, false);
    popup->AddComponent<NorqConsentPopUp>()->ownEventMask = 1 << NorqHubBuilder::kLayer;
    // It stands on top until it is answered: the back key leaves it up.
    popup->AddComponent<ui::UIPopUp>();
    // A veil over the whole screen that takes every press.
    engine::GameObject* veil = Child(popup, "Veil");
    auto* shade = veil->AddComponent<ui::UIFill>();
    shade->width = width + 40;
    shade->height = height + 40;
    shade->depth = 10;
    shade->color = {0.1f, 0.1f, 0.1f, 0.6f};
    shade->backdrop = true;  // game time stands still under the question
    Tappable(veil, width + 40, height + 40);
    const bool portrait = height > width;
    const int panelWidth = portrait ? width - 80 : 900;
    Sprite(Child(popup, "Panel"), "panel_background", panelWidth, portrait ? 760 : 520, 11);
    const int top = portrait ? 300 : 190;
    Label(popup, "Title", "Ads that fit you?", {0, static_cast<float>(top), 0}, 44, kInk, 12);
    Label(popup, "Message",
          portrait ? "May we show ads\nchosen for you?\nYou can play either way."
                   : "May we show ads chosen for you?\nYou can play either way.",
          {0, static_cast<float>(top - (portrait ? 150 : 110)), 0}, 32, kInk, 12);
    const float buttonsY = portrait ? -120.0f : -60.0f;
    const float spread = portrait ? 150.0f : 200.0f;
    TextButton(popup, "Button_Yes", "Yes", {-spread, buttonsY, 0}, 260, 13)
        ->onClick.Add(hub, std::function<void(NorqUtilities&)>(
                               [](NorqUtilities& h) { h.ConsentReceived(true); }));
    TextButton(popup, "Button_No", "No", {spread, buttonsY, 0}, 260, 13)
        ->onClick.Add(hub, std::function<void(NorqUtilities&)>(
                               [](NorqUtilities& h) { h.ConsentReceived(false); }));
    TextButton(popup, "Button_PrivacyPolicy", "Privacy policy",
               {0, buttonsY - (portrait ? 170.0f : 130.0f), 0}, 380, 13)
        ->onClick.Add(hub, &NorqUtilities::Button_PrivacyPolicyLinkClicked);
    return popup;
}

// A child canvas whose units are the game's UI units (NorqAdBands): the hub's own root maps one
// unit to one pixel. Returns the canvas and the screen's width in those units.
engine::GameObject* BandCanvas(engine::GameObject* root, const char* name, int width, int height,
                               float& unitsWide) {
    engine::GameObject* canvas = Child(root, name);
    const float scale = static_cast<float>(std::max(height, 1)) / NorqAdBands::kScreenHeight;
    canvas->transform().localScale = {scale, scale, 1};
    unitsWide = static_cast<float>(width) / scale;
    return canvas;
}

// The middle of the band the mediation banner leaves free, from the screen's middle.
float FreeBandMiddle(const HubSettings& settings) {
    const float middle = NorqAdBands::kScreenHeight / 2 - NorqAdBands::kHeight / 2;
    return settings.ironSourceBannerPosition == HubSettings::BannerPosition::Top ? -middle : middle;
}

// The nine banner placements along the screen's top and bottom edges: the top row in the top
// band, the bottom row in the bottom band, the middle row at the same horizontal places in the
// band the mediation banner leaves free (in the screen's middle a banner would lie over the
// plate, and a bite would leave the game).
void BannerCanvas(engine::GameObject* root, const HubSettings& settings, int width, int height) {
    float wide = 0;
    engine::GameObject* canvas =
        BandCanvas(root, "NorqCrossPromoBannerCanvas", width, height, wide);
    auto* script = canvas->AddComponent<NorqCrossPromoBannerCanvasScript>();
    constexpr int kWide = NorqAdBands::kBannerWidth, kHigh = NorqAdBands::kBannerHeight;
    const float edge = (NorqAdBands::kScreenHeight - kHigh) / 2;
    const float xs[3] = {-(wide - kWide) / 2, 0, (wide - kWide) / 2};
    const float ys[3] = {edge, FreeBandMiddle(settings), -edge};
    for (int i = 0; i <= static_cast<int>(CrossPromoAdType::BannerBottomRight); ++i) {
        const std::string name = CrossPromoAdTypeName(static_cast<CrossPromoAdType>(i));
        engine::GameObject* placement =
            Child(canvas, name.c_str(), false, {xs[i % 3], ys[i / 3], 0});
        auto* picture = placement->AddComponent<ui::UITexture>();
        picture->width = kWide;
        picture->height = kHigh;
        picture->depth = 5;
        Tappable(placement, kWide, kHigh)
            ->onClick.Add(script, &NorqCrossPromoBannerCanvasScript::BannerClicked);
    }
}

// The video at the right end of the band the mediation banner leaves free, the promoted game's
// name on a dark strip at its left.
void VideoCanvas(engine::GameObject* root, const HubSettings& settings, int width, int height) {
    float wide = 0;
    engine::GameObject* canvas = BandCanvas(root, "NorqCrossPromoVideoCanvas", width, height, wide);
    constexpr int kWide = NorqAdBands::kVideoWidth, kHigh = NorqAdBands::kVideoHeight;
    constexpr int kStrip = 280;  // room for the name beside the video
    const engine::Vec3 corner{(wide - kWide) / 2, FreeBandMiddle(settings), 0};
    engine::GameObject* holder = Child(canvas, "CrossPromoVideoHolder", false, corner);
    const float nameMiddle = -(kWide + kStrip) / 2.0f;
    Label(holder, "Text_Label_Name", "", {nameMiddle, 0, 0}, 28, kWhite, 7);
    auto* strip = Child(holder, "NameStrip", true, {nameMiddle, 0, 0})->AddComponent<ui::UIFill>();
    strip->width = kStrip;
    strip->height = kHigh;
    strip->depth = 5;
    // Opaque: the plate picture the eating starts from is read from the drawn screen, hub
    // included, and a see-through strip would show darker over its own copy.
    strip->color = {0.16f, 0.14f, 0.2f, 1};
    auto* screen = holder->AddComponent<ui::UITexture>();
    screen->width = kWide;
    screen->height = kHigh;
    screen->depth = 6;
    auto* player = Child(canvas, "CrossPromoVideoPlayer")->AddComponent<engine::VideoPlayer>();
    player->SetLooping(true);
}

engine::GameObject* MessagePopUp(engine::GameObject* root) {
    engine::GameObject* popup = Child(root, "NorqMessagePanel", false);
    Sprite(Child(popup, "Panel"), "panel_background", 760, 420, 20);
    auto* panel = popup->AddComponent<NorqMessagePanel>();
    popup->AddComponent<ui::UIPopUp>()->onBack.Add(panel, &NorqMessagePanel::Button_OkayClicked);
    panel->text_title = Label(popup, "Title", "", {0, 130, 0}, 40, kInk, 21);
    panel->text_message = Label(popup, "Message", "", {0, 20, 0}, 30, kInk, 21);
    TextButton(popup, "Button_Okay", "OK", {0, -120, 0}, 240, 22)
        ->onClick.Add(panel, &NorqMessagePanel::Button_OkayClicked);
    return popup;
}

// The grown-ups' gate over a screen of `width` x `height` UI units, above every other canvas of
// the hub (the consent pop-up included): a backdrop that takes every press (the wrong answer),
// the written question, the number buttons (a row, or two rows on a narrow screen) and a cancel
// button. The targets keep clear of the screen's top and bottom 110 units, where the banners go.
NorqParentalGate* ParentalGate(engine::GameObject* root, int width, int height) {
    engine::GameObject* canvas = Child(root, "NorqParentalGateCanvas", false);
    canvas->AddComponent<NorqConsentPopUp>()->ownEventMask = 1 << NorqHubBuilder::kLayer;
    auto* gate = canvas->AddComponent<NorqParentalGate>();
    canvas->AddComponent<ui::UIPopUp>()->onBack.Add(gate, &NorqParentalGate::CancelClicked);
    constexpr int kDepth = 40;
    engine::GameObject* backdrop = Child(canvas, "Backdrop");
    auto* shade = backdrop->AddComponent<ui::UIFill>();
    shade->width = width + 40;
    shade->height = height + 40;
    shade->depth = kDepth;
    shade->color = {0.08f, 0.10f, 0.16f, 0.92f};
    shade->backdrop = true;
    Tappable(backdrop, width + 40, height + 40);
    backdrop->AddComponent<NorqParentalGateBackdrop>()->gate = gate;
    const bool portrait = height > width;
    gate->portrait = portrait;
    gate->question =
        Label(canvas, "Question", "", {0, portrait ? 360.0f : 180.0f, 0}, 44, kWhite, kDepth + 2);
    constexpr int kTile = 140;
    static_assert(kTile >= NorqParentalGate::kMinTarget);
    for (int slot = 0; slot < NorqParentalGate::kAnswers; ++slot) {
        // A row 200 units apart; two rows of two on a narrow screen.
        const engine::Vec3 at =
            portrait ? engine::Vec3{slot % 2 == 0 ? -110.0f : 110.0f, slot < 2 ? 110.0f : -90.0f, 0}
                     : engine::Vec3{-300.0f + 200.0f * slot, 10, 0};
        engine::GameObject* button =
            Child(canvas, ("Button_Answer" + std::to_string(slot + 1)).c_str(), true, at);
        NorqParentalGate::AnswerSlot& answer = gate->answers[slot];
        answer.button = button;
        answer.face = Sprite(button, "gate/number_tile", kTile, kTile, kDepth + 3);
        answer.label = Label(button, "label", "", {0, 4, 0}, 72, kInk, kDepth + 4);
        Tappable(button, kTile, kTile)
            ->onClick.Add(gate, std::function<void(NorqParentalGate&)>(
                                    [slot](NorqParentalGate& g) { g.AnswerClicked(slot); }));
    }
    engine::GameObject* cancel =
        Child(canvas, "Button_Cancel", true, {0, portrait ? -330.0f : -170.0f, 0});
    Sprite(cancel, "panel_title", 300, NorqParentalGate::kMinTarget + 14, kDepth + 3);
    Label(cancel, "label", "Cancel", {0, 4, 0}, 36, kWhite, kDepth + 4);
    Tappable(cancel, 300, NorqParentalGate::kMinTarget + 14)
        ->onClick.Add(gate, &NorqParentalGate::CancelClicked);
    return gate;
}

}  // namespace

NorqUtilities* NorqHubBuilder::Build(engine::Scene& scene, const HubSettings& settings,
                                     const engine::ScreenSettings& screen) {
    engine::GameObject* root = scene.CreateObject("NorqUtilities");
    root->SetActive(false);
    root->layer = kLayer;
    root->transform().localPosition = {kOffsetX, 0, 0};

    auto* mediation = root->AddComponent<NorqIronSourceImplementation>();
    mediation->appKeyAndroid = settings.ironSourceAppKey;
    mediation->bannerPosition =
        settings.ironSourceBannerPosition == HubSettings::BannerPosition::Top
            ? sdk::BannerPosition::Top
            : sdk::BannerPosition::Bottom;
    auto* videoAds = root->AddComponent<NorqUnityAdsImplementation>();
    videoAds->ANDROIDID = settings.unityAdsGameId;
    videoAds->TEST_MODE = settings.unityAdsTestMode;
    videoAds->rewardedVideoPlacementString = settings.unityAdsRewardedPlacement;
    videoAds->videoPlacementString = settings.unityAdsVideoPlacement;

    auto* hub = root->AddComponent<NorqUtilities>();
    hub->androidTarget = settings.storeTarget == HubSettings::StoreTarget::Amazon
                             ? NorqUtilities::AndroidTarget::Amazon
                             : NorqUtilities::AndroidTarget::GooglePlay;
    hub->gameBundle = settings.packageName;
    hub->domain = settings.publisherKey;
    hub->baseUrl = settings.baseUrl;
    hub->requestTimeoutSeconds = settings.requestTimeoutSeconds;
    hub->orientation = settings.orientation == HubSettings::Orientation::Portrait
                           ? NorqUtilities::AppOrientation::portrait
                           : NorqUtilities::AppOrientation::landscape;
    hub->buildSettings = settings;

    // The hub's own UI: a root, a camera drawn after the game's that does not clear the frame,
    // and a panel above everything of the game.
    auto* uiRoot = root->AddComponent<ui::UIRoot>();
    uiRoot->manualHeight = screen.height;
    engine::Camera* camera = uiRoot->MakeCamera(1 << kLayer);
    camera->depth = 100;
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    camera->gameObject()->name = "NorqUICamera";
    camera->gameObject()->layer = kLayer;
    camera->gameObject()->SetSurviveSceneChanges(true);
    camera->gameObject()->AddComponent<NorqUICameraLink>()->hub = root;
    root->AddComponent<ui::UIPanel>()->depth = 100;

    const int width = screen.width, height = screen.height;
    BannerCanvas(root, settings, width, height);
    VideoCanvas(root, settings, width, height);
    Child(root, "NorqPreLoaderCanvas");
    engine::GameObject* share = Child(root, "NorqSocialShareCanvas");
    Child(Child(share, "SocialSharePanel"), "Image_SocialShareTexture")
        ->AddComponent<ui::UITexture>();
    hub->consentPopUpPortrait = ConsentPopUp(root, hub, "ConsentPopUpPortrait", width, height);
    hub->consentPopUpLandscape = ConsentPopUp(root, hub, "ConsentPopUpLandscape", width, height);
    hub->norqMessagePanel = MessagePopUp(root);
    hub->facebookConnectCanvas = Child(root, "FacebookConnectCanvas", false);
    hub->parentalGate = ParentalGate(root, width, height);

    root->SetActive(true);
    return hub;
}

}  // namespace services
