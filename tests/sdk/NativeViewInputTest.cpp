// Presses on the stand-ins' views never reach the game; the rest reaches it unchanged.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSourceScripted.h"
#include "sdk/NativeViewInput.h"

namespace sdk {
namespace {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;
using Type = InputEvent::Type;

// A view covering the left half of the screen while `shown`.
struct FakeView {
    bool shown = true;
    // Counts refused presses as well, so a test can tell whether the filter asked the view at all.
    int offered = 0;
    bool Press(Vec2 p) {
        ++offered;
        // 640 is half of a 1280 wide screen; a press at exactly 640 is already the game's.
        return shown && p.x < 640;
    }
};

class NativeViewInputTest : public ::testing::Test {
  protected:
    // Each call reads one frame of the script, whose Queue calls take the frame number as their
    // first argument. Only the event types are returned.
    std::vector<Type> Frame() {
        std::vector<InputEvent> events;
        filter.ReadFrame(events);
        std::vector<Type> types;
        for (const InputEvent& e : events) types.push_back(e.type);
        return types;
    }
    FakeView view;
    bool covers = false;
    engine::InputSourceScripted script;
    // Both callbacks read the members when they are called, so a test can change the view or the
    // cover between two frames.
    NativeViewInput filter{[this](Vec2 p) { return view.Press(p); }, [this] { return covers; }};
    void SetUp() override { filter.SetSource(&script); }
};

TEST_F(NativeViewInputTest, APressTakenByAViewIsKeptFromTheGameUntilItsRelease) {
    script.QueueDown(0, {100, 100});
    script.QueueMove(1, {700, 100});  // dragged off the view: still the view's press
    script.QueueUp(2, {700, 100});
    script.QueueDown(3, {900, 100});  // beside the view: the game's
    script.QueueUp(4, {900, 100});
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::PointerDown}));
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::PointerUp}));
}

TEST_F(NativeViewInputTest, APressThatBeganOnTheGameStaysWholeWhenAViewAppears) {
    view.shown = false;
    script.QueueDown(0, {100, 100});
    script.QueueMove(1, {120, 100});
    script.QueueUp(2, {120, 100});
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::PointerDown}));
    // The view now covers the finger, but who owns a press was settled when it went down, so the
    // game still gets the move and the release.
    view.shown = true;
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::PointerMove}));
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::PointerUp}));
    // Only the press itself was offered, neither the move nor the release.
    EXPECT_EQ(view.offered, 1);
}

TEST_F(NativeViewInputTest, ATouchAndThePointerPressItBringsAreOnePress) {
    script.QueueTouch(0, 7, TouchPhase::Began, {100, 100});
    script.QueueTouch(1, 7, TouchPhase::Ended, {100, 100});
    script.QueueTouch(2, 8, TouchPhase::Began, {800, 100});
    EXPECT_TRUE(Frame().empty());
    // One touch brings a touch event and a pointer press, yet the view is asked once and its
    // answer holds for both. Asking twice could click an ad twice.
    EXPECT_EQ(view.offered, 1);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::Touch, Type::PointerDown}));
    EXPECT_EQ(view.offered, 2);
}

TEST_F(NativeViewInputTest, KeysGoToAFullScreenAdAndQuitAlwaysPasses) {
    covers = true;
    script.QueueKey(0, engine::Key::Escape);
    script.QueueQuit(0);
    script.QueueKey(1, engine::Key::Escape);
    // The Escape of the same frame is held back while the quit beside it comes through.
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::Quit}));
    covers = false;
    EXPECT_EQ(Frame(), (std::vector<Type>{Type::KeyDown}));
}

}  // namespace
}  // namespace sdk
