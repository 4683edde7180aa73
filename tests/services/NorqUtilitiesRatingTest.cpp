/*
 * Sends the hub rating requests and compares the addresses it opened and its counter with the
 * expected ones. The consent answer and package name are set before the hub is built, and the
 * expected store links end in that name. A true argument makes a request count towards ten; a
 * false one skips the counter.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "services/NorqGame.h"

namespace services {
namespace {

using Lines = std::vector<std::string>;

class Rating : public testing::HubFixture {
  protected:
    void SetUp() override {
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName = "com.example.breakfast";
        BuildHub();
    }
};

TEST_F(Rating, EveryTenthCountedRequestOpensTheStorePage) {
    for (int i = 0; i < 9; ++i) hub->RateGame(true);
    EXPECT_TRUE(opened.empty());
    hub->RateGame(true);
    EXPECT_EQ(opened, Lines{"market://details?id=com.example.breakfast"});
    EXPECT_EQ(hub->RATECOUNTER, 0);
    for (int i = 0; i < 10; ++i) hub->RateGame(true);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Rating, ARatedPlayerIsNotAskedButTheCountStillRestarts) {
    NorqGame::Instance().SetRateClicked(true);
    for (int i = 0; i < 10; ++i) hub->RateGame(true);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(hub->RATECOUNTER, 0);
    // An unconditional request opens at once and leaves the count alone.
    hub->RateGame(true);
    hub->RateGame(false);
    EXPECT_EQ(opened, Lines{"market://details?id=com.example.breakfast"});
    EXPECT_EQ(hub->RATECOUNTER, 1);
    // NorqGame is a singleton shared beyond this fixture, so a flag left set would silence the
    // counted requests of later tests.
    NorqGame::Instance().SetRateClicked(false);
}

TEST_F(Rating, TheLinkFollowsTheStoreTarget) {
    hub->androidTarget = NorqUtilities::AndroidTarget::Amazon;
    hub->ShowRateGameDialogue();
    // The value 7 matches no target with a link, so this call adds nothing to the list.
    hub->androidTarget = static_cast<NorqUtilities::AndroidTarget>(7);
    hub->ShowRateGameDialogue();
    EXPECT_EQ(opened, Lines{"amzn://apps/android?p=com.example.breakfast"});
}

}  // namespace
}  // namespace services
