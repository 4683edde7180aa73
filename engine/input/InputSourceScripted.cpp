/*
 * Turns script lines or direct calls into input events filed under frame numbers, and delivers
 * them one ReadFrame at a time. LoadScript cuts the text into lines, ParseLine checks a line
 * completely before it queues anything, and the Queue calls file events in a map sorted by frame.
 * ReadFrame empties the map up to the current frame, passing touches through a single TouchPointer
 * that keeps its state between frames.
 */
#include "engine/input/InputSourceScripted.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/base/SmallFile.h"

namespace engine {

namespace {

// The words are views into `line`, valid only while its text lives. '\r' separates words too, so
// scripts with CRLF line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (end > i) words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Leaves `value` as it was when the word does not parse.
template <typename T>
bool Number(std::string_view word, T& value) {
    const std::optional<T> parsed = ParseNumber<T>(word);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// Infinities and NaN are refused. On failure `p` may already hold the new x, so callers must not
// use it.
bool Point(std::string_view x, std::string_view y, Vec2& p) {
    return Number(x, p.x) && Number(y, p.y) && std::isfinite(p.x) && std::isfinite(p.y);
}

// There is no name for Stationary, so a script line that asks for it is malformed.
std::optional<TouchPhase> PhaseFromName(std::string_view name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

}  // namespace

// Events of the same frame keep the order they were queued in.
void InputSourceScripted::Queue(int64_t at, const InputEvent& event) {
    queued[at].push_back(event);
}

// If both frames are already past, the next ReadFrame delivers the down and the up together, in
// that order.
void InputSourceScripted::QueueTap(int64_t at, Vec2 p) {
    QueueDown(at, p);
    QueueUp(at + 1, p);
}

bool InputSourceScripted::ParseLine(std::string_view line, std::string& error) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const auto w = Words(line);
    if (w.empty()) return true;
    int64_t at = 0;
    if (!Number(w[0], at) || at < 0) {
        error = "a line starts with its frame number (0 or more)";
        return false;
    }
    const std::string_view verb = w.size() > 1 ? w[1] : std::string_view();
    Vec2 p;
    if (verb == "down" || verb == "up" || verb == "move" || verb == "tap") {
        if (w.size() != 4 || !Point(w[2], w[3], p)) {
            error = std::string(verb) + " takes <x> <y>";
            return false;
        }
        if (verb == "down") QueueDown(at, p);
        if (verb == "up") QueueUp(at, p);
        if (verb == "move") QueueMove(at, p);
        if (verb == "tap") QueueTap(at, p);
        return true;
    }
    if (verb == "key") {
        const auto key = w.size() == 3 ? KeyFromName(w[2]) : std::nullopt;
        if (!key) {
            error = "key takes one key name";
            return false;
        }
        QueueKey(at, *key);
        return true;
    }
    if (verb == "touch") {
        int finger = 0;
        // Six words, as in "5 touch 2 began 100 200". With another count `phase` stays empty, and
        // the test below stops before it reads w[4] and w[5].
        const auto phase = w.size() == 6 ? PhaseFromName(w[3]) : std::nullopt;
        if (!phase || !Number(w[2], finger) || finger < 0 || !Point(w[4], w[5], p)) {
            error = "touch takes <id> began|moved|ended|canceled <x> <y>";
            return false;
        }
        QueueTouch(at, finger, *phase, p);
        return true;
    }
    if (verb == "quit" && w.size() == 2) {
        QueueQuit(at);
        return true;
    }
    error = "unknown event '" + std::string(verb) + "'";
    return false;
}

// Blank lines count, so warnings carry the line's true number, but a final newline adds no line:
// "a\nb\n" has two.
size_t InputSourceScripted::LoadScript(std::string_view text, std::string_view name) {
    size_t malformed = 0;
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        std::string error;
        if (ParseLine(line, error)) continue;
        ++malformed;
        Log::Warning("input: " + std::string(name) + ":" + std::to_string(lineNumber) + ": " +
                     error + " (skipped: '" + std::string(line) + "')");
    }
    return malformed;
}

bool InputSourceScripted::LoadScriptFile(const std::string& path) {
    SmallFileRead read = ReadSmallFile(path, kMaxScriptFileBytes);
    if (!read.bytes) {
        Log::Warning("input: cannot read the input script " + path + " (" + read.problem +
                     "); playing without it");
        return false;
    }
    // The malformed count is not passed on: a file that was read gives true even if every line was
    // skipped.
    LoadScript(*read.bytes, path);
    return true;
}

void InputSourceScripted::ReadFrame(std::vector<InputEvent>& events) {
    // With nextFrame at 10, events filed under 3 and 10 both come out now, the earlier frame
    // first.
    while (!queued.empty() && queued.begin()->first <= nextFrame) {
        for (const InputEvent& e : queued.begin()->second) {
            if (e.type == InputEvent::Type::Touch) {
                touchPointer.Apply(e, events);
            } else {
                events.push_back(e);
            }
        }
        queued.erase(queued.begin());
    }
    // Counts calls, including those that delivered nothing, so frame numbers keep pace with the
    // reader.
    ++nextFrame;
}

}  // namespace engine
