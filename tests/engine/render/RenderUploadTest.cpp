// Uploads: a picture far larger than one upload band (the copy is made a band of rows at a time)
// shows every row where it belongs, in either byte layout, and its alpha is summed up over all
// the bands.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kWidth = 1200, kHeight = 300;  // 1.4 MB: six bands of 256 KiB

// Every row and column different, so that a row landing in the wrong place shows.
Color32 PixelAt(int x, int y, uint8_t alpha) {
    return {static_cast<uint8_t>(y), static_cast<uint8_t>(y / 256 * 60 + x / 8),
            static_cast<uint8_t>(x), alpha};
}

TEST(RenderUpload, APictureOfManyBandsShowsEveryRowWhereItBelongs) {
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
        SCOPED_TRACE(format == TextureFormat::RGBA32 ? "RGBA32" : "ARGB32");
        Engine engine;
        auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
        ASSERT_TRUE(renderer);
        TexturePtr picture = Texture::Create(kWidth, kHeight, format);
        picture->filterMode = FilterMode::Point;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture->SetPixel32(x, y, PixelAt(x, y, 255));
        picture->Apply();
        renderer->Painter().DrawTexture(picture, {0, 0, kWidth, kHeight});
        TexturePtr shot = renderer->CaptureScreen();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (shot->GetPixel32(x, y) != PixelAt(x, y, 255)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RenderUpload, APictureWhoseOnlyVisibleRowIsInTheLastBandIsDrawn) {
    // Our bottom row is SDL's last, uploaded in the last band: an alpha summary of the first
    // bands alone would call the picture clear and skip drawing it.
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, kWidth, kHeight);
    ASSERT_TRUE(renderer);
    TexturePtr picture = Texture::Create(kWidth, kHeight);
    picture->filterMode = FilterMode::Point;
    for (int x = 0; x < kWidth; ++x) picture->SetPixel32(x, 0, {255, 0, 0, 255});
    picture->Apply();
    renderer->Painter().Fill({0, 0, kWidth, kHeight}, Color(0, 0, 1, 1));
    renderer->Painter().DrawTexture(picture, {0, 0, kWidth, kHeight});
    TexturePtr shot = renderer->CaptureScreen();
    EXPECT_EQ(shot->GetPixel32(600, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(600, kHeight - 1), (Color32{0, 0, 255, 255}));  // clear: the fill
}

}  // namespace
}  // namespace engine
