// The dial of a wait: its lights come on one by one over its seconds of game time, all of them
// by the end, none while the game is paused, and a new show starts dark.
#include <gtest/gtest.h>

#include "behaviours/ProgressDial.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace behaviours {
namespace {

struct Dial {
    engine::Engine engine;
    engine::GameObject* object = engine.scene().CreateObject("dial");
    ProgressDial* fill = nullptr;
    Dial() {
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* light = engine.scene().CreateObject("light");
            light->transform().SetParent(&object->transform());
        }
        fill = object->AddComponent<ProgressDial>();
        fill->seconds = 4;
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    int Shown() {
        int count = 0;
        for (engine::Transform* child : object->transform().children())
            count += child->gameObject().activeSelf();
        return count;
    }
};

TEST(ProgressDial, LightsOneShareOfItsLightsPerShareOfItsSeconds) {
    Dial dial;
    const struct {
        double after;  // seconds since the last row
        int lit;
    } rows[] = {{0.1, 0}, {0.45, 1}, {1.5, 4}, {1.9, 7}, {0.1, 8}, {2, 8}};
    for (const auto& row : rows) {
        dial.Seconds(row.after);
        EXPECT_EQ(dial.Shown(), row.lit);
        EXPECT_EQ(dial.fill->litCount(), row.lit);
    }
}

TEST(ProgressDial, StandsStillWhilePausedAndStartsDarkOnEveryShow) {
    Dial dial;
    dial.Seconds(1.1);
    ASSERT_EQ(dial.Shown(), 2);
    dial.engine.time().SetTimeScale(0);
    dial.Seconds(3);
    EXPECT_EQ(dial.Shown(), 2);
    dial.engine.time().SetTimeScale(1);
    dial.object->SetActive(false);
    dial.object->SetActive(true);
    dial.Seconds(0.1);
    EXPECT_EQ(dial.Shown(), 0);
}

}  // namespace
}  // namespace behaviours
