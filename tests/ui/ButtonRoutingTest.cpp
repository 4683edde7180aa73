// Presses go to the topmost widget under the finger only; disabled colliders are not there,
// disabled buttons catch presses and do nothing; fingers are independent; drags do not click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"

namespace ui {
namespace {

using testing::UITestScene;

// The screen point of a UI position (1 unit = 1 pixel, origin at the screen's centre).
engine::Vec2 At(float x, float y) {
    // The centre offsets are half of a 1280 by 720 screen. At(20, 0) gives the screen point (660,
    // 360).
    return {640 + x, 360 + y};
}

// Holds the scene and the log of clicks. Handlers append button names to `clicks`, so tests can
// check both which buttons fired and in what order.
struct Buttons : ::testing::Test {
    UITestScene ui;
    std::vector<std::string> clicks;

    // Builds a square button whose touch box has the same size as its sprite. The handler keeps
    // the `name` pointer, not a copy, so the text must outlive the button; the tests pass string
    // literals.
    UIButton* MakeButton(const char* name, engine::Vec3 position, int depth, int size = 100) {
        engine::GameObject* object = ui.Create(name);
        object->transform().localPosition = position;
        auto* sprite = object->AddComponent<UISprite>();
        sprite->width = sprite->height = size;
        sprite->depth = depth;
        UITestScene::AddBox(*object, static_cast<float>(size), static_cast<float>(size));
        auto* button = object->AddComponent<UIButton>();
        button->onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    // Press and release happen at the same point with no move between them, so a tap cannot turn
    // into a drag.
    void Tap(engine::Vec2 p, int finger = UIEventSystem::kMouseFinger) {
        ui.events->Press(finger, p);
        ui.events->Release(finger, p);
    }
};

TEST_F(Buttons, TheHighestDepthUnderTheFingerTakesThePress) {
    // Boxes are 100 wide around their centres, so "high" covers x from -10 to 90 and "middle" from
    // -90 to 10. The tap at 20 lands in "high", the one at -80 in "middle", and 300 is beyond them
    // all.
    MakeButton("low", {0, 0, 0}, 1);
    MakeButton("high", {40, 0, 0}, 5);
    MakeButton("middle", {-40, 0, 0}, 3);
    ui.Frames(1);
    Tap(At(20, 0));   // all three overlap here
    Tap(At(-80, 0));  // only "middle"
    Tap(At(300, 0));  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"high", "middle"}));
}

TEST_F(Buttons, EqualDepthsGoToTheOneDrawnLast) {
    MakeButton("first", {0, 0, 0}, 2);
    MakeButton("second", {10, 0, 0}, 2);
    ui.Frames(1);
    // x = 5 lies in both boxes (-50 to 50 and -40 to 60). With equal depths, the button created
    // later wins.
    Tap(At(5, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));
}

TEST_F(Buttons, APanelsDepthRanksAboveWidgetDepth) {
    engine::GameObject* popup = ui.Create("popup");
    popup->AddComponent<UIPanel>()->depth = 2;
    // The widget depths alone, 50 against 1, would favour "under". The popup panel's depth of 2
    // has to outrank them for "over" to win.
    MakeButton("under", {0, 0, 0}, 50);
    UIButton* over = MakeButton("over", {0, 0, 0}, 1);
    over->gameObject()->transform().SetParent(&popup->transform(), false);
    ui.Frames(1);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"over"}));
}

TEST_F(Buttons, ADisabledColliderLetsThePressThrough) {
    MakeButton("below", {0, 0, 0}, 1);
    UIButton* top = MakeButton("top", {0, 0, 0}, 9);
    // Only the collider is switched off; the button component stays on. The press must then reach
    // the button underneath.
    top->gameObject()->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    ui.Frames(1);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

TEST_F(Buttons, ADisabledButtonCatchesThePressAndDoesNothing) {
    MakeButton("below", {0, 0, 0}, 1);
    UIButton* top = MakeButton("top", {0, 0, 0}, 9);
    top->SetIsEnabled(false);
    ui.Frames(1);
    Tap(At(0, 0));
    top->SetEnabled(false);  // a disabled component likewise
    Tap(At(0, 0));
    // An empty list shows two things: "top" did not fire, and the press did not fall through to
    // "below".
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Buttons, AReleaseAwayFromTheButtonOrADragDoesNotClick) {
    MakeButton("button", {0, 0, 0}, 1);
    ui.Frames(1);
    ui.events->Press(0, At(0, 0));
    ui.events->Release(0, At(200, 0));  // slid off
    ui.events->Press(0, At(0, 0));
    // The box reaches 50 units from its centre, so at 45 the finger is still on the button. Only
    // the distance moved can stop this click.
    ui.events->Move(0, At(0, 45));  // beyond the drag threshold, still over it
    ui.events->Release(0, At(0, 45));
    // Checked before the third gesture, so the single click found at the end must come from the
    // small wobble of about 7 units.
    EXPECT_TRUE(clicks.empty());
    ui.events->Press(0, At(0, 0));
    ui.events->Move(0, At(5, 5));  // a wobble is still a tap
    ui.events->Release(0, At(5, 5));
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(Buttons, FingersPressButtonsIndependently) {
    UIButton* left = MakeButton("left", {-200, 0, 0}, 1);
    MakeButton("right", {200, 0, 0}, 1);
    ui.Frames(1);
    ui.events->Press(3, At(-200, 0));
    ui.events->Press(7, At(200, 0));
    EXPECT_EQ(left->state(), UIButton::State::Pressed);
    ui.events->Release(7, At(200, 0));
    // Letting go of finger 7 must not disturb the button that finger 3 still holds.
    EXPECT_EQ(left->state(), UIButton::State::Pressed);
    ui.events->Release(3, At(-200, 0));
    EXPECT_EQ(left->state(), UIButton::State::Normal);
    // The order is that of the releases, not of the presses: "left" was pressed first but let go
    // last.
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

TEST_F(Buttons, PressesArriveFromScriptedTouchesAndThePointer) {
    MakeButton("button", {0, 0, 0}, 1);
    ui.script.QueueTap(2, At(0, 0));
    ui.script.QueueTouch(4, 1, engine::TouchPhase::Began, At(10, 10));
    ui.script.QueueTouch(5, 1, engine::TouchPhase::Ended, At(10, 10));
    ui.script.QueueTouch(7, 2, engine::TouchPhase::Began, At(300, 300));  // misses
    // This touch ends on the button but began away from it, so it must not add a third click.
    ui.script.QueueTouch(8, 2, engine::TouchPhase::Ended, At(0, 0));
    ui.Frames(12);
    // The touch also moves the pointer; it still counts once.
    EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));
}

TEST_F(Buttons, TheSpriteFollowsTheButtonsState) {
    UIButton* button = MakeButton("sound", {0, 0, 0}, 1);
    button->normalSprite = "button_sound";
    button->pressedSprite = "button_sound_pressed";
    button->disabledSprite = "button_sound_off";
    auto* sprite = button->gameObject()->GetComponent<UISprite>();
    ui.Frames(1);
    EXPECT_EQ(sprite->spriteName, "button_sound");
    // No frame is run between a press and the check that follows it, so the sprite has to change
    // within the call itself.
    ui.events->Press(0, At(0, 0));
    EXPECT_EQ(sprite->spriteName, "button_sound_pressed");
    ui.events->Release(0, At(0, 0));
    EXPECT_EQ(sprite->spriteName, "button_sound");
    button->SetIsEnabled(false);
    EXPECT_EQ(sprite->spriteName, "button_sound_off");
    button->SetIsEnabled(true);
    button->SetAllSprites("button_mute");
    ui.events->Press(0, At(0, 0));
    // The button is being pressed here, yet it shows the common picture: SetAllSprites has
    // replaced the pressed one too.
    EXPECT_EQ(sprite->spriteName, "button_mute");
}

TEST_F(Buttons, AClippedAwayButtonCannotBePressed) {
    engine::GameObject* window = ui.Create("window");
    auto* panel = window->AddComponent<UIPanel>();
    panel->clipping = true;
    // The window shows x from -100 to 100, so the button at 300 is cut off entirely although its
    // collider is still enabled.
    panel->clipSize = {200, 200};
    UIButton* inside = MakeButton("inside", {0, 0, 0}, 1);
    UIButton* outside = MakeButton("outside", {300, 0, 0}, 1);
    inside->gameObject()->transform().SetParent(&window->transform(), false);
    outside->gameObject()->transform().SetParent(&window->transform(), false);
    ui.Frames(1);
    Tap(At(0, 0));
    Tap(At(300, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"inside"}));
}

TEST_F(Buttons, AClickHandlerBoundToADestroyedComponentIsSkipped) {
    UIButton* button = MakeButton("button", {0, 0, 0}, 1);
    engine::GameObject* screen = ui.Create("screen");
    auto* target = screen->AddComponent<UISprite>();  // any component stands for a screen
    int calls = 0;
    // This handler is tied to `target`, while the one added by MakeButton has no such tie. Once
    // the target is gone, the first must be skipped and the second must still run.
    button->onClick.Add<UISprite>(target, [&calls](UISprite&) { ++calls; });
    ui.Frames(1);
    Tap(At(0, 0));
    ui.engine.scene().DestroyImmediate(screen);
    Tap(At(0, 0));
    // The first tap ran both handlers and the second only the untied one, which gives one call and
    // two clicks.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace ui
