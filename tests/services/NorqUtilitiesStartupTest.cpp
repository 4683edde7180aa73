/*
 * Builds hubs and steps frames by hand to pin down when each stage of their start happens. With a
 * stored USERCONSENT the start runs after 1 s; without one, game time stands still until
 * ConsentReceived is called, which starts the hub at once. The ad networks follow within about 6
 * s. Preferences and settings are shared through the fixture, so they must be set before a hub is
 * built. The later fixture answers the pop-up through the press routers instead of calling the
 * hub.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/render/Camera.h"
#include "services/NorqGame.h"
#include "ui/UIEventSystem.h"
#include "ui/UIRoot.h"

namespace services {
namespace {

class HubStartup : public testing::HubFixture {};

TEST_F(HubStartup, FirstRunAsksAndFreezesTimeUntilTheAnswerThenStartsAtOnce) {
    for (bool portrait : {false, true}) {
        for (bool answer : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "portrait " << portrait << " answer " << answer);
            engine::Engine run;  // a fresh install each time
            run.services() = world.services();
            // The preferences are shared by all four rounds. The previous round's stored answer
            // has to go, or this hub would find it and not ask.
            prefs.DeleteAll();
            // Both SDK objects are made anew in each round, so the checks for "not initialized"
            // can't be upset by the round before.
            sdk::MediationAgent agent;
            sdk::VideoAds ads;
            settings.orientation =
                portrait ? HubSettings::Orientation::Portrait : HubSettings::Orientation::Landscape;
            NorqUtilities* first = NorqHubBuilder::Build(run.scene(), settings);
            engine::GameObject* asked =
                portrait ? first->consentPopUpPortrait.Get() : first->consentPopUpLandscape.Get();
            engine::GameObject* other =
                portrait ? first->consentPopUpLandscape.Get() : first->consentPopUpPortrait.Get();
            EXPECT_TRUE(asked->activeSelf());
            EXPECT_FALSE(other->activeSelf());
            EXPECT_TRUE(first->IsAskingForConsent());
            EXPECT_EQ(run.time().timeScale(), 0.0);
            // 900 frames are 15 s of real steps, well past the 1 s and 6 s waits of a normal
            // start. With the time scale at 0 none of it counts as game time, so those waits can't
            // run out.
            for (int i = 0; i < 900; ++i) run.RunFrame(1.0 / 60.0);
            // Nothing started while the question is open: no SDK knows anything yet.
            EXPECT_FALSE(agent.IsInitialized());
            EXPECT_FALSE(ads.IsInitialized());
            EXPECT_FALSE(first->bannerCanvas);

            first->ConsentReceived(answer);
            EXPECT_FALSE(asked->activeSelf());
            EXPECT_EQ(prefs.GetInt("USERCONSENT", -1), answer ? 1 : 0);
            EXPECT_EQ(run.time().timeScale(), 1.0);
            EXPECT_TRUE(first->bannerCanvas);  // the heavy start ran at once
            // The networks' fallback is due 6 s after the start, which is 360 frames; the extra
            // one keeps rounding in the summed frame times from deciding the result.
            for (int i = 0; i < 6 * 60 + 1; ++i) run.RunFrame(1.0 / 60.0);
            EXPECT_TRUE(first->ADNETWORKSTARTED);
            EXPECT_EQ(agent.Consent(), answer);
            EXPECT_EQ(ads.MetaDataValue("gdpr", "consent"), answer ? "true" : "false");
        }
    }
}

TEST_F(HubStartup, ALaterRunAsksNothingAndStartsAfterOneSecond) {
    prefs.SetInt("USERCONSENT", 1);
    BuildHub();
    EXPECT_FALSE(hub->consentPopUpLandscape->activeSelf());
    EXPECT_FALSE(hub->IsAskingForConsent());
    EXPECT_EQ(world.time().timeScale(), 1.0);
    // 59 frames stop just short of 1 s, and the single frame below completes it, so the two checks
    // enclose the moment of the start.
    RunFrames(59);
    EXPECT_FALSE(hub->bannerCanvas);
    RunFrames(1);
    EXPECT_TRUE(hub->bannerCanvas);
    EXPECT_TRUE(hub->crossPromoVideoHolder);
    EXPECT_TRUE(hub->crossPromoVideoPlayer);
    EXPECT_FALSE(hub->norqPreLoaderCanvas->activeSelf());
    EXPECT_FALSE(hub->socialSharePanel->activeSelf());
    // Without an answer from the server the fallback starts the networks 6 s later.
    engine::LogCapture log;
    RunFrames(6 * 60);
    EXPECT_TRUE(log.Contains("ADNETWORK INITIALIZED FROM TIME EXPIRATION"));
    EXPECT_EQ(mediation.Consent(), true);
}

TEST_F(HubStartup, AMissingPopUpOrBundleKeepsTheServicesOff) {
    {
        engine::LogCapture log;
        engine::GameObject* root = world.scene().CreateObject("hub");
        // The object is inactive while the component is added and its orientation set, so the
        // check for the pop-up runs on activation, when landscape is already chosen.
        root->SetActive(false);
        auto* lone = root->AddComponent<NorqUtilities>();
        lone->orientation = NorqUtilities::AppOrientation::landscape;
        root->SetActive(true);
        EXPECT_TRUE(log.Contains(
            "Consent Pop Up Landsacape Reference Is Null! NorqUtilities Not Initialized!"));
        EXPECT_EQ(world.time().timeScale(), 1.0);
        // This hub has to be gone before BuildHub below, because a hub that finds another one in
        // place destroys itself.
        world.scene().DestroyImmediate(root);
    }
    // A stored 0 is an answer too, so the hub starts without asking. The networks stay off because
    // of the empty package name, even though 20 s is far beyond the 1 s plus 6 s they would
    // otherwise need.
    prefs.SetInt("USERCONSENT", 0);
    settings.packageName.clear();
    BuildHub();
    RunSeconds(20);
    EXPECT_TRUE(hub->bannerCanvas);
    EXPECT_FALSE(hub->ADNETWORKSTARTED);
    EXPECT_FALSE(mediation.IsInitialized());
}

TEST_F(HubStartup, ASecondHubDestroysItself) {
    prefs.SetInt("USERCONSENT", 1);
    NorqUtilities* first = BuildHub();
    NorqUtilities* second = NorqHubBuilder::Build(world.scene(), settings);
    // The reference turns false once its object is destroyed, whereas the plain pointer to the
    // second hub must not be used after that.
    engine::Ref<engine::GameObject> secondObject = second->gameObject();
    RunFrames(2);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(NorqUtilities::Instance(), first);
    // The duplicate's UI camera went with it: one camera and one press router for the hub.
    EXPECT_EQ(world.scene().FindObjectsOfType<engine::Camera>().size(), 1u);
}

TEST_F(HubStartup, TheBackgroundSilencesAudioAndTheForegroundBringsItBack) {
    prefs.SetInt("USERCONSENT", 1);
    BuildHub();
    world.SetApplicationPaused(true);
    EXPECT_FALSE(audio.IsPaused());  // 0.01 s of game time later
    // One frame of 1/60 s is about 0.017 s, enough to pass the 0.01 s delay.
    RunFrames(1);
    EXPECT_TRUE(audio.IsPaused());
    world.SetApplicationPaused(false);
    RunFrames(1);
    EXPECT_FALSE(audio.IsPaused());
}

TEST_F(HubStartup, SmallScreens) {
    prefs.SetInt("USERCONSENT", 1);
    BuildHub();
    RunSeconds(1);
    hub->ShowPreLoader();
    EXPECT_TRUE(hub->norqPreLoaderCanvas->activeSelf());
    hub->HidePreLoader();
    EXPECT_FALSE(hub->norqPreLoaderCanvas->activeSelf());

    // A pending hide still closes the connect screen when its 2 s are over.
    hub->ShowFacebookConnectScreen();
    hub->HideFacebookConnectScreen();
    RunSeconds(1);
    // Showing the screen again 1 s into the wait doesn't cancel the pending hide: at 2 s the
    // screen closes all the same.
    hub->ShowFacebookConnectScreen();
    EXPECT_TRUE(hub->showingFacebookConnect);
    RunSeconds(1);
    EXPECT_FALSE(hub->facebookConnectCanvas->activeSelf());
    EXPECT_FALSE(hub->showingFacebookConnect);

    hub->Button_PrivacyPolicyLinkClicked();
    // The changed domain finds no policy link, so the second click opens nothing and the list
    // keeps its one address.
    hub->domain = "ExampleKids";  // keys match exactly
    hub->Button_PrivacyPolicyLinkClicked();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});

    hub->SetEditorSettings(NorqUtilities::AndroidTarget::Amazon);
    EXPECT_FALSE(ironSource->enabled());
    EXPECT_FALSE(unityAds->enabled());
    hub->SetEditorSettings(NorqUtilities::AndroidTarget::GooglePlay);
    EXPECT_TRUE(ironSource->enabled());
    EXPECT_TRUE(unityAds->enabled());
}

}  // namespace
}  // namespace services

namespace services {
namespace {

using Lines = std::vector<std::string>;

class ConsentPopUp : public testing::HubFixture {
  protected:
    // Presses and releases at the same point with the same pointer number, which the router takes
    // as a click on whatever lies there.
    void Tap(ui::UIEventSystem& router, engine::Vec2 at) {
        router.Press(0, at);
        router.Release(0, at);
    }
};

TEST_F(ConsentPopUp, ItsButtonsAnswerAndItIsModalWhileShown) {
    struct Case {
        const char* what;
        engine::Vec2 at;  // screen pixels, origin at the bottom left of 1280 x 720
        int stored;       // -1: not answered
        Lines opened;
    };
    // The last point lies midway between the yes and no buttons at their height, so it shows that
    // a near miss neither answers nor reaches the game's UI behind the pop-up.
    const Case cases[] = {
        {"yes", {440, 300}, 1, {}},
        {"no", {840, 300}, 0, {}},
        {"privacy policy", {640, 170}, -1, {"https://example.com/privacy"}},
        {"beside the buttons", {640, 300}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine run;
        run.services() = world.services();
        prefs.DeleteAll();
        opened.clear();
        // The game's own UI with its press routing.
        engine::GameObject* gameUi = run.scene().CreateObject("UI Root");
        ui::UIEventSystem* gameRouter = gameUi->AddComponent<ui::UIRoot>()
                                            ->MakeCamera()
                                            ->gameObject()
                                            ->GetComponent<ui::UIEventSystem>();
        NorqUtilities* h = NorqHubBuilder::Build(run.scene(), settings);
        run.RunFrame(1.0 / 60.0);
        // The game's router is switched off while the question is open and comes back only with an
        // answer, which the check after the tap confirms for each case.
        EXPECT_FALSE(gameRouter->enabled());
        ui::UIEventSystem* router = nullptr;
        // The scene now holds the game's router and the hub's. The hub's is the one whose mask has
        // just the bit of the hub's layer.
        for (ui::UIEventSystem* r : run.scene().FindObjectsOfType<ui::UIEventSystem>())
            if (r->eventMask == 1 << NorqHubBuilder::kLayer) router = r;
        ASSERT_NE(router, nullptr);
        Tap(*router, c.at);
        EXPECT_EQ(prefs.GetInt("USERCONSENT", -1), c.stored);
        EXPECT_EQ(h->IsAskingForConsent(), c.stored < 0);
        EXPECT_EQ(gameRouter->enabled(), c.stored >= 0);
        EXPECT_EQ(opened, c.opened);
    }
}

}  // namespace
}  // namespace services
