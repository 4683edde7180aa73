// The video player with the sample promotion video (tools/promo-video draws it: an orange title
// band with a white progress bar at the top, sky in the middle, a green table band at the
// bottom) and with files that are not videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/video/VideoPlayer.h"
#include "support/Frames.h"

namespace engine {
namespace {

using testsupport::kFrame;
const std::filesystem::path kSample = std::filesystem::path(BREAKFAST_SOURCE_DIR) /
                                      "tools/config-server/sample/PromoVideos/promo-video.webm";
constexpr int kWidth = 320, kHeight = 180, kVideoFrames = 120;

struct Rgb {
    int r, g, b;
};

// Pixel of a frame by picture coordinates (y from the top), read through the bottom-up layout.
Rgb PixelFromTop(const VideoPlayer& player, int x, int yFromTop) {
    const auto& f = player.CurrentFrame();
    size_t row = static_cast<size_t>(player.Height() - 1 - yFromTop);
    const uint8_t* p = &f[(row * player.Width() + x) * 4];
    return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb actual, Rgb expected, const std::string& where) {
    constexpr int kTolerance = 40;  // lossy VP8 with 4:2:0 chroma
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
}

// Right end of the white progress bar in picture row 8: the first column that is not white.
int ProgressBarEnd(const VideoPlayer& player) {
    for (int x = 0; x < player.Width(); ++x)
        if (PixelFromTop(player, x, 8).b < 160) return x;
    return player.Width();
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = engine.scene().CreateObject("video")->AddComponent<VideoPlayer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    Engine engine;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, SampleDecodesRightSideUpWithItsBandsAndSize) {
    ASSERT_TRUE(player->Open(kSample));
    EXPECT_EQ(player->Width(), kWidth);
    EXPECT_EQ(player->Height(), kHeight);
    EXPECT_FALSE(player->HasFrame());
    player->Play();
    Frames(1);
    ASSERT_TRUE(player->HasFrame());
    ASSERT_EQ(player->CurrentFrame().size(), static_cast<size_t>(kWidth * kHeight * 4));
    EXPECT_EQ(player->CurrentFrame()[3], 255);  // opaque
    for (int x : {5, 160, 314}) {
        ExpectNear(PixelFromTop(*player, x, 24), {255, 140, 26},
                   "title band, x " + std::to_string(x));
        ExpectNear(PixelFromTop(*player, x, 172), {59, 165, 92},
                   "table band, x " + std::to_string(x));
    }
    // Row 0 of the buffer is the bottom of the picture: the table.
    const uint8_t* bottom = &player->CurrentFrame()[0];
    ExpectNear({bottom[0], bottom[1], bottom[2]}, {59, 165, 92}, "buffer row 0");
    // The output texture holds the same frame, marked for upload.
    const TexturePtr& texture = player->OutputTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), kWidth);
    EXPECT_EQ(texture->height(), kHeight);
    auto raw = texture->GetRawTextureData();
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), player->CurrentFrame().begin(),
                           player->CurrentFrame().end()));
    uint64_t revision = texture->Revision();
    Frames(2);
    EXPECT_GT(texture->Revision(), revision);
}

TEST_F(VideoPlayerTest, FramesFollowGameTimeOneDecodeAtMostPerGameFrame) {
    ASSERT_TRUE(player->Open(kSample));
    player->Play();
    uint64_t serial = player->FrameSerial();
    int decoded = 0;
    for (int i = 0; i < 120; ++i) {  // 2 s of game time
        Frames(1);
        uint64_t now = player->FrameSerial();
        ASSERT_LE(now - serial, 1u) << "game frame " << i;
        decoded += static_cast<int>(now - serial);
        serial = now;
    }
    EXPECT_NEAR(decoded, 60, 1);  // a 30 fps video under a 60 fps game
    EXPECT_NEAR(player->FrameTime(), 2.0, 1.0 / 30 + 1e-6);
    // The drawn progress bar agrees: frame 60 of 120 ends it near the middle.
    EXPECT_NEAR(ProgressBarEnd(*player), (60 + 1) * kWidth / kVideoFrames, 4);
}

TEST_F(VideoPlayerTest, PausedByTimeScaleZeroByAnInactiveObjectAndByPause) {
    ASSERT_TRUE(player->Open(kSample));
    player->Play();
    Frames(30);
    double at = player->FrameTime();
    engine.time().SetTimeScale(0);
    Frames(60);
    EXPECT_DOUBLE_EQ(player->FrameTime(), at);
    engine.time().SetTimeScale(1);
    player->gameObject()->SetActive(false);
    Frames(60);
    EXPECT_DOUBLE_EQ(player->FrameTime(), at);
    player->gameObject()->SetActive(true);
    player->Pause();
    Frames(60);
    EXPECT_DOUBLE_EQ(player->FrameTime(), at);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    Frames(30);
    EXPECT_GT(player->FrameTime(), at + 0.4);
}

TEST_F(VideoPlayerTest, AtTheEndALoopingPlayerStartsOverAndOtherwiseStopsOnTheLastFrame) {
    ASSERT_TRUE(player->Open(kSample));
    player->SetLooping(true);
    player->Play();
    Frames(60 * 5);  // 4 s of video, then 1 s into the second round
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->FrameTime(), 1.0, 0.1);

    player->SetLooping(false);  // the setting outlives a new source
    ASSERT_TRUE(player->Open(kSample));
    player->Play();
    Frames(60 * 5);
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_TRUE(player->HasFrame());
    EXPECT_GE(ProgressBarEnd(*player), kWidth - 4);  // the last frame stays up

    player->Play();  // from the start again
    Frames(1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->FrameTime(), 0.05);
}

TEST_F(VideoPlayerTest, StopShowsNothingAndRewinds) {
    ASSERT_TRUE(player->Open(kSample));
    player->Play();
    Frames(90);
    uint64_t serial = player->FrameSerial();
    player->Stop();
    EXPECT_FALSE(player->HasFrame());
    EXPECT_NE(player->FrameSerial(), serial);
    EXPECT_EQ(player->OutputTexture()->GetPixel32(160, 90), (Color32{0, 0, 0, 0}));
    player->Play();
    Frames(1);
    EXPECT_LT(player->FrameTime(), 0.05);
    EXPECT_LE(ProgressBarEnd(*player), 8);
}

TEST_F(VideoPlayerTest, FilesThatAreNotVideosGiveOneLogLineAndShowNothing) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("video-player-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    std::string random(64 * 1024, '\0');
    std::mt19937 generator(1234);
    for (char& c : random) c = static_cast<char>(generator() & 0xff);

    struct Case {
        const char* what;
        std::filesystem::path path;
    };
    for (const Case& c : {Case{"random bytes", write("random.webm", random)},
                          Case{"empty file", write("empty.mp4", "")},
                          Case{"text", write("notes.webm", "this is not a video\n")},
                          Case{"missing file", folder / "missing.webm"}}) {
        LogCapture log;
        EXPECT_FALSE(player->Open(c.path)) << c.what;
        player->Play();
        Frames(30);
        EXPECT_FALSE(player->HasFrame()) << c.what;
        EXPECT_EQ(player->OutputTexture(), nullptr) << c.what;
        EXPECT_FALSE(player->IsPlaying()) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << c.what;
        EXPECT_TRUE(log.Contains(c.path.string())) << c.what;
    }
    // A good file afterwards plays normally.
    ASSERT_TRUE(player->Open(kSample));
    player->Play();
    Frames(1);
    EXPECT_TRUE(player->HasFrame());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
