// Which object is a type's current instance: plain objects by entry (the latest not yet left,
// whatever the order they leave in), scene components by handle (none once destroyed); and the
// current engine's services.
#include "engine/core/CurrentInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Plain {
    int label = 0;
};

TEST(CurrentInstance, PlainObjectsTheLatestEntryNotYetLeft) {
    // Three objects enter in order 0, 1, 2; each case leaves some of them in the given order.
    struct Case {
        std::vector<int> leaves;
        int current;  // label of the current one afterwards; -1: none
    };
    const Case cases[] = {
        {{}, 2},     {{2}, 1},        {{2, 1}, 0},
        {{0}, 2},     // the oldest leaves first: the latest stays
        {{1}, 2},     // one from the middle
        {{1, 2}, 0},  // the middle, then the latest: back to the first, not to a gone one
        {{0, 2}, 1}, {{2, 0, 1}, -1}, {{0, 1, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.leaves));
        Plain objects[3] = {{0}, {1}, {2}};
        for (Plain& object : objects) CurrentInstance<Plain>::Enter(&object);
        for (int left : c.leaves) CurrentInstance<Plain>::Leave(&objects[left]);
        Plain* current = CurrentInstance<Plain>::Get();
        EXPECT_EQ(current ? current->label : -1, c.current);
        for (Plain& object : objects) CurrentInstance<Plain>::Leave(&object);  // a no-op when left
        EXPECT_EQ(CurrentInstance<Plain>::Get(), nullptr);
    }
}

TEST(CurrentInstance, ScopesNestAndLeavingOneNotEnteredChangesNothing) {
    Plain outer{1}, inner{2}, stranger{3};
    {
        CurrentInstance<Plain>::Scope outerScope(&outer);
        {
            CurrentInstance<Plain>::Scope innerScope(&inner);
            EXPECT_EQ(CurrentInstance<Plain>::Get(), &inner);
        }
        CurrentInstance<Plain>::Leave(&stranger);
        EXPECT_EQ(CurrentInstance<Plain>::Get(), &outer);
    }
    EXPECT_EQ(CurrentInstance<Plain>::Get(), nullptr);
}

TEST(CurrentInstance, EnginesDestroyedOutOfOrderLeaveTheLiveOneCurrent) {
    EXPECT_EQ(Engine::Current(), nullptr);
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first.reset();
    EXPECT_EQ(Engine::Current(), second.get());
    second.reset();
    EXPECT_EQ(Engine::Current(), nullptr);  // never the first engine, which is gone
}

TEST(CurrentInstance, ServicesAreTheCurrentEnginesAndNoneWithoutOne) {
    int marker = 0;
    auto* fakeAudio = reinterpret_cast<AudioSystem*>(&marker);  // never used, only compared
    EXPECT_EQ(CurrentServices().audio, nullptr);
    {
        Engine outer;
        outer.services().audio = fakeAudio;
        EXPECT_EQ(CurrentServices().audio, fakeAudio);
        {
            Engine inner;  // a fresh engine has nothing plugged in
            EXPECT_EQ(CurrentServices().audio, nullptr);
        }
        EXPECT_EQ(CurrentServices().audio, fakeAudio);
    }
    EXPECT_EQ(CurrentServices().audio, nullptr);
    EXPECT_EQ(CurrentServices().preferences, nullptr);
}

class Held : public Component {};

TEST(CurrentInstance, ComponentsReadAsNoneOnceDestroyed) {
    Engine engine;
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b");
    Held* first = a->AddComponent<Held>();
    Held* second = b->AddComponent<Held>();

    EXPECT_EQ(CurrentInstance<Held>::Get(), nullptr);
    CurrentInstance<Held>::Set(first);
    EXPECT_EQ(CurrentInstance<Held>::Get(), first);
    engine.scene().DestroyImmediate(a);
    EXPECT_EQ(CurrentInstance<Held>::Get(), nullptr);  // no fallback to another live one
    CurrentInstance<Held>::Set(second);
    EXPECT_EQ(CurrentInstance<Held>::Get(), second);
    CurrentInstance<Held>::Set(nullptr);
    EXPECT_EQ(CurrentInstance<Held>::Get(), nullptr);
}

}  // namespace
}  // namespace engine
