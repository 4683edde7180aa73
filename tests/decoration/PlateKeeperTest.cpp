// Keeping the finished plate: the capture shrunk to fit the gallery's size (its shape kept, the
// right way up), encoded over several frames and written away from them, never in the frame it is
// handed over; a write held on the disk holds no frame, a screen that goes first finishes the
// keeping and waits for the write, and a failed write never stops the play.
#include "decoration/PlateKeeper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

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
    // Runs frames until the keeping is done (the write takes its own time); how many it ran.
    int FramesUntilKept() {
        int frames = 0;
        for (; keeper->IsKeeping() && frames < 10000; ++frames) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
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
    // The bands of rows, each shrunk and encoded, then the hand-over of the file to its write.
    const int bands = 360 / PlateKeeper::kRowsPerStep;
    for (int frame = 0; frame <= bands; ++frame) {
        EXPECT_FALSE(fs::exists(Kept(1))) << "written only once handed over, frame " << frame;
        world.Frames(1);
    }
    EXPECT_GE(FramesUntilKept(), 1) << "the write's outcome is taken in a later frame";
    EXPECT_FALSE(keeper->IsKeeping());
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

// The decoration screen is built from a clone of its object: the clone's keeper keeps too.
TEST_F(Keeping, AClonedScreensKeeperKeepsThePlate) {
    engine::GameObject* copy = world.scene().Clone(*keeper->gameObject());
    auto* cloned = copy->GetComponent<PlateKeeper>();
    ASSERT_NE(cloned, nullptr);
    keeper = cloned;
    cloned->Keep(Capture(64, 36));
    FramesUntilKept();
    EXPECT_EQ(cloned->LastKept(), Kept(1));
}

engine::AtomicWriteResult Refused(const fs::path&, std::string_view,
                                  const engine::AtomicWriteOptions&) {
    return {false, "the storage refused the write", ""};
}

TEST_F(Keeping, AFailedWriteOrAMissingPictureIsOneLineAndNothingElse) {
    game::PlateGallery::SetWriter(&Refused);
    engine::LogCapture log;
    keeper->Keep(Capture(64, 36));
    FramesUntilKept();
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

// A writer that holds every write until it is let go, then writes as the engine does. It notes
// whether a write ran on the frames' thread, where a held write would hold the frames too (it
// does not hold that one, so such a fault fails the test rather than hanging it).
struct HeldWrites {
    static HeldWrites& Now() {
        static HeldWrites held;
        return held;
    }
    static engine::AtomicWriteResult Write(const fs::path& file, std::string_view bytes,
                                           const engine::AtomicWriteOptions& options) {
        HeldWrites& held = Now();
        std::unique_lock lock(held.mutex);
        held.started = true;
        held.changed.notify_all();
        if (std::this_thread::get_id() == held.framesThread) {
            held.onTheFramesThread = true;
        } else {
            // Let go by the test; the bound only keeps a broken run from hanging.
            held.changed.wait_for(lock, std::chrono::seconds(20), [&] { return held.letGo; });
        }
        lock.unlock();
        return engine::WriteFileAtomically(file, bytes, options);
    }
    void Hold() {
        std::lock_guard lock(mutex);
        started = letGo = onTheFramesThread = false;
        framesThread = std::this_thread::get_id();
        game::PlateGallery::SetWriter(&Write);
    }
    bool WaitUntilStarted() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return started; });
    }
    void LetGo() {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id framesThread;
    bool started = false, letGo = false, onTheFramesThread = false;
};

class HeldKeeping : public Keeping {
  protected:
    HeldKeeping() { HeldWrites::Now().Hold(); }
    ~HeldKeeping() override {
        HeldWrites::Now().LetGo();
        game::PlateGallery::SetWriter(nullptr);
    }
    // Keeps a plate and runs frames up to its write, which is then held.
    void KeepUpToTheHeldWrite() {
        keeper->Keep(Capture(1280, 720));
        world.Frames(360 / PlateKeeper::kRowsPerStep + 1);
        ASSERT_TRUE(HeldWrites::Now().WaitUntilStarted());
        ASSERT_FALSE(HeldWrites::Now().onTheFramesThread) << "the write held up the frame";
    }
};

TEST_F(HeldKeeping, AWriteHeldOnTheDiskHoldsNoFrameAndThePlateAppearsOnceItIsLetGo) {
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(KeepUpToTheHeldWrite());
    world.Frames(30);
    EXPECT_TRUE(keeper->IsKeeping()) << "keeping until the write is done";
    EXPECT_FALSE(fs::exists(Kept(1)));
    EXPECT_FALSE(keeper->LastKept());

    HeldWrites::Now().LetGo();
    FramesUntilKept();
    EXPECT_FALSE(keeper->IsKeeping());
    EXPECT_TRUE(fs::exists(Kept(1)));
    EXPECT_EQ(keeper->LastKept(), Kept(1));
    EXPECT_EQ(log.Count("plate kept in"), 1u);
}

TEST_F(HeldKeeping, AScreenTornDownWhileTheWriteIsHeldWaitsForItAndKeepsThePlate) {
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(KeepUpToTheHeldWrite());
    std::thread letGo([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        HeldWrites::Now().LetGo();
    });
    world.scene().DestroyImmediate(keeper->gameObject());
    letGo.join();
    EXPECT_TRUE(fs::exists(Kept(1)));
    EXPECT_EQ(log.Count("plate kept in"), 1u) << "the outcome is taken before the screen goes";
}

}  // namespace
}  // namespace decoration
