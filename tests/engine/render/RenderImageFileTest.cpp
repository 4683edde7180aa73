// PNG pictures: loading with the size limits checked before decoding, failures turning into the
// placeholder with one log line, saving with the file's first row at the top.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path TempDir() {
    fs::path dir = fs::temp_directory_path() / ("render_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A 3 x 2 picture: bottom row red, green, blue; top row white, black, half-transparent grey.
TexturePtr Sample() {
    TexturePtr t = Texture::Create(3, 2);
    t->SetPixel32(0, 0, {255, 0, 0, 255});
    t->SetPixel32(1, 0, {0, 255, 0, 255});
    t->SetPixel32(2, 0, {0, 0, 255, 255});
    t->SetPixel32(0, 1, {255, 255, 255, 255});
    t->SetPixel32(1, 1, {0, 0, 0, 255});
    t->SetPixel32(2, 1, {128, 128, 128, 128});
    return t;
}

std::vector<uint8_t> SamplePng() {
    fs::path p = TempDir() / "sample.png";
    EXPECT_TRUE(ImageFile::SavePng(*Sample(), p));
    return ReadAll(p);
}

TEST(RenderImageFile, ASaveThatDoesNotReachTheFileFailsWithOneLine) {
    const fs::path folder = TempDir();
    const std::pair<const char*, fs::path> cases[] = {
        {"a full device", "/dev/full"},
        {"a missing folder", folder / "missing" / "shot.png"},
        {"a folder in the way", folder},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        LogCapture log;
        EXPECT_FALSE(ImageFile::SavePng(*Sample(), path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(path.string()));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(RenderImageFile, SavedFileHasTheTopRowFirstAndLoadsBackTheSame) {
    fs::path p = TempDir() / "roundtrip.png";
    ASSERT_TRUE(ImageFile::SavePng(*Sample(), p));
    // Check the file with SDL_image itself: its first row is the picture's top row.
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* first = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(first[0], 255);  // white
    EXPECT_EQ(first[1], 255);
    EXPECT_EQ(first[2], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(raw);

    LogCapture log;
    TexturePtr loaded = ImageFile::LoadPng(p);
    EXPECT_FALSE(loaded->IsPlaceholder());
    EXPECT_EQ(loaded->format(), TextureFormat::RGBA32);
    EXPECT_EQ(loaded->GetPixels32(), Sample()->GetPixels32());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RenderImageFile, LoadsFromBytesInMemory) {
    TexturePtr loaded = ImageFile::LoadPngBytes(SamplePng(), "banner");
    EXPECT_FALSE(loaded->IsPlaceholder());
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->GetPixel32(2, 0), (Color32{0, 0, 255, 255}));
}

TEST(RenderImageFile, BadPicturesGiveThePlaceholderAndOneLogLine) {
    std::vector<uint8_t> good = SamplePng();
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
        }
        return b;
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> oversizedFile(ImageFile::kMaxFileBytes + 1, 0);
    std::copy(good.begin(), good.end(), oversizedFile.begin());
    // A chunk after the header whose length points far beyond the data (and a file cut before
    // its end chunk): refused before decoding, which would otherwise read on for minutes.
    std::vector<uint8_t> longChunk(good.begin(), good.begin() + 33);  // signature and header
    longChunk.insert(longChunk.end(), {0x61, 0x00, 0x00, 0x01, 't', 'R', 'N', 'S', 0x80});
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
    std::vector<uint8_t> corruptData = good;
    for (size_t i = 40; i < corruptData.size() - 12; ++i) corruptData[i] ^= 0x5A;

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG"},
        {"empty", {}, "not a PNG"},
        {"truncated", truncated, "truncated"},
        {"long chunk", longChunk, "runs past the end"},
        {"no end chunk", noEnd, "truncated"},
        {"corrupt", corruptData, "cannot decode"},
        {"wide", withSize(5000, 2), "size 5000x2"},
        {"tall", withSize(3, 100000), "size 3x100000"},
        {"zero", withSize(0, 2), "size 0x2"},
        {"big file", oversizedFile, "more than the limit"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TexturePtr t = ImageFile::LoadPngBytes(c.bytes, c.label);
        ASSERT_NE(t, nullptr) << c.label;
        EXPECT_TRUE(t->IsPlaceholder()) << c.label;
        ASSERT_EQ(log.Lines().size(), 1u) << c.label;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.label;
        EXPECT_TRUE(log.Contains(std::string("'") + c.label + "'")) << c.label;
        EXPECT_TRUE(log.Contains(c.reason)) << c.label << ": " << log.Lines()[0].text;
    }
}

TEST(RenderImageFile, MissingAndOversizedFilesAreCheckedBeforeReading) {
    fs::path dir = TempDir();
    {
        LogCapture log;
        TexturePtr t = ImageFile::LoadPng(dir / "absent.png");
        EXPECT_TRUE(t->IsPlaceholder());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    fs::path big = dir / "big.png";
    std::vector<uint8_t> bytes = SamplePng();
    bytes.resize(ImageFile::kMaxFileBytes + 10, 0);
    WriteAll(big, bytes);
    LogCapture log;
    EXPECT_TRUE(ImageFile::LoadPng(big)->IsPlaceholder());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("more than the limit"));
}

}  // namespace
}  // namespace engine
