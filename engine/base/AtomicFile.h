// Whole-file writes that a crash can never leave half done and that nothing planted beside the
// file can turn aside.
//
// WriteFileAtomically() writes the bytes to a temporary file beside the target, flushes it to the
// disk, renames it over the target and flushes the folder, so that at any moment the target holds
// either its old or its new complete content. On failure the temporary file is removed, the
// target is left as it was and `problem` says what went wrong. A folder that cannot be flushed
// after the rename does not fail the write (the new content is in place, only its durability
// against power loss is in doubt): it is reported in `warning`.
//
// The temporary file is the write's own: it is created new and exclusively, never through a link
// (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0644 less the umask), under the name
// "<file>.<process id>-<count><suffix>", the count going on past any name already taken. So two
// processes writing one target never write into the same file, and a link or file planted at
// such a name is neither followed nor touched. The target itself is never opened: the rename
// replaces whatever is at its name (a link there is replaced, its target keeps its bytes).
//
// RemoveLeftTemporaries() clears what writes killed between create and rename left behind. It
// removes a name only when it has the pattern above for that target and suffix, is a regular
// file (not a link, a folder or anything else) owned by this user, and was made by a process
// that is gone (or by this one, which is not writing that target at that moment: a target's
// writes and the clearing before them run on one thread at a time, though not always the main
// one). Everything else in the folder is left as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteResult {
    bool ok = false;
    std::string problem;  // set when !ok
    std::string warning;  // may be set when ok
};

struct AtomicWriteOptions {
    std::string_view suffix = ".tmp";  // ends the temporary file's name
    // Called with the temporary file's path once it is complete and flushed, just before the
    // rename (tests hold or kill a write there); null: nothing.
    void (*beforeRename)(const char* temp) = nullptr;
};

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                      const AtomicWriteOptions& options = {});

// `name` (a file name, no folder) is one that a write of `file` with `suffix` gives its
// temporary file.
bool IsTemporaryFileName(const std::filesystem::path& file, std::string_view name,
                         std::string_view suffix = ".tmp");

// Removes the temporary files of `file` that writes of gone processes left, under the rules
// above; returns how many it removed.
size_t RemoveLeftTemporaries(const std::filesystem::path& file, std::string_view suffix = ".tmp");

}  // namespace engine
