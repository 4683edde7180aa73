// Per-frame input state from the scripted and the SDL sources.
#include "engine/input/Input.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <utility>

#include "engine/base/Log.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/input/InputSourceSdl.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// down/held/up of button 0 and the position, as one comparable line.
std::string Pointer(const Input& in) {
    // The three flags are independent, so "down held up" can appear in one frame: one press ended
    // and another began. The casts drop the fraction, so y 719.5 prints as 719.
    std::string s;
    s += in.GetMouseButtonDown(0) ? "down " : "";
    s += in.GetMouseButton(0) ? "held " : "";
    s += in.GetMouseButtonUp(0) ? "up " : "";
    return s + "@" + std::to_string(static_cast<int>(in.MousePosition().x)) + "," +
           std::to_string(static_cast<int>(in.MousePosition().y));
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    // Reached only by a value that is none of the phases above.
    return "?";
}

// Lists the touches in the order the input keeps them, as id, phase and position. No touches give
// an empty string.
std::string Touches(const Input& in) {
    std::string s;
    for (int i = 0; i < in.TouchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        if (!s.empty()) s += " ";
        s += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y));
    }
    return s;
}

// Reads `frames` frames and describes each with `describe`.
template <typename Describe>
std::vector<std::string> ReadFrames(Input& input, InputSource& source, int frames,
                                    Describe describe) {
    std::vector<std::string> lines;
    for (int i = 0; i < frames; ++i) {
        // The source counts its own frames, one for each BeginFrame. The first call reads the
        // events of script frame 0, so line i of the result belongs to script frame i.
        input.BeginFrame(source);
        lines.push_back(describe(input));
    }
    return lines;
}

TEST(Input, ScriptedPointerGoesDownIsHeldAndGoesUpOnItsFrames) {
    InputSourceScripted script;
    // A tap is a down in its own frame and an up in the next: "1 tap" gives the down in frame 1
    // and the up in frame 2. Frame 5 has no line, so the button stays held where frame 4 left it.
    // The return value is the number of bad lines.
    EXPECT_EQ(script.LoadScript("# a tap, then a drag\n"
                                "1 tap 100 200\n"
                                "3 down 10 20\n"
                                "4 move 30 40   # dragging\n"
                                "\n"
                                "6 up 50 60\n"),
              0u);
    Input input;
    EXPECT_EQ(ReadFrames(input, script, 8, Pointer), (std::vector<std::string>{
                                                         "@0,0",
                                                         "down held @100,200",
                                                         "up @100,200",
                                                         "down held @10,20",
                                                         "held @30,40",
                                                         "held @30,40",
                                                         "up @50,60",
                                                         "@50,60",
                                                     }));
    EXPECT_TRUE(script.Finished());
}

TEST(Input, APointerUpInItsDownFrameWaitsForTheNextFrame) {
    InputSourceScripted script;
    // The first argument is the frame. Four events for frame 0 are spread over frames 0 to 3,
    // since a down and the up that ends it may not share a frame.
    script.QueueDown(0, {1, 1});
    script.QueueUp(0, {2, 2});
    script.QueueDown(0, {3, 3});
    script.QueueUp(0, {4, 4});
    // It gives no up flag, but the pointer still moves to its position, as the last expected line
    // shows.
    script.QueueUp(5, {9, 9});  // no down before it: ignored
    Input input;
    EXPECT_EQ(ReadFrames(input, script, 6, Pointer), (std::vector<std::string>{
                                                         "down held @1,1",
                                                         "up @2,2",
                                                         "down held @3,3",
                                                         "up @4,4",
                                                         "@4,4",
                                                         "@9,9",
                                                     }));
}

// Two quick taps, each whole within one frame's events, the second in the next frame: the moves
// and the down after the first tap's up wait a frame, so every frame shows one step of one tap
// where it happened. The two fingers' taps are the exception the pointer makes for touches: it
// passes from finger to finger at once, and the widgets read those taps from the touches.
struct TapPair {
    const char* name;
    const char* script;
    // One more frame than the events need in most rows, so a step that came late or twice would
    // show.
    std::vector<std::string> frames;  // Pointer(...) of the frames read
};

// In the first row frame 0 shows the down at 100 and keeps the up. Frame 1 shows that up, and the
// move and click that arrive in it wait, so the second down lands in frame 2 and its up in frame
// 3. Without the wait, frame 1 would report the first release at 300. In the last row frame 1 is
// "down held up": the up belongs to finger 0 and the down to finger 1.
const TapPair kTapPairs[] = {
    {"two mouse clicks, the mouse moving between",
     "0 down 100 100\n0 up 100 100\n1 move 300 300\n1 down 300 300\n1 up 300 300\n",
     {"down held @100,100", "up @100,100", "down held @300,300", "up @300,300", "@300,300"}},
    {"a finger's tap, then a mouse click",
     "0 touch 0 began 100 100\n0 touch 0 ended 100 100\n1 move 300 300\n1 down 300 300\n"
     "1 up 300 300\n",
     {"down held @100,100", "up @100,100", "down held @300,300", "up @300,300", "@300,300"}},
    {"a finger's tap and a mouse click in one frame",
     "0 touch 0 began 100 100\n0 touch 0 ended 100 100\n0 down 300 300\n0 up 300 300\n",
     {"down held @100,100", "up @100,100", "down held @300,300", "up @300,300", "@300,300"}},
    {"a mouse click, then a finger's tap",
     "0 down 100 100\n0 up 100 100\n1 touch 0 began 300 300\n1 touch 0 ended 300 300\n",
     {"down held @100,100", "up @100,100", "down held @300,300", "up @300,300", "@300,300"}},
    {"two fingers' taps: the touches keep each step, the pointer passes on at once",
     "0 touch 0 began 100 100\n0 touch 0 ended 100 100\n1 touch 1 began 300 300\n"
     "1 touch 1 ended 300 300\n",
     {"down held @100,100", "down held up @300,300", "up @300,300", "@300,300", "@300,300"}},
};

TEST(Input, WhatFollowsAnUpInItsFrameWaitsForTheNextFrame) {
    for (const TapPair& pair : kTapPairs) {
        SCOPED_TRACE(pair.name);
        InputSourceScripted script;
        ASSERT_EQ(script.LoadScript(pair.script), 0u);
        Input input;
        // Reads as many frames as the row expects, since the script alone does not say how long
        // its events take to play out.
        EXPECT_EQ(ReadFrames(input, script, static_cast<int>(pair.frames.size()), Pointer),
                  pair.frames);
    }
}

// Taps quicker than the frames: one tap waits for the next frame, a newer one takes its place
// and moves merge, so nothing queues up to play back later.
struct QuickTaps {
    const char* name;
    const char* script;
    std::vector<std::string> frames;  // Pointer(...) | Touches(...) of the frames read
};

// In the first row the click at 2 waits behind the up of the click at 1, then the click at 3
// replaces it, so frames 2 and 3 show only the latest. In the last row the pointer is a frame
// ahead of the touch: frame 1 already presses at 5,5 while the touch still ends at 1,1. The latest
// tap begins at 5,5 and not at 3,3, because its moves were merged into its start while it waited.
const QuickTaps kQuickerThanFrames[] = {
    {"three mouse clicks in one frame: the middle one is dropped",
     "0 down 1 1\n0 up 1 1\n0 down 2 2\n0 up 2 2\n0 down 3 3\n0 up 3 3\n",
     {"down held @1,1 | ", "up @1,1 | ", "down held @3,3 | ", "up @3,3 | ", "@3,3 | "}},
    {"a click, then moves and a held button: the moves merge, the button stays held",
     "0 down 1 1\n0 up 1 1\n0 move 2 2\n0 move 3 3\n0 down 4 4\n0 move 5 5\n0 move 6 6\n",
     {"down held @1,1 | ", "up @1,1 | ", "down held @6,6 | ", "held @6,6 | "}},
    {"three taps of one finger in one frame: the first and the latest are seen",
     "0 touch 0 began 1 1\n0 touch 0 ended 1 1\n0 touch 0 began 2 2\n0 touch 0 ended 2 2\n"
     "0 touch 0 began 3 3\n0 touch 0 moved 4 4\n0 touch 0 moved 5 5\n0 touch 0 ended 5 5\n",
     {"down held @1,1 | 0:began@1,1", "down held up @5,5 | 0:ended@1,1", "up @5,5 | 0:began@5,5",
      "@5,5 | 0:ended@5,5", "@5,5 | "}},
};

TEST(Input, TapsQuickerThanTheFramesAreMergedOrDropped) {
    for (const QuickTaps& taps : kQuickerThanFrames) {
        SCOPED_TRACE(taps.name);
        InputSourceScripted script;
        ASSERT_EQ(script.LoadScript(taps.script), 0u);
        Input input;
        // Pointer and touches are compared together because they can show different steps of the
        // same taps in one frame.
        auto both = [](const Input& in) { return Pointer(in) + " | " + Touches(in); };
        EXPECT_EQ(ReadFrames(input, script, static_cast<int>(taps.frames.size()), both),
                  taps.frames);
    }
}

TEST(Input, TouchesGoThroughTheirPhases) {
    InputSourceScripted script;
    script.LoadScript(
        "0 touch 0 began 10 10\n"
        "1 touch 0 moved 15 10\n"
        "3 touch 1 began 50 50\n"
        "4 touch 0 ended 20 10\n"
        "5 touch 1 canceled 50 50\n"
        "7 touch 2 began 1 1\n"
        "7 touch 2 ended 2 2\n");  // a tap inside one frame still shows both ends
    Input input;
    // A finger with no event in a frame is stationary, as finger 0 is in frames 2 and 3. An ended
    // or canceled touch is listed for that one frame and then leaves, so frame 6 is empty. Finger
    // 2's end waits from frame 7 to frame 8.
    EXPECT_EQ(ReadFrames(input, script, 10, Touches), (std::vector<std::string>{
                                                          "0:began@10,10",
                                                          "0:moved@15,10",
                                                          "0:stationary@15,10",
                                                          "0:stationary@15,10 1:began@50,50",
                                                          "0:ended@20,10 1:stationary@50,50",
                                                          "1:canceled@50,50",
                                                          "",
                                                          "2:began@1,1",
                                                          "2:ended@2,2",
                                                          "",
                                                      }));
}

TEST(Input, TouchDeltaIsTheMoveSinceTheLastFrame) {
    InputSourceScripted script;
    script.QueueTouch(0, 0, TouchPhase::Began, {10, 10});
    // Two moves in one frame count as one. The delta runs from 10,10 to 16,13, which is 6,3, and
    // not from the step between them, which would be 2,3.
    script.QueueTouch(1, 0, TouchPhase::Moved, {14, 10});
    script.QueueTouch(1, 0, TouchPhase::Moved, {16, 13});
    Input input;
    input.BeginFrame(script);
    input.BeginFrame(script);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(6, 3));
    // A frame without an event for the finger must clear the delta, or a resting finger would seem
    // to keep moving.
    input.BeginFrame(script);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST(Input, KeysGoDownForOneFrameAndQuitStays) {
    InputSourceScripted script;
    // "back" is a second name for Escape, so frame 2 reports Escape again. A key press lasts one
    // frame, while the quit of frame 3 is still set in frame 4.
    script.LoadScript("1 key escape\n2 key back\n2 key f11\n3 quit\n");
    Input input;
    auto keys = [](const Input& in) {
        std::string s;
        // The order of this list, not that of the script, decides the order of the names in a
        // line. Space is listed though it is not pressed, to show that it stays out.
        for (Key k : {Key::Escape, Key::F11, Key::Space})
            if (in.GetKeyDown(k)) s += std::string(KeyName(k)) + " ";
        return s + (in.QuitRequested() ? "quit" : "");
    };
    EXPECT_EQ(ReadFrames(input, script, 5, keys), (std::vector<std::string>{
                                                      "",
                                                      "escape ",
                                                      "escape f11 ",
                                                      "quit",
                                                      "quit",
                                                  }));
}

TEST(Input, MalformedScriptLinesAreLoggedWithTheirNumberAndSkipped) {
    InputSourceScripted script;
    // Has to exist before the script is loaded, since it collects what is logged from here on.
    LogCapture log;
    const size_t bad = script.LoadScript(
        "0 down 1 2\n"
        "tap 3 4\n"
        "-1 tap 3 4\n"
        "2 tap three 4\n"
        "2 key capslock\n"
        "2 touch 0 hovered 1 1\n"
        "2 jump\n"
        "3 up 1 2 # fine\n",
        "demo.txt");
    // The first and last lines are good and the six between them are bad, each in its own way: no
    // frame number, a negative one, a word for a coordinate, an unknown key, an unknown phase and
    // an unknown command.
    EXPECT_EQ(bad, 6u);
    // Script lines are counted from 1, so the bad ones are 2 to 7.
    for (int line = 2; line <= 7; ++line)
        EXPECT_TRUE(log.Contains("demo.txt:" + std::to_string(line) + ":")) << line;
    EXPECT_EQ(log.Lines().size(), 6u);
    Input input;
    // The good lines still play after the bad ones: down in frame 0, up in frame 3, nothing in
    // between.
    EXPECT_EQ(ReadFrames(input, script, 4, Pointer),
              (std::vector<std::string>{"down held @1,2", "held @1,2", "held @1,2", "up @1,2"}));
}

// A script file is read like the settings file: only a regular file of bounded size. Anything
// else is one warning and no script, without waiting on a pipe or reading a device.
TEST(Input, AScriptThatIsNoSmallRegularFileIsOneWarningAndNoScript) {
    namespace fs = std::filesystem;
    testsupport::TempFolder folder;
    const fs::path tap = folder.path / "tap.txt";
    std::ofstream(tap) << "0 tap 10 20\n";
    struct Case {
        const char* what;
        // Called only when the case's turn comes, so each pipe, link or large file is made just
        // before it is read.
        std::function<fs::path()> make;
        // Text the warning has to contain, so that a refusal for some other reason does not pass.
        const char* reason;
    };
    const Case cases[] = {
        {"a missing file", [&] { return folder.path / "nowhere.txt"; }, "missing"},
        {"a folder", [&] { return folder.path; }, "a folder"},
        {"a pipe without a writer",
         [&] {
             const fs::path pipe = folder.path / "pipe";
             // Opening a pipe for reading blocks until someone opens it for writing, and here
             // nobody does. The loader has to notice what the path is before it opens it that way.
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
             return pipe;
         },
         "a pipe"},
        {"an endless device", [] { return fs::path("/dev/zero"); }, "a character device"},
        {"a link to an endless device",
         [&] {
             // The kind of file is judged by the link's target. The link itself would say nothing
             // of the device behind it.
             fs::create_symlink("/dev/zero", folder.path / "zero-link");
             return folder.path / "zero-link";
         },
         "a character device"},
        {"a file larger than any script",
         [&] {
             const fs::path large = folder.path / "large.txt";
             std::ofstream(large) << "0 tap 10 20\n";
             // Extends the file to one byte above the limit. It begins with a valid tap, so it is
             // the size that gets it refused, not a bad first line.
             fs::resize_file(large, InputSourceScripted::kMaxScriptFileBytes + 1);
             return large;
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.make();
        InputSourceScripted script;
        LogCapture log;
        // Runs on another thread, so a loader that blocks shows up as a timeout here instead of
        // stopping the whole test run. The future is declared after the script and the log that
        // the thread uses, so it is finished with before they are destroyed.
        auto loading = std::async(std::launch::async, [&] { return script.LoadScriptFile(path); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // The open waits for a writer: give it one so that the test ends.
            ADD_FAILURE() << "reading the script waited";
            // Without O_NONBLOCK this open could itself wait, for a reader. Opening and closing
            // the writing end lets the blocked open return and then read the end of the file.
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_FALSE(loading.get());
        // Stops here if there is no line, since the next check reads the first one.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains(path.string()));
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0].text;
        EXPECT_TRUE(script.Finished()) << "nothing is queued";
    }

    // A regular file, through a link too, plays.
    fs::create_symlink(tap, folder.path / "tap-link");
    // The link leads to a regular file and is followed, so being a link is no reason to refuse a
    // path. Finished is false because the tap is queued and no frame has been read.
    for (const fs::path& path : {tap, folder.path / "tap-link"}) {
        InputSourceScripted script;
        LogCapture log;
        EXPECT_TRUE(script.LoadScriptFile(path.string()));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(script.Finished());
    }
}

TEST(Input, ScriptedPointerFollowsTheNewestFinger) {
    InputSourceScripted script;
    script.LoadScript(
        "0 touch 0 began 10 10\n"    // a finger resting on the screen
        "2 touch 1 began 500 300\n"  // a tap elsewhere
        "3 touch 1 ended 500 300\n"
        "4 touch 0 moved 20 20\n"  // the resting finger no longer drives the pointer
        "5 touch 0 ended 20 20\n"
        "6 touch 0 began 700 100\n");
    Input input;
    // In frame 2 finger 1 takes the pointer over: the up ends finger 0's press and the down starts
    // the new one. Finger 0 still rests on the screen, but its move in frame 4 leaves the pointer
    // at 500,300, and its end in frame 5 gives no second up. Only by beginning again in frame 6
    // does it drive the pointer.
    EXPECT_EQ(ReadFrames(input, script, 7, Pointer), (std::vector<std::string>{
                                                         "down held @10,10",
                                                         "held @10,10",
                                                         "down held up @500,300",
                                                         "up @500,300",
                                                         "@500,300",
                                                         "@500,300",
                                                         "down held @700,100",
                                                     }));
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards. The
// touch device is the same for every finger made here, so fingers differ by their id alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are window pixels with y growing downwards. `which` names the mouse: SDL_TOUCH_MOUSEID
// marks events that SDL makes up from touches, and the default 0 stands for a real mouse here.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL sets `repeat` on the extra key-down events sent while a key is held.
SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class InputSdlTest : public ::testing::Test {
  protected:
    // With polling off the source sees only what a test pushes, so nothing in SDL's own queue can
    // disturb the frames.
    InputSdlTest() { source.SetPolling(false); }
    // Pushes the events, then reads one frame.
    std::string Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) source.Push(e);
        input.BeginFrame(source);
        return Pointer(input) + " | " + Touches(input);
    }
    // The screen size that fractions and pixels are turned into: a finger at 0.25, 0.5 is at 0.25
    // * 1280 = 320 and (1 - 0.5) * 720 = 360.
    InputSourceSdl source{Vec2(1280, 720)};
    Input input;
};

TEST_F(InputSdlTest, PointerFollowsTheNewestFingerAndIgnoresMouseMadeFromTouches) {
    const Uint32 fromTouch = SDL_TOUCH_MOUSEID;
    // SDL's ids can be any number. The source hands out small ids of its own, so these two appear
    // as 0 and 1.
    const SDL_FingerID resting = 123456789, tapping = 42;
    EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, resting, 0.25f, 0.5f),
                     MouseButton(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_BUTTON_LEFT, fromTouch)}),
              "down held @320,360 | 0:began@320,360");
    EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, tapping, 0.5f, 0.25f)}),
              "down held up @640,540 | 0:stationary@320,360 1:began@640,540");
    // The mouse events made from touches are dropped, both the down above and the up here. The
    // pointer's up comes from the finger itself, which is also why y is 540.
    EXPECT_EQ(Frame({Finger(SDL_FINGERUP, tapping, 0.5f, 0.25f),
                     MouseButton(SDL_MOUSEBUTTONUP, 640, 180, SDL_BUTTON_LEFT, fromTouch)}),
              "up @640,540 | 0:stationary@320,360 1:ended@640,540");
    // The top left corner of SDL's window is 0,720 here. The resting finger moves as a touch, but
    // the pointer stays with the finger that took it last.
    EXPECT_EQ(Frame({Finger(SDL_FINGERMOTION, resting, 0.0f, 0.0f)}), "@640,540 | 0:moved@0,720");
    EXPECT_EQ(Frame({Finger(SDL_FINGERUP, resting, 0.0f, 0.0f),
                     Finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f)}),  // id 0 is not free until next frame
              "down held @1280,0 | 0:ended@0,720 1:began@1280,0");
    // Finger 5 held id 1, which is still taken in the frame it ends. Id 0 ended a frame earlier
    // and is free again, so finger 6 gets it.
    EXPECT_EQ(Frame({Finger(SDL_FINGERUP, 5, 1.0f, 1.0f), Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f)}),
              "down held up @640,360 | 1:ended@1280,0 0:began@640,360");
}

TEST_F(InputSdlTest, MouseAndKeysAreTranslated) {
    // The mouse names a pixel: its centre, y flipped against the screen height.
    EXPECT_EQ(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0)}), "down held @10,719 | ");
    EXPECT_FLOAT_EQ(input.MousePosition().y, 719.5f);
    // Releasing the right button does not release button 0, which follows the left one.
    EXPECT_EQ(Frame({MouseButton(SDL_MOUSEBUTTONUP, 10, 0, SDL_BUTTON_RIGHT)}), "held @10,719 | ");

    // The platform's back key counts as Escape.
    source.Push(KeyDown(SDLK_AC_BACK));
    source.Push(KeyDown(SDLK_F11, 1));  // a repeat, not a new press
    // A letter the game has no key for; it is pushed to show that it does no harm to the others.
    source.Push(KeyDown(SDLK_a));
    input.BeginFrame(source);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_FALSE(input.GetKeyDown(Key::F11));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    // Push returns true when the event was for the input and false when it is left for the app to
    // handle, as a window event is.
    EXPECT_TRUE(source.Push(quit));
    EXPECT_FALSE(source.Push(window));
    input.BeginFrame(source);
    EXPECT_TRUE(input.QuitRequested());
}

TEST_F(InputSdlTest, TheMappingPlacesWindowPointsOnTheGameScreen) {
    // A 1920x1200 window showing the 1280x720 target at 1.5x, with 60-pixel bars above and below.
    source.SetMapping([](Vec2 p) { return Vec2(p.x / 1.5f, 720 - (p.y - 60) / 1.5f); });
    // By the mapping, x is 1500 / 1.5 = 1000. Taking off the upper bar leaves 1079 of the 1139
    // rows, about 719.3 on the game screen, so y is just above 0. The mapping already turns y
    // upwards, so the source must not flip it a second time.
    EXPECT_EQ(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 1500, 1139)}), "down held @1000,0 | ");
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Quick taps of a finger and the mouse through SDL, one frame of events after another. SDL gives
// a mouse button the position of its own pointer, which its touch-to-mouse emulation moves to
// each finger; a browser sends no mouse move for a mouse that stayed put.
struct SdlTaps {
    const char* name;
    // May be shorter than `pointer`: the remaining frames are read without new events, so that the
    // steps that had to wait can play out.
    std::vector<std::vector<SDL_Event>> frames;
    std::vector<std::string> pointer;  // Pointer(...) of each frame
};

// The move between the finger's down and up is the one SDL makes up. It shifts SDL's own pointer
// to 640,360, but it must not count as a move of the real mouse.
const std::vector<SDL_Event> kFingerTapAtTheCentre = {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
                                                      MouseMotion(640, 360, SDL_TOUCH_MOUSEID),
                                                      Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)};

// In the first row the last click carries 640,360, where the finger left SDL's pointer. The mouse
// was last seen really moving at 100,100, so the click is put there, at y 720 - 100.5 = 619.5. Its
// down comes only in frame 4, behind the steps of the first two taps. In the last row no real move
// was seen, so there is nothing better than the event's own position.
const SdlTaps kSdlQuickTaps[] = {
    {"a click, a finger's tap, a click with the mouse unmoved: it lands where the mouse is",
     {{MouseMotion(100, 100), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100),
       MouseButton(SDL_MOUSEBUTTONUP, 100, 100)},
      kFingerTapAtTheCentre,
      {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), MouseButton(SDL_MOUSEBUTTONUP, 640, 360)}},
     {"down held @100,619", "up @100,619", "down held @640,360", "up @640,360",
      "down held @100,619", "up @100,619"}},
    {"a finger's tap, then the mouse moves and clicks: it lands where it moved",
     {{MouseMotion(100, 100)},
      kFingerTapAtTheCentre,
      {MouseMotion(300, 300), MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300),
       MouseButton(SDL_MOUSEBUTTONUP, 300, 300)}},
     {"@100,619", "down held @640,360", "up @640,360", "down held @300,419", "up @300,419"}},
    {"a finger's tap, then a click of a mouse never seen moving: SDL's position stands",
     {kFingerTapAtTheCentre,
      {MouseButton(SDL_MOUSEBUTTONDOWN, 200, 200), MouseButton(SDL_MOUSEBUTTONUP, 200, 200)}},
     {"down held @640,360", "up @640,360", "down held @200,519", "up @200,519"}},
};

TEST(InputSdl, AMouseClickAfterFingersLandsWhereTheMouseIs) {
    for (const SdlTaps& taps : kSdlQuickTaps) {
        SCOPED_TRACE(taps.name);
        InputSourceSdl source(Vec2(1280, 720));
        source.SetPolling(false);
        Input input;
        std::vector<std::string> seen;
        for (size_t i = 0; i < taps.pointer.size(); ++i) {
            // Once the row's events are used up, only those held over remain to be shown.
            if (i < taps.frames.size())
                for (const SDL_Event& e : taps.frames[i]) source.Push(e);
            input.BeginFrame(source);
            seen.push_back(Pointer(input));
        }
        EXPECT_EQ(seen, taps.pointer);
    }
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The ways the window can go away while fingers or the button are down: none sends their ups.
const std::pair<const char*, SDL_Event> kWindowLosses[] = {
    {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
    {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
    {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN)},
    {"app to the background", AppEvent(SDL_APP_WILLENTERBACKGROUND)},
};

// Counts the fingers still touching. The touch list is longer in the frame where fingers leave it,
// since ended and canceled touches stay listed for that frame.
size_t OnScreen(const Input& input) {
    return std::count_if(input.Touches().begin(), input.Touches().end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

TEST(InputSdl, FingersWhoseUpNeverComesStayWithinTheCapAndEndWithTheWindow) {
    for (const auto& [what, loss] : kWindowLosses) {
        SCOPED_TRACE(what);
        InputSourceSdl source(Vec2(1280, 720));
        source.SetPolling(false);
        Input input;
        // A new finger each frame, none ever lifted.
        SDL_FingerID next = 1000;
        size_t most = 0;
        // Three times as many fingers as may be listed, one a frame, so the limit is reached early
        // and then pressed against for a long time.
        for (int frame = 0; frame < 3 * kMaxTouches; ++frame) {
            source.Push(Finger(SDL_FINGERDOWN, next++, 0.5f, 0.5f));
            input.BeginFrame(source);
            most = std::max(most, input.Touches().size());
        }
        // Equality checks both sides: the list fills up to the cap and does not go past it.
        EXPECT_EQ(most, static_cast<size_t>(kMaxTouches));
        input.BeginFrame(source);  // a quiet frame: the last newcomers are on the screen
        ASSERT_EQ(OnScreen(input), static_cast<size_t>(kMaxTouches));
        EXPECT_TRUE(input.GetMouseButton(0));

        // The source acts on the event and still returns false, because the app has to react to
        // losing the window as well.
        EXPECT_FALSE(source.Push(loss)) << "the app still sees the window event";
        input.BeginFrame(source);
        EXPECT_EQ(OnScreen(input), 0u);
        // The fingers are off the screen but listed once more, so that whoever follows a touch
        // sees it end.
        EXPECT_EQ(input.Touches().size(), static_cast<size_t>(kMaxTouches));
        EXPECT_TRUE(input.GetMouseButtonUp(0));
        // Sets this up apart from a real release, so that losing the window need not count as a
        // click.
        EXPECT_TRUE(input.PointerCanceled());

        // The ups and moves that arrive late belong to no finger any more.
        for (SDL_FingerID f = 1000; f < next; ++f) {
            source.Push(Finger(SDL_FINGERMOTION, f, 0.1f, 0.1f));
            source.Push(Finger(SDL_FINGERUP, f, 0.1f, 0.1f));
        }
        input.BeginFrame(source);
        EXPECT_EQ(input.TouchCount(), 0);
        EXPECT_FALSE(input.GetMouseButton(0) || input.GetMouseButtonUp(0));

        // A new finger after it gets the lowest id again.
        source.Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
        input.BeginFrame(source);
        ASSERT_EQ(input.TouchCount(), 1);
        // The lost fingers gave their ids back. If they still held them, the numbers would climb
        // with each loss of the window.
        EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    }
}

TEST(InputSdl, AHeldMouseButtonGoesUpCanceledWithTheWindow) {
    for (const auto& [what, loss] : kWindowLosses) {
        SCOPED_TRACE(what);
        InputSourceSdl source(Vec2(1280, 720));
        source.SetPolling(false);
        Input input;
        source.Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
        input.BeginFrame(source);
        ASSERT_TRUE(input.GetMouseButton(0));
        source.Push(loss);
        input.BeginFrame(source);
        EXPECT_TRUE(input.GetMouseButtonUp(0));
        EXPECT_FALSE(input.GetMouseButton(0));
        EXPECT_TRUE(input.PointerCanceled());
        // The up happens where the pointer was last, 10 and 720 - 20.5 = 699.5, since the window
        // event has no position.
        EXPECT_EQ(Pointer(input), "up @10,699");

        // Losing the window with nothing held sends nothing; a real up stays a release.
        source.Push(loss);
        input.BeginFrame(source);
        EXPECT_EQ(Pointer(input), "@10,699");
        // A full click after the loss: the canceled mark of the earlier up must not stick to this
        // one.
        source.Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
        input.BeginFrame(source);
        source.Push(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
        input.BeginFrame(source);
        EXPECT_TRUE(input.GetMouseButtonUp(0));
        EXPECT_FALSE(input.PointerCanceled());
    }
}

// A flood of taps through SDL's own event queue, many more a frame than one frame can show.
struct Flood {
    const char* name;
    // Pushes frame `frame`'s events; `next` numbers SDL's fingers.
    void (*push)(int frame, SDL_FingerID& next);
    bool endsHeld;  // the flood's last frame leaves a finger (or the button) down
};

// Takes a copy because SDL wants a pointer it may write to; SDL then copies the event into its
// queue. A failed assertion here leaves only this helper, not the test that called it.
void PushEvent(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Spreads 20 fingers over the width, from 0.05 to 0.05 + 19 * 0.04 = 0.81, inside SDL's range of 0
// to 1.
float Spot(int i) {
    return 0.05f + 0.04f * static_cast<float>(i % 20);
}

const Flood kFloods[] = {
    {"20 fingers a frame, each down and up within it",
     [](int, SDL_FingerID& next) {
         for (int i = 0; i < 20; ++i, ++next) {
             PushEvent(Finger(SDL_FINGERDOWN, next, Spot(i), 0.5f));
             PushEvent(Finger(SDL_FINGERUP, next, Spot(i), 0.5f));
         }
     },
     false},
    {"20 fingers a frame, each lifted in the frame after it went down",
     [](int frame, SDL_FingerID& next) {
         // The ids of this frame start here, so those of the frame before are `first` - 20 and up:
         // in frame 1 `first` is 21 and fingers 1 to 20 are lifted. Frame 0 has none to lift, and
         // the fingers of the last frame stay down.
         const SDL_FingerID first = next;
         for (int i = 0; i < 20; ++i, ++next) {
             if (frame > 0) PushEvent(Finger(SDL_FINGERUP, first - 20 + i, Spot(i), 0.25f));
             PushEvent(Finger(SDL_FINGERDOWN, next, Spot(i), 0.5f));
             PushEvent(Finger(SDL_FINGERMOTION, next, Spot(i), 0.75f));
         }
     },
     true},
    {"20 mouse clicks a frame, the mouse moving between them",
     [](int, SDL_FingerID&) {
         for (int i = 0; i < 20; ++i) {
             // A real move before each click, so the clicks have different places, from x 0 to
             // 190.
             SDL_Event move{};
             move.type = SDL_MOUSEMOTION;
             move.motion.x = 10 * i;
             move.motion.y = 100;
             PushEvent(move);
             PushEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10 * i, 100));
             PushEvent(MouseButton(SDL_MOUSEBUTTONUP, 10 * i, 100));
         }
     },
     false},
};

// What a frame cannot take never waits for later: the events kept for the next frame stay under
// their cap however long the flood lasts, and once it stops the last taps play out within three
// frames.
TEST(InputSdl, AFloodOfTapsLeavesNoBacklog) {
    // SDL's queue works only while its event subsystem is running. The call at the end of the test
    // is the counterpart of this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Flood& flood : kFloods) {
        SCOPED_TRACE(flood.name);
        // Empties the queue, so that what is left from earlier does not count as part of this
        // flood.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        InputSourceSdl source(Vec2(1280, 720));  // polls SDL's queue
        Input input;
        SDL_FingerID next = 1;
        size_t mostHeld = 0;
        int clicksDuring = 0;
        // 20 taps or clicks a frame for 1200 frames are 24000. If even a small part of them were
        // kept for later, the numbers below would grow far past their limits.
        for (int frame = 0; frame < 1200; ++frame) {
            flood.push(frame, next);
            input.BeginFrame(source);
            mostHeld = std::max(mostHeld, input.HeldOverCount());
            // An up from a canceled press is no click, so it is left out here and in the count
            // after the flood.
            if (input.GetMouseButtonUp(0) && !input.PointerCanceled()) ++clicksDuring;
        }
        EXPECT_LE(mostHeld, kMaxHeldOverEvents);
        // A click takes two frames, one for its down and one for its up, so 600 is what 1200
        // frames can show when each frame is used.
        EXPECT_GE(clicksDuring, 1200 / 2) << "a click every other frame still comes through";

        // Input stops: count what comes after.
        int clicksAfter = 0, endsAfter = 0, lastBusyFrame = -1;
        for (int frame = 0; frame < 100; ++frame) {
            input.BeginFrame(source);
            const bool click = input.GetMouseButtonUp(0) && !input.PointerCanceled();
            const auto ends =
                std::count_if(input.Touches().begin(), input.Touches().end(),
                              [](const Touch& t) { return t.phase == TouchPhase::Ended; });
            clicksAfter += click ? 1 : 0;
            endsAfter += static_cast<int>(ends);
            // A button that is merely held does not make a frame busy, since the second flood ends
            // with a finger that stays down.
            if (click || ends > 0 || input.GetMouseButtonDown(0) || input.HeldOverCount() > 0)
                lastBusyFrame = frame;
        }
        // At most the click that was under way and the one waiting behind it.
        EXPECT_LE(clicksAfter, 2);
        EXPECT_LE(endsAfter, 2 * kMaxTouches);
        // Frames are counted from 0, so 2 is the third frame after the last event.
        EXPECT_LE(lastBusyFrame, 2);
        EXPECT_EQ(input.HeldOverCount(), 0u);
        // The flood that ends with fingers down must leave the button held. 20 fingers went down
        // in its last frame, but no more than the cap are on the screen.
        EXPECT_EQ(input.GetMouseButton(0), flood.endsHeld);
        EXPECT_EQ(OnScreen(input), flood.endsHeld ? static_cast<size_t>(kMaxTouches) : 0u);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(Input, NoMoreThanTheCapOfTouchesIsListed) {
    InputSourceScripted script;
    const int extra = 5;
    // The cap is 10, so of the fingers 0 to 14 the last five find no place. They are dropped and
    // do not wait for one: their moves in frame 1 do not bring them in, nor does the place that
    // finger 0 leaves.
    for (int f = 0; f < kMaxTouches + extra; ++f)
        script.QueueTouch(0, f, TouchPhase::Began, {1, 1});
    for (int f = 0; f < kMaxTouches + extra; ++f)
        script.QueueTouch(1, f, TouchPhase::Moved, {2, 2});
    // Finger 0 keeps its place in the frame it ends. Finger 99 therefore begins in frame 3, and
    // its move follows in frame 4, because a start and a move are shown in separate frames here.
    script.QueueTouch(2, 0, TouchPhase::Ended, {2, 2});
    script.QueueTouch(2, 99, TouchPhase::Began, {3, 3});  // the place frees up next frame
    script.QueueTouch(2, 99, TouchPhase::Moved, {4, 4});
    Input input;
    auto fingers = [](const Input& in) {
        std::string s;
        for (const Touch& t : in.Touches())
            s += std::to_string(t.fingerId) + std::string(PhaseName(t.phase)).substr(0, 1) + " ";
        return s;
    };
    EXPECT_EQ(ReadFrames(input, script, 4, fingers), (std::vector<std::string>{
                                                         "0b 1b 2b 3b 4b 5b 6b 7b 8b 9b ",
                                                         "0m 1m 2m 3m 4m 5m 6m 7m 8m 9m ",
                                                         "0e 1s 2s 3s 4s 5s 6s 7s 8s 9s ",
                                                         "1s 2s 3s 4s 5s 6s 7s 8s 9s 99b ",
                                                     }));
    // The fifth frame brings the move that waited behind finger 99's start. New touches go to the
    // end of the list, so it is the last one.
    input.BeginFrame(script);
    EXPECT_EQ(input.Touches().back().position, Vec2(4, 4));
}

TEST(Input, ATouchOutOfRangeIsAWarningAndNoFinger) {
    Input input;
    LogCapture log;
    // No frame has been read, so even index 0 is out of range. The caller gets a touch with the id
    // -1, which no real finger has, and one line in the log.
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
