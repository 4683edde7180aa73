// The stamped items' rotations: a stampSeed setting other than 0 fixes them (the same angles in
// every play), 0 takes a new seed from the clock for each play; neighbouring clock ticks give
// different seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "app/AppSettings.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Settings.h"
#include "game/GameSettings.h"
#include "scene/SceneRig.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

TEST(StampSeed, AFixedSettingIsTheSeedAndEachClockTickGivesAnother) {
    // The ticks run from 0 to the largest uint64_t and the settings up to the largest uint32_t, so
    // a setting other than 0 must come back unchanged whatever the clock says.
    const uint64_t ticks[] = {0, 1, 1700000000123456789ull, std::numeric_limits<uint64_t>::max()};
    for (const uint32_t setting : {1u, 7u, 4294967295u})
        for (const uint64_t tick : ticks)
            EXPECT_EQ(ToppingsSceneOne_Breakfast::StampSeed(setting, tick), setting) << tick;

    // A set keeps one copy of each value, so 1000 entries after 1000 neighbouring ticks mean that
    // no two ticks shared a seed, although each 64-bit tick is reduced to 32 bits.
    std::set<uint32_t> seeds;
    const uint64_t start = 1700000000123456789ull;
    for (uint64_t tick = start; tick < start + 1000; ++tick)
        seeds.insert(ToppingsSceneOne_Breakfast::StampSeed(0, tick));
    EXPECT_EQ(seeds.size(), 1000u);
}

TEST(StampSeed, TheSettingTakesAnyUnsignedWholeNumberAndShipsAsTheClock) {
    struct Case {
        const char* line;
        bool applied;
        uint32_t value;
    } cases[] = {
        {"stampSeed=0", true, 0},
        {"stampSeed = 42", true, 42},
        {"stampSeed=4294967295", true, 4294967295u},
        {"stampSeed=-1", false, 5},
        {"stampSeed=4294967296", false, 5},
        {"stampSeed=seven", false, 5},
    };
    for (const Case& c : cases) {
        engine::Settings settings = app::DeclaredSettings();
        // Every case starts from 5, a value none of the accepted lines gives. A refused line must
        // leave it alone: 4294967296 is one past the 32-bit maximum, so ApplyOverride returns
        // false and Read still gives 5.
        ASSERT_TRUE(settings.Set("stampSeed", "5"));
        EXPECT_EQ(settings.ApplyOverride(c.line), c.applied) << c.line;
        EXPECT_EQ(game::GameSettings::Read(settings).stampSeed, c.value) << c.line;
    }
    engine::Settings shipped = app::DeclaredSettings();
    // The 0 is checked in two places that could drift apart: the settings file loaded over the
    // declared settings, and the default of the GameSettings struct below.
    ASSERT_TRUE(shipped.LoadFile(engine::Settings::DefaultFile()));
    EXPECT_EQ(game::GameSettings::Read(shipped).stampSeed, 0u)
        << "players get new angles every play";
    EXPECT_EQ(game::GameSettings{}.stampSeed, 0u);
}

class StampRotation : public ::testing::Test {
  protected:
    // What one play leaves for comparison: its seed, and the z angle of each copy in stamping
    // order.
    struct Play {
        uint32_t seed = 0;
        std::vector<float> angles;
    };
    // One play of the decoration screen: fruit 2 stamped eight times, then home.
    Play PlayOnce() {
        Play play;
        auto* deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
        EXPECT_NE(deco, nullptr);
        // ASSERT macros need a function that returns void, so a missing screen is reported by
        // EXPECT and left by hand, with seed 0 and no angles.
        if (!deco) return play;
        rig.Tap(GameState::Decoration, "FruitsButton");
        rig.Tap(GameState::Decoration, "2");
        for (int i = 0; i < 8; ++i) {
            // The eight spots run along the plate from x -0.3 to 0.26 in steps of 0.08. Dragging
            // from a spot to itself is a press and release without movement.
            const engine::Vec2 at = SceneRig::At(-0.3f + 0.08f * static_cast<float>(i), 0.0f);
            rig.Drag(at, at);
        }
        EXPECT_EQ(deco->ingredients.size(), 8u);
        // The seed and angles are copied out while the screen is still up, because the pop below
        // ends this play.
        play.seed = deco->playSeed;
        for (const auto& copy : deco->ingredients)
            play.angles.push_back(copy->transform().eulerAngles().z);
        rig.navigation().PopMenuToState(GameState::MainMenu);
        rig.Frames(3);
        return play;
    }

    SceneRig rig;
};

TEST_F(StampRotation, AFixedSeedRepeatsItsAnglesInEveryPlayAndAnotherSeedGivesOthers) {
    // The engine's services point at rig.settings itself, so a value set here can reach the next
    // play without building the scene again.
    ASSERT_TRUE(rig.settings.Set("stampSeed", "7"));
    const Play first = PlayOnce();
    const Play second = PlayOnce();
    EXPECT_EQ(first.seed, 7u);
    EXPECT_EQ(second.angles, first.angles);
    // Without this check, copies that all had the same angle would also pass the comparison above.
    EXPECT_GT(std::set<float>(first.angles.begin(), first.angles.end()).size(), 1u)
        << "the copies are turned by different angles";
    ASSERT_TRUE(rig.settings.Set("stampSeed", "8"));
    EXPECT_NE(PlayOnce().angles, first.angles);
}

TEST_F(StampRotation, WithoutAFixedSeedEachPlayTakesANewOneFromTheClock) {
    ASSERT_TRUE(rig.settings.Set("stampSeed", "0"));
    const Play first = PlayOnce();
    const Play second = PlayOnce();
    EXPECT_NE(first.seed, second.seed);
}

}  // namespace
}  // namespace scene
