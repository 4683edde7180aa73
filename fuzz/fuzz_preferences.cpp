// The preference store's file, any bytes. An input that starts like a preference file is written
// as it is; any other input is taken as the entries and given a correct header (size and CRC-32)
// first, so that the fuzzer reaches the entry reader instead of stopping at the checksum.
//
// Checked: a file the store refuses is moved aside byte for byte and the store starts empty; a
// file it accepts holds exactly the entries this target reads from it with its own plain reader;
// the loaded store, changed by a few sets, saves and loads back to the same content, and saving
// that again writes the same bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzSupport.h"
#include "engine/system/Preferences.h"

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, uint32_t, std::string>;  // integer, float bits, text
using Entries = std::map<std::string, Value>;

constexpr std::string_view kMagic = "BREAKFAST-PREFERENCES 1\n";

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string WithHeader(std::string_view payload) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(payload));
    return std::string(kMagic) + "size " + std::to_string(payload.size()) + " crc32 " + crc + "\n" +
           std::string(payload);
}

// Plain decimal: digits only, with one leading '-' when `sign`; fits the type.
template <typename T>
std::optional<T> Decimal(std::string_view text, bool sign) {
    bool negative = false;
    if (sign && !text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    __int128 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > (__int128{1} << 64)) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(v);
}

std::optional<uint32_t> Hex8(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) return std::nullopt;
        v = v << 4 | static_cast<uint32_t>(digit ? c - '0' : c - 'a' + 10);
    }
    return v;
}

// This target's own reader of the file format (see engine/system/Preferences.h).
std::optional<Entries> ReadFile(std::string_view file) {
    if (!file.starts_with(kMagic)) return std::nullopt;
    file.remove_prefix(kMagic.size());
    const size_t eol = file.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    std::string_view header = file.substr(0, eol);
    const std::string_view payload = file.substr(eol + 1);
    if (!header.starts_with("size ")) return std::nullopt;
    header.remove_prefix(5);
    const size_t space = header.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto size = Decimal<size_t>(header.substr(0, space), false);
    if (!header.substr(space + 1).starts_with("crc32 ")) return std::nullopt;
    const auto crc = Hex8(header.substr(space + 7));
    if (!size || !crc || *size != payload.size() || *crc != Crc32(payload)) return std::nullopt;

    Entries entries;
    size_t p = 0;
    while (p < payload.size()) {
        const size_t end = payload.find('\n', p);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = payload.substr(p, end - p);
        p = end + 1;
        if (line.size() < 2 || line[1] != ' ') return std::nullopt;
        const std::string_view lengths = line.substr(2);
        const size_t gap = lengths.find(' ');
        if (gap == std::string_view::npos) return std::nullopt;
        const auto keyLength = Decimal<size_t>(lengths.substr(0, gap), false);
        const auto valueLength = Decimal<size_t>(lengths.substr(gap + 1), false);
        if (!keyLength || !valueLength) return std::nullopt;
        if (payload.size() - p < *keyLength || payload.size() - p - *keyLength < *valueLength + 1)
            return std::nullopt;
        const std::string key(payload.substr(p, *keyLength));
        const std::string_view text = payload.substr(p + *keyLength, *valueLength);
        if (payload[p + *keyLength + *valueLength] != '\n') return std::nullopt;
        p += *keyLength + *valueLength + 1;
        Value value;
        if (line[0] == 'i') {
            const auto i = Decimal<int>(text, true);
            if (!i) return std::nullopt;
            value = *i;
        } else if (line[0] == 'f') {
            const auto bits = Hex8(text);
            if (!bits) return std::nullopt;
            value = *bits;
        } else if (line[0] == 's') {
            value = std::string(text);
        } else {
            return std::nullopt;
        }
        if (!entries.emplace(key, value).second) return std::nullopt;
    }
    return entries;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzz::Check(static_cast<bool>(out), "the input file can be written");
}

// Whether the store holds exactly `value` under `key`, with its type.
bool Holds(const engine::Preferences& store, const std::string& key, const Value& value) {
    if (!store.HasKey(key)) return false;
    if (const int* i = std::get_if<int>(&value)) {
        return store.GetInt(key, *i ^ 1) == *i && store.GetString(key, "\x01") == "\x01";
    }
    if (const uint32_t* bits = std::get_if<uint32_t>(&value)) {
        const float other = std::bit_cast<float>(*bits ^ 1u);
        return std::bit_cast<uint32_t>(store.GetFloat(key, other)) == *bits &&
               store.GetInt(key, 7) == 7;
    }
    const std::string& text = std::get<std::string>(value);
    return store.GetString(key, text + "\x01") == text && store.GetInt(key, 7) == 7;
}

// Makes the store dirty without changing its content (a key it does not hold is set, then
// deleted), so that the next save writes.
void Touch(engine::Preferences& store, const Entries& content) {
    std::string key =
        "\xff"
        "fuzz-touch";
    while (content.count(key)) key += '+';
    store.SetInt(key, 1);
    store.DeleteKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string file = input.starts_with(kMagic) ? std::string(input) : WithHeader(input);

    const fs::path folder = fuzz::FreshScratchFolder("fuzz_preferences");
    const fs::path path = folder / "preferences";
    WriteBytes(path, file);

    engine::Preferences store(path);
    const bool loaded = store.Load();
    const std::optional<Entries> expected = ReadFile(file);
    fuzz::Check(loaded == expected.has_value(), "the store accepts exactly the well-formed files");

    if (!loaded) {
        // Moved aside untouched; the store is empty and its first save writes a fresh file.
        fuzz::Check(!fs::exists(path), "a refused file does not stay in place");
        size_t asideCount = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++asideCount;
            fuzz::Check(entry.path().filename().string().starts_with("preferences.corrupt-"),
                        "a refused file is moved aside under its corrupt name");
            fuzz::Check(ReadBytes(entry.path()) == file, "a refused file is kept byte for byte");
        }
        fuzz::Check(asideCount == 1, "exactly one copy is kept aside");
        fuzz::Check(!store.IsDirty(), "an empty store starts clean");
        return 0;
    }

    for (const auto& [key, value] : *expected) {
        fuzz::Check(Holds(store, key, value), "every entry of the file is in the store");
    }

    // A few changes whose keys come from the input, so they meet the loaded ones.
    Entries model = *expected;
    const std::string key = std::string(input.substr(0, std::min<size_t>(size, 12)));
    const int number = static_cast<int>(size * 2654435761u);
    const float real = std::bit_cast<float>(static_cast<uint32_t>(Crc32(input)));
    store.SetInt(key, number);
    model[key] = number;
    store.SetFloat(key + "f", real);
    model[key + "f"] = std::bit_cast<uint32_t>(real);
    store.SetString(key + "s", input.substr(size / 2));
    model[key + "s"] = std::string(input.substr(size / 2));
    if (!expected->empty()) {
        store.DeleteKey(expected->begin()->first);
        model.erase(expected->begin()->first);
    }

    fuzz::Check(store.Save(), "the loaded store saves");
    const std::string saved = ReadBytes(path);
    const std::optional<Entries> written = ReadFile(saved);
    fuzz::Check(written.has_value(), "the saved file is well formed");
    fuzz::Check(*written == model, "the saved file holds exactly the store's content");

    engine::Preferences again(path);
    fuzz::Check(again.Load(), "the saved file loads back");
    for (const auto& [k, value] : model) {
        fuzz::Check(Holds(again, k, value), "every value reads back with its type");
    }
    Touch(again, model);
    fuzz::Check(again.IsDirty(), "a key set and deleted leaves the store to be saved");
    fuzz::Check(again.Save(), "the reloaded store saves");
    fuzz::Check(ReadBytes(path) == saved, "the same content saves to the same bytes");
    return 0;
}
