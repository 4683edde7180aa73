// The promotion's local files: which names the server may give for a file kept on the device,
// and writing a downloaded file so that only a complete download ever appears under its name.
//
// A plain file name has no path separator ('/' or '\'), is not "." or "..", holds no control
// character and is 1 to 128 bytes long; anything else could reach outside the data folder and
// is refused by the caller before any request is made.
//
// WriteComplete writes to "<file>.part" beside the file, flushes it to the disk and renames it
// over the file. On any failure the partial file is removed, the old file (if any) is left as
// it was, one warning names the file and the call returns false.
#pragma once

#include <filesystem>
#include <string_view>

namespace services {

class NorqLocalFile {
public:
    static constexpr size_t kMaxNameBytes = 128;

    static bool IsPlainFileName(std::string_view name);
    static bool WriteComplete(const std::filesystem::path& file, std::string_view bytes);
    // The temporary file a write goes through.
    static std::filesystem::path PartialFile(const std::filesystem::path& file);
};

}  // namespace services
