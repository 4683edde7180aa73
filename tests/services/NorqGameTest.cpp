/*
 * Checks the game's stored flags through the NorqGame singleton against the preferences of a test
 * platform. Values written straight into the store must show up in the next read, and values set
 * through the game must show up in the store. The device mark and the static IsGameInitialized
 * flag are checked together, and the last test runs without a preferences store.
 */
#include "services/NorqGame.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"
#include "run/Platform.h"
#include "support/RunOptions.h"

namespace services {
namespace {

class NorqGameTest : public ::testing::Test {
  protected:
    // Must stay above prefs: members are built in this order, and the reference binds to the
    // platform's store.
    run::Platform platform{{}, testsupport::TestRunOptions()};
    engine::Preferences& prefs = *platform.preferences;
};

TEST_F(NorqGameTest, MissingFlagsReadTheirDefaultAndStoreIt) {
    NorqGame& game = NorqGame::Instance();
    EXPECT_TRUE(game.showAds());
    EXPECT_TRUE(game.soundEnabled());
    EXPECT_FALSE(game.rateClicked());
    // The fallback of -1 tells a stored default from a missing key.
    EXPECT_EQ(prefs.GetInt("showAds", -1), 1);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 1);
    EXPECT_EQ(prefs.GetInt("rateClicked", -1), 0);
}

TEST_F(NorqGameTest, OnlyAStoredOneReadsAsTrue) {
    NorqGame& game = NorqGame::Instance();
    for (int stored : {1, 0, 2, -1}) {
        SCOPED_TRACE(stored);
        prefs.SetInt("showAds", stored);
        prefs.SetInt("rateClicked", stored);
        EXPECT_EQ(game.showAds(), stored == 1);
        EXPECT_EQ(game.rateClicked(), stored == 1);
    }
    game.SetShowAds(false);
    game.SetRateClicked(true);
    game.SetSoundEnabled(false);
    EXPECT_EQ(prefs.GetInt("showAds"), 0);
    EXPECT_EQ(prefs.GetInt("rateClicked"), 1);
    EXPECT_EQ(prefs.GetInt("soundEnabled"), 0);
}

TEST_F(NorqGameTest, InitializeMarksTheDeviceOnce) {
    // The flag is static and outlives a test, so it is put down first.
    NorqGame::IsGameInitialized = false;
    NorqGame::Instance().InitializeGame();
    EXPECT_EQ(prefs.GetInt("prefsSet"), 1);
    EXPECT_TRUE(NorqGame::IsGameInitialized);

    // A device that was set up in an earlier run keeps its mark and the flag stays down.
    NorqGame::IsGameInitialized = false;
    // A mark of 7 instead of 1 would reveal a second write.
    prefs.SetInt("prefsSet", 7);
    NorqGame::Instance().InitializeGame();
    EXPECT_EQ(prefs.GetInt("prefsSet"), 7);
    EXPECT_FALSE(NorqGame::IsGameInitialized);
}

TEST(NorqGameWithoutStore, ReadsDefaultsAndIgnoresWrites) {
    engine::Engine world;
    NorqGame& game = NorqGame::Instance();
    game.SetShowAds(false);
    EXPECT_TRUE(game.showAds());
    EXPECT_FALSE(game.rateClicked());
}

}  // namespace
}  // namespace services
