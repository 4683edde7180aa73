/*
 * Judges file names by their text alone, and does the cache's disk work with checks that do not
 * follow a link at the path itself. The steps do not check one another: WriteComplete tests
 * neither the name nor the folder, so a caller must first pass the name through IsCacheFileName
 * and take the folder from CacheFolder. No state is kept between calls.
 */
#include "services/NorqLocalFile.h"

#include <string>
#include <system_error>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/LogText.h"

namespace services {

namespace fs = std::filesystem;

namespace {
// The name read as one file name, without the percent decoding: no separator, no control byte,
// not dots and blanks alone.
bool IsPlainAsItIs(std::string_view name) {
    bool onlyDotsAndBlanks = true;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20, so
        // UTF-8 names would be refused without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
        if (c != '.' && c != ' ') onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One round of percent decoding; escapes that are not two hex digits stay as they are.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the '%', so a cut-off escape such as "%2" at the end is
        // copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%2e" this is 2 * 16 + 14 = 46, a dot. A '%' produced here is not read again
                // until the next round.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
}  // namespace

bool NorqLocalFile::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    std::string form(name);
    // Each round either shortens the text or ends the loop, so it stops within the name's length.
    while (true) {
        // Testing before each decoding covers every form: "%252e%252e" passes, becomes "%2e%2e",
        // passes, then becomes ".." and is refused.
        if (!IsPlainAsItIs(form)) return false;
        std::string decoded = PercentDecoded(form);
        if (decoded == form) return true;
        form = std::move(decoded);
    }
}

bool NorqLocalFile::IsCacheFileName(std::string_view name) {
    return IsPlainFileName(name) && !name.ends_with(kPartialSuffix);
}

std::optional<fs::path> NorqLocalFile::CacheFolder(const fs::path& dataFolder) {
    const fs::path folder = dataFolder / kCacheFolderName;
    std::error_code error;
    // symlink_status describes the link itself, so a link to a folder does not count as a
    // directory and ends in the refusal below.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (status.type() == fs::file_type::directory) return folder;
    if (status.type() == fs::file_type::not_found) {
        if (fs::create_directory(folder, error) && !error) return folder;
        engine::Log::Warning("services: cannot make the promotion cache folder " + folder.string() +
                             " (" + error.message() + "); nothing is cached");
        return std::nullopt;
    }
    engine::Log::Warning("services: the promotion cache folder " + folder.string() +
                         " is not a plain folder; nothing is cached and it is left alone");
    return std::nullopt;
}

bool NorqLocalFile::IsKeptFile(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() == fs::file_type::regular;
}

bool NorqLocalFile::Remove(const fs::path& cacheFolder, const fs::path& file) {
    // The comparison is lexical, so `file` must be built from the same `cacheFolder` path; a file
    // one folder deeper has another parent and is refused.
    if (file.parent_path() != cacheFolder || !IsKeptFile(file)) return false;
    std::error_code error;
    return fs::remove(file, error) && !error;
}

void NorqLocalFile::RemoveFolderIfEmpty(const fs::path& cacheFolder) {
    std::error_code error;
    if (fs::symlink_status(cacheFolder, error).type() == fs::file_type::directory &&
        fs::is_empty(cacheFolder, error) && !error)
        fs::remove(cacheFolder, error);
}

bool NorqLocalFile::WriteComplete(const fs::path& file, std::string_view bytes) {
    engine::RemoveLeftTemporaries(file, kPartialSuffix);
    const engine::AtomicWriteResult result =
        engine::WriteFileAtomically(file, bytes, {.suffix = kPartialSuffix});
    if (!result.ok) {
        engine::Log::Warning("services: could not write " +
                             engine::LogText::OneLine(file.string()) + ": " +
                             engine::LogText::OneLine(result.problem));
        return false;
    }
    // A warning with `ok` set still means the file was written, so the result stays true.
    if (!result.warning.empty())
        engine::Log::Warning("services: wrote " + engine::LogText::OneLine(file.string()) +
                             ", but " + engine::LogText::OneLine(result.warning));
    return true;
}

}  // namespace services
