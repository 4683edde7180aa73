// Presses whose end never arrives: the window going away ends them without a click, and no more
// than engine::kMaxTouches are ever open. SDL events go through the desktop input source into
// the scene's input, as in a window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UITestScene.h"
#include "engine/input/InputSourceSdl.h"
#include "ui/UIButton.h"
#include "ui/UISprite.h"

namespace ui {
namespace {

using testing::UITestScene;

SDL_Event Finger(Uint32 type, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = 0.5f;  // the screen's centre, where the button is
    e.tfinger.y = 0.5f;
    return e;
}

SDL_Event Mouse(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct StuckPresses : ::testing::Test {
    UITestScene ui;
    engine::InputSourceSdl window{engine::Vec2(1280, 720)};
    UIButton* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        window.SetPolling(false);
        engine::GameObject* object = ui.Create("button");
        auto* sprite = object->AddComponent<UISprite>();
        sprite->width = sprite->height = 200;
        UITestScene::AddBox(*object, 200, 200);
        button = object->AddComponent<UIButton>();
        button->onClick.Add([this] { ++clicks; });
        ui.Frames(1);
    }
    // Runs one frame on these SDL events.
    void Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) window.Push(e);
        std::vector<engine::InputEvent> translated;
        window.ReadFrame(translated);
        // The scripted source makes the pointer events of touches itself, so only a frame
        // without touches hands its pointer events on.
        const bool touches = std::any_of(translated.begin(), translated.end(), [](const auto& e) {
            return e.type == engine::InputEvent::Type::Touch;
        });
        for (const engine::InputEvent& e : translated)
            if (e.type == engine::InputEvent::Type::Touch || !touches)
                ui.script.Queue(0, e);  // frame 0 is read: it comes with the next frame
        ui.Frames(1);
    }
    int OpenPresses() const {
        int open = 0;
        for (int finger = UIEventSystem::kMouseFinger; finger < 4 * engine::kMaxTouches; ++finger)
            open += ui.events->Pressed(finger) != nullptr;
        return open;
    }
};

TEST_F(StuckPresses, TheWindowGoingAwayEndsEveryPressWithoutAClick) {
    const std::pair<const char*, SDL_Event> losses[] = {
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED)},
    };
    const std::pair<const char*, std::vector<SDL_Event>> presses[] = {
        {"one finger", {Finger(SDL_FINGERDOWN, 11)}},
        {"two fingers", {Finger(SDL_FINGERDOWN, 11), Finger(SDL_FINGERDOWN, 12)}},
        {"the mouse", {Mouse(SDL_MOUSEBUTTONDOWN)}},
    };
    for (const auto& [lossName, loss] : losses) {
        for (const auto& [pressName, downs] : presses) {
            SCOPED_TRACE(std::string(pressName) + ", " + lossName);
            for (const SDL_Event& down : downs) window.Push(down);
            Frame({});
            ASSERT_GE(OpenPresses(), 1);
            ASSERT_EQ(button->state(), UIButton::State::Pressed);

            Frame({loss});
            EXPECT_EQ(OpenPresses(), 0);
            EXPECT_EQ(button->state(), UIButton::State::Normal);
            // The ups that come back with the focus click nothing.
            Frame({Finger(SDL_FINGERUP, 11), Finger(SDL_FINGERUP, 12), Mouse(SDL_MOUSEBUTTONUP)});
            Frame({});
            EXPECT_EQ(OpenPresses(), 0);
            EXPECT_EQ(clicks, 0);
        }
    }
    // A real tap after all that still clicks.
    Frame({Finger(SDL_FINGERDOWN, 20)});
    Frame({Finger(SDL_FINGERUP, 20)});
    Frame({});
    EXPECT_EQ(clicks, 1);
}

TEST_F(StuckPresses, NoMoreThanTheCapArePressedAtOnce) {
    // Fingers that never lift, a new one each frame, all on the button.
    SDL_FingerID next = 100;
    int most = 0;
    for (int frame = 0; frame < 3 * engine::kMaxTouches; ++frame) {
        window.Push(Finger(SDL_FINGERDOWN, next++));
        Frame({});
        most = std::max(most, OpenPresses());
    }
    EXPECT_EQ(most, engine::kMaxTouches);

    // Presses from a caller with its own input are held to the same cap.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    Frame({});
    ASSERT_EQ(OpenPresses(), 0);
    for (int finger = 0; finger < 3 * engine::kMaxTouches; ++finger)
        ui.events->Press(finger, {640, 360});
    EXPECT_EQ(OpenPresses(), engine::kMaxTouches);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ui
