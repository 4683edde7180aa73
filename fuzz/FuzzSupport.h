// Small helpers shared by the fuzz targets: a check that stops the run with a message (libFuzzer
// then saves the input as a crash), a quiet log (a line per input would slow the fuzzer down and
// tell nothing), and a private scratch folder for targets that must read from a file.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {

inline void Check(bool condition, std::string_view what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Drops every log line for the life of the process; call once from LLVMFuzzerInitialize.
inline void QuietLog() {
    engine::Log::SetEchoToStandardError(false);
    engine::Log::SetSink([](const engine::LogLine&) {});
}

// A folder of this process's own under the system's temporary folder (named after the target
// at the first call), removed when the process exits normally.
inline const std::filesystem::path& ScratchFolder(std::string_view target) {
    static const std::filesystem::path folder = [target] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder({}), ignored);
        });
        return std::filesystem::temp_directory_path() /
               (std::string(target) + "-" + std::to_string(::getpid()));
    }();
    return folder;
}

// The scratch folder, emptied.
inline std::filesystem::path FreshScratchFolder(std::string_view target) {
    const std::filesystem::path& folder = ScratchFolder(target);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    Check(!error, "the scratch folder can be made");
    return folder;
}

}  // namespace fuzz
