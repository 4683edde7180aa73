/*
 * Keeps finished plates as numbered picture files in one folder, where a higher number means a
 * newer plate. Nothing is cached: each call reads the folder again. Adding writes the next number
 * first and then removes the oldest beyond the limit. Listing, adding and removing share one test
 * of name and file type, so other files in the folder are left alone. AddQuietly hands its
 * warnings back, and Add logs them.
 */
#include "game/PlateGallery.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/core/Engine.h"
#include "engine/system/Application.h"
#include "game/GameSettings.h"

namespace game {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "plate-";
constexpr std::string_view kSuffix = ".png";

PlateGallery::Writer& CurrentWriter() {
    // One writer for the whole process, shared by all galleries; null stands for the engine's
    // atomic writer.
    static PlateGallery::Writer writer = nullptr;
    return writer;
}

std::string Named(const fs::path& path) {
    return engine::LogText::OneLine(path.string());
}
}  // namespace

// A negative limit becomes 0, which keeps no plate.
PlateGallery::PlateGallery(fs::path dataFolder, int limit)
    : dataFolder(std::move(dataFolder)), limit(std::max(limit, 0)) {}

std::optional<PlateGallery> PlateGallery::Current() {
    const engine::EngineServices& services = engine::CurrentServices();
    if (!services.application || services.application->PersistentDataPath().empty())
        return std::nullopt;
    return PlateGallery(services.application->PersistentDataPath(),
                        GameSettings::Of(services).galleryLimit);
}

void PlateGallery::SetWriter(Writer writer) {
    CurrentWriter() = writer;
}

PlateGallery::Writer PlateGallery::WriterInUse() {
    return CurrentWriter() ? CurrentWriter() : &engine::WriteFileAtomically;
}

// Accepts only the spelling AddQuietly writes: "plate-12.png" gives 12, while "plate-012.png" and
// "plate-.png" give none. Barring leading zeros means that two names cannot stand for the same
// number.
std::optional<uint64_t> PlateGallery::PictureNumber(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    // The subtraction cannot wrap: prefix and suffix cannot overlap, so a name that passed both
    // tests has at least 10 characters.
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Eighteen digits always fit in 64 bits, with room for the + 1 that makes the next number.
    if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character that is no digit, so "12a" parses as 12 and is
    // refused only by the end test.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

std::optional<fs::path> PlateGallery::Folder() const {
    std::string problem;
    std::optional<fs::path> folder = FolderOrProblem(problem);
    if (!folder) engine::Log::Warning(problem);
    return folder;
}

std::optional<fs::path> PlateGallery::FolderOrProblem(std::string& problem) const {
    const fs::path folder = dataFolder / kFolderName;
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is not taken for a folder and
    // ends in the last branch.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (status.type() == fs::file_type::directory) return folder;
    if (status.type() == fs::file_type::not_found) {
        // Makes one level only; the data folder itself must already exist.
        if (fs::create_directory(folder, error) && !error) return folder;
        problem = "game: cannot make the gallery folder " + Named(folder) + " (" + error.message() +
                  "); no plate is kept";
        return std::nullopt;
    }
    problem = "game: the gallery folder " + Named(folder) +
              " is not a plain folder (a link or a file); no plate is kept or shown and it is "
              "left alone";
    return std::nullopt;
}

std::vector<PlateGallery::Entry> PlateGallery::Entries(const fs::path& folder) const {
    std::vector<Entry> entries;
    std::error_code error;
    // An error while walking ends the loop, and what was found so far is returned.
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::optional<uint64_t> number = PictureNumber(it->path().filename().string());
        std::error_code kind;
        if (!number || it->symlink_status(kind).type() != fs::file_type::regular) continue;
        const uintmax_t bytes = it->file_size(kind);
        // A file whose size cannot be read, for example one removed during the walk, is skipped.
        if (kind) continue;
        entries.push_back({*number, it->path(), bytes});
    }
    // Sorted by number and not by name, since as text "plate-10.png" would come before
    // "plate-9.png". AddQuietly relies on the newest being at the front and the oldest at the
    // back.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.number > b.number; });
    return entries;
}

std::vector<fs::path> PlateGallery::Pictures() const {
    std::vector<fs::path> pictures;
    const std::optional<fs::path> folder = Folder();
    if (!folder) return pictures;
    for (const Entry& entry : Entries(*folder)) {
        if (entry.bytes > kMaxPictureBytes) {
            engine::Log::Warning("game: the gallery picture " + Named(entry.path) + " holds " +
                                 std::to_string(entry.bytes) + " bytes, more than the " +
                                 std::to_string(kMaxPictureBytes) +
                                 " a kept plate may; it is not shown and left where it is");
            continue;
        }
        pictures.push_back(entry.path);
    }
    return pictures;
}

std::optional<fs::path> PlateGallery::Add(std::string_view png) const {
    AddOutcome outcome = AddQuietly(png, WriterInUse());
    for (const std::string& warning : outcome.warnings) engine::Log::Warning(warning);
    return outcome.file;
}

PlateGallery::AddOutcome PlateGallery::AddQuietly(std::string_view png, Writer writer) const {
    AddOutcome outcome;
    // Returns before the folder is looked at, so none is made. From here on limit is at least 1,
    // which the limit - 1 below needs.
    if (limit == 0) return outcome;  // the setting keeps none
    if (png.size() > kMaxPictureBytes) {
        outcome.warnings.push_back("game: the plate's picture of " + std::to_string(png.size()) +
                                   " bytes is more than a kept plate may hold; it is not kept");
        return outcome;
    }
    std::string problem;
    const std::optional<fs::path> folder = FolderOrProblem(problem);
    if (!folder) {
        outcome.warnings.push_back(std::move(problem));
        return outcome;
    }
    std::vector<Entry> entries = Entries(*folder);
    // One above the highest number present; gaps are not filled. With 7, 5 and 4 kept, the next is
    // 8.
    const uint64_t number = entries.empty() ? 1 : entries.front().number + 1;
    const fs::path file =
        *folder / (std::string(kPrefix) + std::to_string(number) + std::string(kSuffix));
    engine::RemoveLeftTemporaries(file);
    const engine::AtomicWriteResult result = writer(file, png, {});
    if (!result.ok) {
        outcome.warnings.push_back("game: the plate's picture could not be kept in " + Named(file) +
                                   ": " + engine::LogText::OneLine(result.problem) +
                                   "; the older pictures stay");
        // Leaves before the removal below, so a failed write costs no older plate.
        return outcome;
    }
    if (!result.warning.empty())
        outcome.warnings.push_back("game: kept the plate in " + Named(file) + ", but " +
                                   engine::LogText::OneLine(result.warning));
    // The oldest go once the new one is in place.
    for (size_t index = static_cast<size_t>(limit) - 1; index < entries.size(); ++index) {
        // The list was read before the write and lacks the new file, so limit - 1 of its entries
        // may stay. With limit 3 and 7, 6, 5, 4 listed, 8 is written and the loop starts at index
        // 2, removing 5 and 4. A failed removal is ignored; the next successful add tries that
        // file again.
        std::error_code error;
        fs::remove(entries[index].path, error);
    }
    outcome.file = file;
    return outcome;
}

bool PlateGallery::Remove(const fs::path& picture) const {
    const std::optional<fs::path> folder = Folder();
    std::error_code error;
    // The parent is compared as a path, without resolving it, so the picture must be given in the
    // form Pictures() returns. Anything but a regular file with a plate's name directly in the
    // folder is refused.
    if (!folder || picture.parent_path() != *folder ||
        !PictureNumber(picture.filename().string()) ||
        fs::symlink_status(picture, error).type() != fs::file_type::regular)
        return false;
    return fs::remove(picture, error) && !error;
}

}  // namespace game
