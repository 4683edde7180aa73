// The service library's logger. Log writes every line to the developer log (the engine's log,
// information level) as <color=yellow>NORQINFO - "<text>"</color>, and, when an active object
// named "NorqLogScrollView" is in the scene, also appends it to the text label on that object's
// first child's first child: a line feed, 34 hyphens, a line feed, the running number
// `logCounter`, " - " and the text. The view's text is never trimmed. Only lines that reach the
// view advance `logCounter` (1 for the first, never reset during the run).
// A view without that child path or label is a scene error: one warning line, and the text
// still goes to the developer log.
// LogError accepts an error text and writes nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace services {

class Norq {
  public:
    static inline int32_t logCounter = 1;

    static void Log(std::string_view p_text);
    static void LogError(std::string_view p_text) { (void)p_text; }
};

}  // namespace services
