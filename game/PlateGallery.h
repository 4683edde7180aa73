// The gallery of finished plates: one PNG per plate in "<data folder>/gallery", named
// "plate-<number>.png", the number one more than the highest kept so far, so the newest has the
// highest. Add writes a picture through the engine's atomic writer (a temporary file of the
// write's own beside it, never through a link, renamed over the name) and then lets the oldest go
// until at most `limit` are kept; a picture larger than kMaxPictureBytes is refused, so the
// folder never holds more than limit * kMaxPictureBytes bytes of pictures.
//
// Add's disk work can run on a thread of its own: AddQuietly does it all through a writer it is
// handed, touches no engine object, logs nothing and returns the lines Add would log, for the
// main thread to log once it sees the outcome. One write of the gallery at a time.
//
// Failures: a "gallery" that is a file, a link or anything but a plain folder is refused with one
// warning and nothing is written or removed (so nothing outside the data folder is touched); a
// write that fails (a full disk, a refused storage) logs one warning, leaves the older pictures as
// they were and returns false. Pictures() lists only regular files of the name above, and skips a
// file above the size limit with one line (it is left where it is). A file that does not read as
// a picture is the reader's to skip (engine::ImageFile logs it), and is left in place too. Other
// files in the folder are never listed or removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AtomicFile.h"

namespace game {

class PlateGallery {
  public:
    static constexpr std::string_view kFolderName = "gallery";
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    // The kept picture's size: the capture scaled down to fit it.
    static constexpr int kPictureWidth = 640;
    static constexpr int kPictureHeight = 360;

    // The engine's atomic writer, or a stand-in (tests make a write fail with one).
    using Writer = engine::AtomicWriteResult (*)(const std::filesystem::path& file,
                                                 std::string_view bytes,
                                                 const engine::AtomicWriteOptions& options);

    // What a keeping did: the new picture (none when it was not kept) and the warnings to log.
    struct AddOutcome {
        std::optional<std::filesystem::path> file;
        std::vector<std::string> warnings;
    };

    PlateGallery(std::filesystem::path dataFolder, int limit);
    // The current run's: its data folder and its galleryLimit setting; none without a data folder.
    static std::optional<PlateGallery> Current();

    // The folder, made when missing; nothing (one warning) when it cannot be or is not a plain
    // folder.
    std::optional<std::filesystem::path> Folder() const;
    // The kept pictures, newest first.
    std::vector<std::filesystem::path> Pictures() const;
    // Keeps the PNG bytes as the newest picture, then removes the oldest beyond the limit; the
    // new file's path, or nothing (one warning) when it was not kept.
    std::optional<std::filesystem::path> Add(std::string_view png) const;
    // Add's work through `writer`, logging nothing (see above).
    AddOutcome AddQuietly(std::string_view png, Writer writer) const;
    // Removes a kept picture (a regular file of the gallery's names, in its folder); false
    // otherwise.
    bool Remove(const std::filesystem::path& picture) const;

    int Limit() const { return limit; }
    // The number in a picture's file name; nothing when the name is not one of the gallery's.
    static std::optional<uint64_t> PictureNumber(std::string_view fileName);

    // Replaces the writer for every gallery (null: the engine's again).
    static void SetWriter(Writer writer);
    // The writer Add uses now: the one set, else the engine's.
    static Writer WriterInUse();

  private:
    struct Entry {
        uint64_t number;
        std::filesystem::path path;
        uintmax_t bytes;
    };
    std::vector<Entry> Entries(const std::filesystem::path& folder) const;
    // Folder()'s work: the folder, or nothing and the warning in `problem`.
    std::optional<std::filesystem::path> FolderOrProblem(std::string& problem) const;

    std::filesystem::path dataFolder;
    int limit;
};

}  // namespace game
