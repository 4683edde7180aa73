// The wiggle that answers a tap too early: it swings both ways, ends at the resting angle even
// when shaken again mid-swing, answers while the game is paused, and stops at rest when hidden.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/Wiggle.h"

namespace ui {
namespace {

float Angle(engine::GameObject* object) {
    float z = object->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

struct Case {
    const char* name;
    double timeScale;
    bool shakeAgainMidway;
    bool hideMidway;
};

TEST(Wiggle, SwingsBothWaysAndComesBackToItsRestingAngle) {
    const Case cases[] = {
        {"once", 1, false, false},
        {"while paused", 0, false, false},
        {"shaken again mid-swing", 1, true, false},
        {"hidden mid-swing", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine::GameObject* object = engine.scene().CreateObject("lever");
        object->transform().SetLocalEulerAngles({0, 0, 20});
        engine.time().SetTimeScale(c.timeScale);
        Wiggle* wiggle = Wiggle::Shake(*object);
        float low = 20, high = 20;
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrame(1.0 / 60);
            if (frame == 8 && c.shakeAgainMidway) Wiggle::Shake(*object);
            if (frame == 8 && c.hideMidway) object->SetActive(false);
            low = std::min(low, Angle(object));
            high = std::max(high, Angle(object));
        }
        object->SetActive(true);
        EXPECT_FALSE(wiggle->playing());
        EXPECT_NEAR(Angle(object), 20, 0.01f) << "back at rest";
        EXPECT_LT(low, 16.0f) << "it swung one way";
        if (!c.hideMidway) {
            EXPECT_GT(high, 24.0f) << "and the other";
        }
    }
}

}  // namespace
}  // namespace ui
