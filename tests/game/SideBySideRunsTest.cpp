// Two runs alive at once (a rig made while another lives): the newer run's engine is the current
// one, and the game's components still keep to the services of the run they live in.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/GameManager.h"
#include "game/Player.h"
#include "support/HeadlessWorld.h"

namespace game {
namespace {

TEST(SideBySideRuns, TheManagerAndThePlayerKeepToTheirOwnRunsStore) {
    testsupport::HeadlessWorld first;
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto* player = first.scene().CreateObject("Player")->AddComponent<Player>();
    first.preferences.SetInt("FirstSessionPlayed", 1);
    first.preferences.SetInt("PlayerScore", 40);

    testsupport::HeadlessWorld second;
    ASSERT_EQ(engine::Engine::Current(), &second.engine);
    second.preferences.SetInt("PlayerScore", 3);
    EXPECT_TRUE(manager->firstSessionPlayed());
    EXPECT_EQ(player->GetPlayerScore(), 40);
    manager->SetFirstSessionPlayed(false);
    player->SetPlayerScore(41);
    EXPECT_EQ(first.preferences.GetInt("FirstSessionPlayed", -1), 0);
    EXPECT_EQ(first.preferences.GetInt("PlayerScore", -1), 41);
    EXPECT_FALSE(second.preferences.HasKey("FirstSessionPlayed"));
    EXPECT_EQ(second.preferences.GetInt("PlayerScore", -1), 3);
}

}  // namespace
}  // namespace game
