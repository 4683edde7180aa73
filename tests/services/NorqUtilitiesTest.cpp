// The hub's identity and its four entry points before the services have started.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "services/NorqUtilities.h"
#include "support/HeadlessWorld.h"

namespace services {
namespace {

// Adds the hub component to a bare object without the builder, so it has no pop-ups, canvases or
// ad adapters unless a test assigns them. That is the state in which calls must be harmless.
class Hub : public ::testing::Test {
  protected:
    NorqUtilities* AddHub(const char* name = "NorqUtilities") {
        return world.scene().CreateObject(name)->AddComponent<NorqUtilities>();
    }
    testsupport::HeadlessWorld world;
};

TEST_F(Hub, TheFirstHubStaysAndASecondDestroysItsOwnObject) {
    NorqUtilities* first = AddHub();
    EXPECT_EQ(NorqUtilities::Instance(), first);
    EXPECT_TRUE(first->gameObject()->SurvivesSceneChanges());
    // Holding a reference to the object makes its destruction visible: it reads false after the
    // next frame, while the first hub remains the instance.
    engine::Ref<engine::GameObject> second = AddHub("NorqUtilities 2")->gameObject();
    world.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(NorqUtilities::Instance(), first);
}

TEST_F(Hub, BeforeTheNetworksStartAVideoIsNeverAvailableAndNoInterstitialShows) {
    NorqUtilities* hub = AddHub();
    int completed = 0, notAvailable = 0, closed = 0;
    hub->ShowVideoAd([&] { ++completed; }, [&] { ++notAvailable; });
    EXPECT_EQ(notAvailable, 1);  // at once, inside the call
    // Either callback may be null: with no one to tell, the request is simply dropped, and the
    // count of 1 below stays as it was.
    hub->ShowVideoAd([&] { ++completed; }, nullptr);
    hub->ShowInterstitialAd(true, [&] { ++closed; });
    hub->ShowInterstitialAd(false, nullptr);
    // A few frames give a callback that was merely postponed the chance to run and be counted.
    world.Frames(3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(notAvailable, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(Hub, ThePromotionFollowsTheBannerCanvasOnceItIsFound) {
    NorqUtilities* hub = AddHub();
    hub->ShowCrossPromo();  // nothing found yet: nothing happens
    hub->HideCrossPromo();
    engine::GameObject* canvas =
        world.scene().CreateObject("NorqCrossPromoBannerCanvas", hub->gameObject());
    canvas->SetActive(false);
    // Assigned by hand because the start that normally fills this field hasn't run; from here on
    // show and hide act on the canvas.
    hub->bannerCanvas = canvas;

    engine::LogCapture log;
    hub->ShowCrossPromo();
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(log.Count("setting banner canvas on"), 1u);
    hub->HideCrossPromo();
    EXPECT_FALSE(canvas->activeSelf());
    hub->ShowCrossPromo();
    hub->local_isConsistent = true;  // the promotion stays on screen
    hub->HideCrossPromo();
    EXPECT_TRUE(canvas->activeSelf());
}

}  // namespace
}  // namespace services
