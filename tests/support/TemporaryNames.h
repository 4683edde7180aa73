// The temporary file names that the next atomic writes of this process would take, for tests that
// plant links or files there. The writer counts its writes across the process, so the next count
// is learnt from one probe write; a writer whose names carry no count gives none.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AtomicFile.h"

namespace testsupport {

inline std::vector<std::filesystem::path> NextTemporaryNames(const std::filesystem::path& file,
                                                             std::string_view suffix, int howMany,
                                                             const std::filesystem::path& scratch) {
    static std::string probeTemporary;
    probeTemporary.clear();
    const std::filesystem::path probe = scratch / "probe";
    engine::WriteFileAtomically(probe, "probe",
                                {.beforeRename = [](const char* temp) { probeTemporary = temp; }});
    std::filesystem::remove(probe);
    const std::string name = std::filesystem::path(probeTemporary).filename().string();
    if (!engine::IsTemporaryFileName(probe, name)) return {};
    const uint64_t used = std::stoull(name.substr(name.rfind('-') + 1));
    std::vector<std::filesystem::path> names;
    for (int i = 1; i <= howMany; ++i)
        names.push_back(file.string() + "." + std::to_string(::getpid()) + "-" +
                        std::to_string(used + static_cast<uint64_t>(i)) + std::string(suffix));
    return names;
}

}  // namespace testsupport
