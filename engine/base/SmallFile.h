// Reading a small file whole (the settings file, an input script) without trusting what is at
// its path. The file is opened without blocking, so a pipe with no writer cannot hold the start
// for good; what was opened is checked on its descriptor (no race with the path) to be a regular
// file (a link is followed to what it names) of at most `maxBytes`, before a byte is read; and
// reading stops past `maxBytes` should the file grow meanwhile, so a device such as /dev/zero or a
// file written without end never eats memory. Every refusal comes back as a short reason for the
// caller's one log line; nothing here logs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SmallFileRead {
    std::optional<std::string> bytes;  // none: refused, see `problem`
    std::string problem;               // "it is missing", "it is a pipe, not a regular file", ...
};

SmallFileRead ReadSmallFile(const std::filesystem::path& path, uint64_t maxBytes);

// What a file that is no regular file is, from its stat mode, for a log line: "a folder",
// "a pipe", "a character device", "a block device", "a socket" or "something else".
const char* FileKindName(unsigned mode);

}  // namespace engine
