// Keeping the finished plate: the capture shrunk to fit the gallery's size (its shape kept, the
// right way up), encoded and written over several frames, never in the frame it is handed over;
// a screen that goes first finishes the keeping at once, and a failed write never stops the play.
#include "decoration/PlateKeeper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageFile.h"
#include "game/PlateGallery.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

namespace decoration {
namespace {

namespace fs = std::filesystem;

// A capture as the finish flow reads it (ARGB, row 0 at the bottom): the top half red, the
// bottom half blue, the left quarter green over both.
engine::TexturePtr Capture(int width, int height) {
    engine::TexturePtr capture =
        engine::Texture::Create(width, height, engine::TextureFormat::ARGB32);
    std::span<uint8_t> bytes = capture->GetRawTextureData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
            const bool green = x < width / 4, top = y >= height / 2;
            p[0] = 255;
            p[1] = green ? 0 : top ? 255 : 0;
            p[2] = green ? 255 : 0;
            p[3] = green ? 0 : top ? 0 : 255;
        }
    return capture;
}

class Keeping : public ::testing::Test {
  protected:
    Keeping() : world(&data.path) {
        keeper = world.scene().CreateObject("Screen")->AddComponent<PlateKeeper>();
    }
    fs::path Kept(int number) const {
        return data.path / "gallery" / ("plate-" + std::to_string(number) + ".png");
    }
    testsupport::TempFolder data;
    testsupport::HeadlessWorld world;
    PlateKeeper* keeper = nullptr;
};

TEST(PlateKeeperSize, ScalesDownToFitTheGallerysSizeKeepingTheShape) {
    struct Case {
        int width, height, smallWidth, smallHeight;
    };
    for (const Case& c :
         {Case{1280, 720, 640, 360}, Case{1920, 1080, 640, 360}, Case{801, 600, 481, 360},
          Case{2400, 1080, 640, 288}, Case{320, 200, 320, 200}, Case{5000, 1, 640, 1}}) {
        int w = 0, h = 0;
        PlateKeeper::SmallSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.smallWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.smallHeight) << c.width << "x" << c.height;
    }
}

TEST_F(Keeping, ShrinksEncodesAndWritesOverSeveralFramesTheRightWayUp) {
    keeper->Keep(Capture(1280, 720));
    int frames = 0;
    while (keeper->IsKeeping() && frames < 20) {
        EXPECT_FALSE(fs::exists(Kept(1))) << "written only in the last step, frame " << frames;
        world.Frames(1);
        ++frames;
    }
    // The bands of rows, each shrunk and encoded, then the write.
    EXPECT_EQ(frames, 360 / PlateKeeper::kRowsPerStep + 1);
    ASSERT_TRUE(fs::exists(Kept(1)));
    EXPECT_EQ(keeper->LastKept(), Kept(1));
    engine::TexturePtr picture = engine::ImageFile::LoadPng(Kept(1));
    ASSERT_FALSE(picture->IsPlaceholder());
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 360);
    // A loaded picture has row 0 at the bottom, as the capture had.
    const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(picture->GetPixel32(400, 300), red);
    EXPECT_EQ(picture->GetPixel32(400, 20), blue);
    EXPECT_EQ(picture->GetPixel32(20, 300), green);
}

TEST_F(Keeping, AScreenThatGoesFirstFinishesTheKeepingAtOnce) {
    keeper->Keep(Capture(1280, 720));
    world.Frames(1);
    ASSERT_TRUE(keeper->IsKeeping());
    world.scene().DestroyImmediate(keeper->gameObject());
    EXPECT_TRUE(fs::exists(Kept(1)));
}

engine::AtomicWriteResult Refused(const fs::path&, std::string_view,
                                  const engine::AtomicWriteOptions&) {
    return {false, "the storage refused the write", ""};
}

TEST_F(Keeping, AFailedWriteOrAMissingPictureIsOneLineAndNothingElse) {
    game::PlateGallery::SetWriter(&Refused);
    engine::LogCapture log;
    keeper->Keep(Capture(64, 36));
    world.Frames(5);
    game::PlateGallery::SetWriter(nullptr);
    EXPECT_FALSE(keeper->IsKeeping());
    EXPECT_FALSE(keeper->LastKept());
    EXPECT_EQ(log.Count("the storage refused the write"), 1u);

    log.Clear();
    engine::TexturePtr gone = Capture(64, 36);
    gone->Destroy();
    keeper->Keep(gone);
    keeper->Keep(nullptr);
    EXPECT_EQ(log.Count("the plate has no picture to keep"), 2u);
    EXPECT_FALSE(keeper->IsKeeping());
    world.Frames(5);
    EXPECT_FALSE(fs::exists(Kept(1)));
}

}  // namespace
}  // namespace decoration
