// SpriteAnimation: the frames it shows, in which order and at what pace, its stops and restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/SpriteAnimation.h"
#include "engine/core/Engine.h"
#include "ui/UISprite.h"

namespace behaviours {
namespace {

// Steps a real engine with fixed frame times and reads the animation's progress off the sprite's
// name. Make adds the animation to the object that already carries the sprite, and Run then
// collects the names as they change. The expected sequences rest on two rules: the first update
// after a start moves on at once, and each later step waits until its full interval has passed.
// The index wrapping is checked on its own, without an engine.
struct Animated : ::testing::Test {
    engine::Engine engine;
    engine::GameObject* object = engine.scene().CreateObject("flame");
    ui::UISprite* sprite = object->AddComponent<ui::UISprite>();
    SpriteAnimation* animation = nullptr;

    void Make(int framerate, bool loop) {
        sprite->spriteName = "f0";
        animation = object->AddComponent<SpriteAnimation>();
        animation->frames = {"f0", "f1", "f2", "f3"};
        animation->framerate = framerate;
        animation->loop = loop;
    }
    // The sprite shown after each of `count` frames of `dt` seconds (changes only).
    std::vector<std::string> Run(int count, double dt) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(dt);
            // The first entry is the name after the first frame, not before it, so a list that
            // begins with "f1" proves the first update already moved on from "f0".
            if (seen.empty() || seen.back() != sprite->spriteName)
                seen.push_back(sprite->spriteName);
        }
        return seen;
    }
};

TEST_F(Animated, LoopsThroughTheFramesAtItsRate) {
    Make(20, true);
    std::vector<double> changes;
    std::string last = sprite->spriteName;
    std::vector<std::string> order;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(0.01);
        if (sprite->spriteName != last) {
            last = sprite->spriteName;
            changes.push_back(engine.time().unscaledTime());
            order.push_back(last);
        }
    }
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"f1", "f2", "f3", "f0", "f1", "f2"}));
    // Starts at 1 because the first change comes at once and has no interval before it.
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 0.05 - 1e-6);         // never sooner than 1/20 s
        EXPECT_LE(changes[i] - changes[i - 1], 0.05 + 0.01 + 1e-6);  // at most a frame late
    }
}

TEST_F(Animated, RunsOnUnscaledTimeUnlessAsked) {
    Make(20, true);
    engine.time().SetTimeScale(0);
    // A step of 0.05 s takes two frames of 0.03 s, so 20 frames make 10 steps, and 10 modulo 4 is
    // frame 2.
    EXPECT_EQ(Run(20, 0.03).back(), "f2");  // keeps going while the game is paused
    animation->ignoreTimeScale = false;
    std::string held = sprite->spriteName;
    Run(20, 0.03);
    EXPECT_EQ(sprite->spriteName, held);
}

TEST_F(Animated, WithoutLoopStopsAfterTheLastFrameAndPlayStartsOver) {
    Make(20, false);
    EXPECT_EQ(Run(30, 0.03), (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->mIndex, 3);
    animation->Play();
    EXPECT_EQ(animation->mIndex, 0);
    EXPECT_TRUE(animation->isPlaying());
    // From frame 0 the next update moves on to frame 1, as at the first start.
    EXPECT_EQ(Run(30, 0.03), (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(Animated, NegativeRateRunsBackwards) {
    Make(-20, true);
    EXPECT_EQ(Run(12, 0.03), (std::vector<std::string>{"f3", "f2", "f1", "f0", "f3", "f2"}));
    animation->ResetToBeginning();
    // With a negative rate the beginning is the last frame, and the sprite shows it without
    // waiting for an update.
    EXPECT_EQ(animation->mIndex, 3);
    EXPECT_EQ(sprite->spriteName, "f3");
}

TEST_F(Animated, ZeroRateFreezes) {
    Make(0, true);
    Run(10, 0.03);
    EXPECT_EQ(sprite->spriteName, "f0");
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(Animated, NoFramesOrNoSpriteDisablesIt) {
    // Make is not called, so the sprite is there but the frame list stays empty.
    animation = object->AddComponent<SpriteAnimation>();
    animation->Play();  // nothing to play
    Run(2, 0.03);
    EXPECT_FALSE(animation->isPlaying());

    engine::GameObject* bare = engine.scene().CreateObject("bare");
    auto* lost = bare->AddComponent<SpriteAnimation>();
    // The opposite case: there are frames, but the object has no sprite to show them on.
    lost->frames = {"a", "b"};
    for (int i = 0; i < 5; ++i) engine.RunFrame(0.03);
    EXPECT_FALSE(lost->isPlaying());
}

TEST(SpriteAnimation, RepeatIndexWrapsIntoRange) {
    struct Case {
        int val, max, expected;
    };
    // In C++ -9 % 4 is -1, so a negative remainder must be raised by 4 to give 3. A max of zero or
    // less gives 0 instead of a division by zero.
    for (Case c : {Case{4, 4, 0}, Case{-1, 4, 3}, Case{9, 4, 1}, Case{-9, 4, 3}, Case{2, 4, 2},
                   Case{5, 0, 0}, Case{5, -3, 0}})
        EXPECT_EQ(SpriteAnimation::RepeatIndex(c.val, c.max), c.expected) << c.val << " " << c.max;
}

}  // namespace
}  // namespace behaviours
