// An input source that replays input planned ahead, for tests and the demo play. Events are
// queued for a frame number, from code or from a script; frame numbers count this source's
// frames: the first ReadFrame is frame 0, the next frame 1, and so on. Events queued for a
// frame already read come with the next one. Touches also move the pointer, as on a touch
// screen (see TouchPointer). Positions are game-screen pixels, origin bottom left.
//
// Script format, one event per line; '#' starts a comment; blank lines are skipped:
//   <frame> down <x> <y>          pointer button 0 goes down
//   <frame> up <x> <y>            ... goes up
//   <frame> move <x> <y>          the pointer moves
//   <frame> tap <x> <y>           down in <frame>, up in <frame>+1
//   <frame> key <name>            a key goes down (names: see KeyFromName; "back" is escape)
//   <frame> touch <id> began|moved|ended|canceled <x> <y>
//   <frame> quit                  a quit request (window closed)
// A malformed line is logged as a warning with its line number and skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class InputSourceScripted final : public InputSource {
  public:
    void Queue(int64_t frame, const InputEvent& event);
    void QueueDown(int64_t frame, Vec2 p) { Queue(frame, InputEvent::Down(p)); }
    void QueueUp(int64_t frame, Vec2 p) { Queue(frame, InputEvent::Up(p)); }
    void QueueMove(int64_t frame, Vec2 p) { Queue(frame, InputEvent::Move(p)); }
    void QueueTap(int64_t frame, Vec2 p);
    void QueueKey(int64_t frame, Key key) { Queue(frame, InputEvent::KeyDown(key)); }
    void QueueTouch(int64_t frame, int fingerId, TouchPhase phase, Vec2 p) {
        Queue(frame, InputEvent::Touch(fingerId, phase, p));
    }
    void QueueQuit(int64_t frame) { Queue(frame, InputEvent::Quit()); }

    // Queues every well-formed line; returns how many lines were malformed. `name` labels the
    // warnings ("demo.txt:12: ...").
    size_t LoadScript(std::string_view text, std::string_view name = "input script");
    // Far above any script the tools or the tests write (a line a few dozen bytes).
    static constexpr uint64_t kMaxScriptFileBytes = uint64_t{8} << 20;
    // Queues the file's lines. A file that is missing or cannot be read, or anything but a
    // regular file of at most kMaxScriptFileBytes (a pipe or a device is refused without waiting
    // for it or reading it, see SmallFile.h), queues nothing and logs one warning: false.
    bool LoadScriptFile(const std::string& path);

    void ReadFrame(std::vector<InputEvent>& events) override;
    // The frame number the next ReadFrame delivers.
    int64_t NextFrame() const { return nextFrame; }
    // Nothing is left to deliver.
    bool Finished() const { return queued.empty(); }

  private:
    bool ParseLine(std::string_view line, std::string& error);

    std::map<int64_t, std::vector<InputEvent>> queued;
    TouchPointer touchPointer;
    int64_t nextFrame = 0;
};

}  // namespace engine
