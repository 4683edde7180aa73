// Reading a sound file's format and length without a mixer.
#include "engine/audio/AudioClipInfo.h"

#include <gtest/gtest.h>

#include "AudioTestFiles.h"

namespace engine {
namespace {

using testing::MakeOgg;
using testing::MakeWav;

TEST(AudioClipInfo, WavLengthComesFromItsSamples) {
    struct Case {
        uint32_t frames;
        int rate, channels, bits;
        double seconds;
    };
    // The expected length is sample frames over rate. The second row has 5512 frames of two
    // one-byte samples, so 11024 data bytes; dividing samples instead of frames by the rate would
    // double the length. The last row has an empty data chunk, which counts as a valid file of
    // length 0 and not as an error.
    const Case cases[] = {
        {12000, 8000, 1, 16, 1.5},
        {5512, 22050, 2, 8, 5512.0 / 22050},
        {0, 44100, 2, 16, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        std::string error;
        const auto info = ReadAudioClipInfo(MakeWav(c.frames, c.rate, c.channels, c.bits), error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, AudioClipInfo::Format::Wav);
        EXPECT_EQ(info->frequency, c.rate);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_DOUBLE_EQ(info->length, c.seconds);
    }
}

TEST(AudioClipInfo, OggLengthComesFromTheLastGranulePosition) {
    std::string error;
    // The last page completes no packet: the page before it holds the total.
    const auto vorbis = ReadAudioClipInfo(
        MakeOgg(testing::VorbisIdentification(2, 44100), {4096, 88200, ~0ull}), error);
    ASSERT_TRUE(vorbis) << error;
    EXPECT_EQ(vorbis->format, AudioClipInfo::Format::OggVorbis);
    EXPECT_EQ(vorbis->channels, 2);
    EXPECT_EQ(vorbis->frequency, 44100);
    EXPECT_DOUBLE_EQ(vorbis->length, 2.0);

    // Opus granule positions count at 48 kHz, so (48312 - 312) / 48000 gives exactly 1 second.
    const auto opus = ReadAudioClipInfo(MakeOgg(testing::OpusHead(1, 312), {48312}), error);
    ASSERT_TRUE(opus) << error;
    EXPECT_EQ(opus->format, AudioClipInfo::Format::OggOpus);
    EXPECT_DOUBLE_EQ(opus->length, 1.0);  // pre-skip samples are not heard
}

TEST(AudioClipInfo, DamagedOrForeignFilesAreRefusedWithAReason) {
    auto truncatedWav = MakeWav(8000);
    // Twenty bytes end right after the fmt chunk's size field, so the format itself is gone.
    truncatedWav.resize(20);
    // The page is well formed and its packet is 30 bytes, as long as a Vorbis identification, so
    // only the contents can give it away.
    auto unknownCodec = MakeOgg(std::vector<uint8_t>(30, 'z'), {1000});
    auto headersOnly = MakeOgg(testing::VorbisIdentification(1, 8000), {});
    auto cutPage = MakeOgg(testing::VorbisIdentification(1, 8000), {1000});
    // The audio page is 27 + 2 + 300 = 329 bytes. With 229 left, its granule position can still be
    // read but its packet is incomplete.
    cutPage.resize(cutPage.size() - 100);
    auto zeroRate = MakeOgg(testing::VorbisIdentification(1, 0), {1000});
    const std::string png = "\x89PNG\r\n\x1a\n rest of a picture";

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"picture", std::vector<uint8_t>(png.begin(), png.end())},
        {"truncated WAV", truncatedWav},
        {"Ogg of another codec", unknownCodec},
        {"Ogg without audio pages", headersOnly},
        {"Ogg cut inside its only audio page", cutPage},
        {"Ogg with rate 0", zeroRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a reason left by an earlier row cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(ReadAudioClipInfo(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
