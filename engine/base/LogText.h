// Text from outside the game (the configuration server's answer and the names and values in
// it, the web client's error texts) made safe to quote in a log line, so that no server can
// forge a line the game wrote, move the cursor or colour the terminal.
//
// OneLine keeps printable text as it is and writes everything that could drive a terminal or
// break the line as a visible escape: control bytes (C0 and DEL) as "\xNN", the C1 controls and
// the Unicode line, paragraph and bidirectional controls as "\uXXXX", bytes that are not valid
// UTF-8 as "\xNN", and the backslash itself as "\\" so an escape in the log is always ours.
//
// Document is for logging a whole document: it keeps the document's line breaks (LF or CRLF)
// and tabs, masks everything else as OneLine does, and starts each line after the first with
// kContinuationMark, which no line the game writes starts with. Only the first
// kDocumentBytes bytes are shown, followed by the total size when there is more.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LogText {
  public:
    static constexpr std::string_view kContinuationMark = "    | ";
    static constexpr size_t kDocumentBytes = 4096;

    static std::string OneLine(std::string_view text);
    static std::string Document(std::string_view text);
};

}  // namespace engine
