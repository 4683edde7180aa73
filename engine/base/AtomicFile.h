// Whole-file writes that a crash can never leave half done.
//
// WriteFileAtomically() writes the bytes to a temporary file beside the target, flushes it to the
// disk, renames it over the target and flushes the folder, so that at any moment the target holds
// either its old or its new complete content. On failure the temporary file is removed, the
// target is left as it was and `problem` says what went wrong. A folder that cannot be flushed
// after the rename does not fail the write (the new content is in place, only its durability
// against power loss is in doubt): it is reported in `warning`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteResult {
    bool ok = false;
    std::string problem;  // set when !ok
    std::string warning;  // may be set when ok
};

// The temporary file is `temp`, which must be in the target's folder; empty means
// "<file>.tmp".
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      const std::filesystem::path& temp = {});

}  // namespace engine
