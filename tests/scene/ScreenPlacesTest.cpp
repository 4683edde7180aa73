// Where the screens put their pieces against what they stand on, from the live screens' places
// (UI units around the screen's centre): the toaster's lever sits in its slot at both ends of its
// stroke and the raw slice ends wholly inside the toaster's body; the drink stands on the
// decoration mat, off the plate; the frying stations' raw pieces stay off the shelf's jars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/SceneRig.h"
#include "ui/TweenPosition.h"
#include "ui/UIWidget.h"

namespace scene {
namespace {

using game::GameState;

struct Box {
    float left, bottom, right, top;
    bool Inside(const Box& outer) const {
        return left >= outer.left && right <= outer.right && bottom >= outer.bottom &&
               top <= outer.top;
    }
    bool Meets(const Box& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

// The widget's box with its object at `at` (its place in the screen).
Box BoxAt(engine::GameObject* object, engine::Vec3 at) {
    auto* widget = object->GetComponent<ui::UIWidget>();
    const float w = widget ? static_cast<float>(widget->width) : 0;
    const float h = widget ? static_cast<float>(widget->height) : 0;
    return {at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
}
Box BoxOf(engine::GameObject* object) {
    return BoxAt(object, object->transform().localPosition);
}
// The box at the end of the object's slide.
Box SlidEnd(engine::GameObject* object) {
    auto* slide = object->GetComponent<ui::TweenPosition>();
    return BoxAt(object, slide ? slide->to : object->transform().localPosition);
}

class ScreenPlaces : public ::testing::Test {
  protected:
    engine::GameObject* Shown(GameState state, const std::string& name) {
        if (rig.Stack().back() != state) {
            rig.navigation().PushPanel(state);
            rig.Frames(3);
        }
        engine::GameObject* object = rig.Find(state, name);
        EXPECT_TRUE(object) << name;
        return object;
    }
    SceneRig rig;
};

TEST_F(ScreenPlaces, TheToasterHoldsItsLeverAndHidesTheRawSlice) {
    engine::GameObject* toaster = Shown(GameState::Toster, "Toaster");
    engine::GameObject* lever = Shown(GameState::Toster, "onBtn");
    engine::GameObject* bread = Shown(GameState::Toster, "simpleBread");
    ASSERT_TRUE(toaster && lever && bread);
    Box body = BoxOf(toaster);
    body.top -= 32;  // the picture's top rows above the body's edge are clear
    // The lever's middle (its knob on the slot) lies on the body at the top and the bottom of
    // its stroke.
    for (const Box& place : {BoxOf(lever), SlidEnd(lever)}) {
        const engine::Vec2 middle{(place.left + place.right) / 2, (place.bottom + place.top) / 2};
        EXPECT_TRUE(Box({middle.x, middle.y, middle.x, middle.y}).Inside(body))
            << middle.x << ", " << middle.y;
    }
    EXPECT_TRUE(SlidEnd(bread).Inside(body)) << "the raw slice shows above the toaster";
    EXPECT_FALSE(BoxOf(bread).Inside(body)) << "the raw slice stands out before toasting";
}

TEST_F(ScreenPlaces, TheDrinkStandsOnTheMatBesideThePlate) {
    engine::GameObject* drink = Shown(GameState::Decoration, "drinkTxt");
    engine::GameObject* plate = Shown(GameState::Decoration, "1");
    ASSERT_TRUE(drink && plate);
    // The mat the decoration background draws: x 300..980, y 85..665 of its 1280x720 picture.
    const Box mat{300 - 640, 360 - 665, 980 - 640, 360 - 85};
    const engine::Vec3 inBreakfast = drink->transform().localPosition;
    EXPECT_TRUE(BoxAt(drink, inBreakfast).Inside(mat));
    // Clear of the plate's round edge (203 units from its middle in its 420-unit picture).
    const Box glass = BoxAt(drink, inBreakfast);
    const engine::Vec3 middle = plate->transform().localPosition;
    const float dx = std::max({glass.left - middle.x, middle.x - glass.right, 0.0f});
    const float dy = std::max({glass.bottom - middle.y, middle.y - glass.top, 0.0f});
    EXPECT_GT(dx * dx + dy * dy, 203.0f * 203.0f) << "the drink stands on the plate";
}

TEST_F(ScreenPlaces, TheRawPiecesStayOffTheShelfJars) {
    // The jars the kitchen background draws high on its wall: x 910..1154, y 24..118 of its
    // 1280x720 picture (the shelf's board included).
    const Box jars{910 - 640, 360 - 118, 1154 - 640, 360 - 24};
    const struct {
        GameState state;
        const char* first;
        const char* second;
    } stations[] = {{GameState::CookingEgg, "eggBtn", "eggBtn2"},
                    {GameState::CookingBacon, "bacon1Btn", "bacon2Btn"},
                    {GameState::CookingSausage, "sausage1Btn", "sausage2Btn"}};
    for (const auto& station : stations)
        for (const char* name : {station.first, station.second}) {
            SCOPED_TRACE(name);
            engine::GameObject* piece = Shown(station.state, name);
            if (!piece) continue;
            Box box = BoxOf(piece);
            const float grow = 0.06f * (box.top - box.bottom);  // the pulse's growth
            box.top += grow;
            EXPECT_FALSE(box.Meets(jars));
        }
}

}  // namespace
}  // namespace scene
