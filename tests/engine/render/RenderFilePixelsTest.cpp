// Pictures read from a file give their CPU copy up once the renderer holds an uploaded one, and
// read it back from the file when asked, so every read sees the same pixels; a write makes the
// pixels the texture's own; a file gone meanwhile reads as transparent black with one line.
// Screenshots encode the screen's rows as they are read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "RenderTestScene.h"
#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::RenderScene;

fs::path TempDir() {
    fs::path dir = fs::temp_directory_path() / ("render_file_pixels_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A 3 x 2 picture with a different colour in every pixel, saved as `name`.png.
fs::path SavedPicture(const std::string& name, std::vector<Color32>& colours) {
    TexturePtr made = Texture::Create(3, 2);
    colours.clear();
    for (int i = 0; i < 6; ++i)
        colours.push_back(
            {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(200 - 30 * i), 7, 255});
    made->SetPixels32(colours);
    const fs::path path = TempDir() / (name + ".png");
    EXPECT_TRUE(ImageFile::SavePng(*made, path));
    return path;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenderFilePixels, AnUploadedFilePictureReadsTheSamePixelsBackFromItsFile) {
    RenderScene scene;
    std::vector<Color32> colours;
    const fs::path path = SavedPicture("reads", colours);
    const std::pair<const char*, std::function<std::vector<Color32>(const Texture&)>> reads[] = {
        {"GetPixels32", [](const Texture& t) { return t.GetPixels32(); }},
        {"GetPixel32",
         [](const Texture& t) {
             std::vector<Color32> out;
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 3; ++x) out.push_back(t.GetPixel32(x, y));
             return out;
         }},
        {"raw bytes",
         [](const Texture& t) {
             std::vector<Color32> out;
             const auto raw = t.GetRawTextureData();
             for (size_t i = 0; i + 3 < raw.size(); i += 4)
                 out.push_back({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]});
             return out;
         }},
        {"a duplicate", [](const Texture& t) { return t.Duplicate()->GetPixels32(); }},
    };
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        TexturePtr picture = ImageFile::LoadPng(path);
        EXPECT_EQ(picture->PixelFile(), path.string());
        ASSERT_TRUE(scene.renderer->Prepare(picture));
        EXPECT_FALSE(picture->HasPixelsInMemory());
        EXPECT_EQ(picture->width(), 3);
        EXPECT_EQ(picture->height(), 2);
        LogCapture log;
        EXPECT_EQ(read(*picture), colours);
        EXPECT_TRUE(picture->HasPixelsInMemory());
        EXPECT_EQ(picture->PixelFile(), path.string());  // a read leaves them the file's
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(RenderFilePixels, AWriteMakesThePixelsTheTexturesOwnAndTheyStay) {
    RenderScene scene;
    std::vector<Color32> colours;
    TexturePtr picture = ImageFile::LoadPng(SavedPicture("writes", colours));
    ASSERT_TRUE(scene.renderer->Prepare(picture));
    ASSERT_FALSE(picture->HasPixelsInMemory());
    picture->SetPixel32(1, 1, {1, 2, 3, 4});
    picture->Apply();
    ASSERT_TRUE(scene.renderer->Prepare(picture));  // uploaded again, and kept
    EXPECT_TRUE(picture->HasPixelsInMemory());
    EXPECT_TRUE(picture->PixelFile().empty());
    colours[4] = {1, 2, 3, 4};
    EXPECT_EQ(picture->GetPixels32(), colours);
}

TEST(RenderFilePixels, PicturesMadeInMemoryKeepTheirPixels) {
    RenderScene scene;
    std::vector<Color32> colours;
    const std::vector<uint8_t> png = ReadAll(SavedPicture("memory", colours));
    const std::pair<const char*, TexturePtr> cases[] = {
        {"made", Texture::Create(4, 4)},
        {"from bytes", ImageFile::LoadPngBytes(png, "banner")},
        {"placeholder", Texture::Placeholder()},
    };
    for (const auto& [what, texture] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(scene.renderer->Prepare(texture));
        EXPECT_TRUE(texture->HasPixelsInMemory());
        EXPECT_FALSE(texture->DropFilePixels());
    }
}

TEST(RenderFilePixels, AFileGoneAfterTheUploadReadsAsTransparentBlackWithOneLine) {
    RenderScene scene;
    std::vector<Color32> colours;
    const fs::path path = SavedPicture("gone", colours);
    TexturePtr picture = ImageFile::LoadPng(path);
    ASSERT_TRUE(scene.renderer->Prepare(picture));
    fs::remove(path);
    LogCapture log;
    EXPECT_EQ(picture->GetPixels32(), std::vector<Color32>(6, Color32{0, 0, 0, 0}));
    EXPECT_EQ(picture->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));  // no second try, no second line
    size_t errors = 0;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error &&
            line.text.find("cannot be read again") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(log.Contains(path.string()));
}

TEST(RenderFilePixels, AScreenshotIsTheFileOfTheCapturedScreen) {
    RenderScene scene;
    scene.AddQuads({testing::QuadAt(RenderScene::Pixels(0, 0, 20, 10), Color(1, 0, 0, 1)),
                    testing::QuadAt(RenderScene::Pixels(30, 40, 10, 20), Color(0, 0.5f, 1, 1))});
    scene.engine.RunFrame(1.0 / 60.0);
    const fs::path shot = TempDir() / "shot.png", captured = TempDir() / "captured.png";
    ASSERT_TRUE(scene.renderer->SaveScreenshot(shot));
    ASSERT_TRUE(ImageFile::SavePng(*scene.renderer->CaptureScreen(), captured));
    EXPECT_EQ(ReadAll(shot), ReadAll(captured));

    LogCapture log;
    EXPECT_FALSE(ImageFile::SavePngRows(2, 2, std::vector<uint8_t>(15), TempDir() / "bad.png"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace engine
