// The one log of the program: information, warning and error lines, written to standard error.
// Tests install a capture sink to read what was logged; with a sink installed the lines still go
// to standard error unless the sink asks otherwise.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // A sink sees every line; returns the previous sink so scopes can nest.
    using Sink = std::function<void(const LogLine&)>;
    static Sink SetSink(Sink sink);
    static void SetEchoToStandardError(bool echo);
};

// Collects every line logged while it is alive (tests).
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    size_t Count(LogLevel level) const;  // the lines of that level
    void Clear() { lines.clear(); }

  private:
    std::vector<LogLine> lines;
    Log::Sink previous;
    bool previousEcho;
};

}  // namespace engine
