/*
 * Writes each line to standard error, if echo is on, and then hands it to the one current sink.
 * Both settings are function-level statics, made on first use, so other globals can log while they
 * are being constructed. LogCapture chains its sink in front of the previous one and restores sink
 * and echo when destroyed, so nested captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Echo()) {
        // The precision bounds the read, since a string_view need not end in a null byte.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (CurrentSink()) CurrentSink()(LogLine{level, std::string(text)});
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetEchoToStandardError(bool echo) {
    Echo() = echo;
}

LogCapture::LogCapture(bool echo) : previousEcho(Echo()) {
    // The sink keeps a pointer to this capture, so the object must stay at one address while
    // installed.
    previous = Log::SetSink([this](const LogLine& line) {
        lines.push_back(line);
        if (previous) previous(line);
    });
    Echo() = echo;
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
    Echo() = previousEcho;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    // Counts lines, not occurrences: "a a" adds one for "a".
    for (const auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines) n += line.level == level;
    return n;
}

}  // namespace engine
