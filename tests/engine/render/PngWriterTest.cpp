// The piecewise PNG encoder: what it writes reads back (through the engine's own PNG reader)
// pixel for pixel, whatever the picture and however its rows are handed in, and a flat picture
// comes out small; rows that do not fit and a Finish before the last row give nothing.
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ImageFile.h"

namespace engine {
namespace {

// Encodes made-up pictures with PngWriter, decodes the result through ImageFile and compares the
// bytes. Make fills a Picture with RGBA rows, the test feeds them to the writer in slices of
// several sizes, and ReadBack turns the decoded texture into the same top-first order. The writer
// is driven as Begin, then Add until the rows are complete, then Finish. A second test breaks that
// sequence and expects refusal.
struct Picture {
    const char* name;
    int width, height;
    std::vector<uint8_t> rows;  // top row first
};

Picture Make(const char* name, int width, int height, int kind) {
    Picture p{name, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.rows.data() + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                switch (kind) {
                    case 0:
                        px[c] = c == 3 ? 255 : 200;
                        break;  // flat
                    case 1:
                        // The cast keeps the low 8 bits, so the ramps wrap: x = 100, y = 0 gives
                        // 300, stored as 44. The slope along y differs per channel, which would
                        // show up swapped channels.
                        px[c] = static_cast<uint8_t>(x * 3 + y * (c + 1));
                        break;  // ramps
                    default:
                        px[c] = static_cast<uint8_t>(random());
                        break;  // noise
                }
            }
        }
    return p;
}

std::vector<uint8_t> ReadBack(const std::vector<uint8_t>& png, int width, int height) {
    // The checks below are EXPECT because a function that returns a value cannot use ASSERT.
    TexturePtr texture = ImageFile::LoadPngBytes(png, "encoded");
    EXPECT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(texture->width(), width);
    EXPECT_EQ(texture->height(), height);
    std::vector<uint8_t> top(static_cast<size_t>(width) * height * 4);
    const std::span<const uint8_t> raw = std::as_const(*texture).GetRawTextureData();
    // An empty result fails the caller's comparison, and the copy below never reads past a texture
    // of another size.
    if (raw.size() != top.size()) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // the texture's row 0 is the bottom
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes,
                    top.data() + static_cast<size_t>(y) * rowBytes);
    return top;
}

TEST(PngWriter, WhatItWritesReadsBackPixelForPixelInAnyPiecesOfRows) {
    for (const Picture& picture :
         {Make("flat", 640, 360, 0), Make("ramps", 333, 71, 1), Make("noise", 97, 53, 2),
          Make("one pixel", 1, 1, 2), Make("one column", 1, 300, 1), Make("wide", 2000, 3, 1)}) {
        // For the 360 rows of the flat picture, 45 divides evenly into 8 calls, 7 leaves a last
        // call of 3 rows, and 100000 hands over everything at once.
        for (int perCall : {1, 7, 45, 100000}) {
            SCOPED_TRACE(std::string(picture.name) + ", rows a call: " + std::to_string(perCall));
            PngWriter writer;
            ASSERT_TRUE(writer.Begin(picture.width, picture.height));
            const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
            for (int y = 0; y < picture.height; y += perCall) {
                const int rows = std::min(perCall, picture.height - y);
                ASSERT_TRUE(writer.Add(std::span<const uint8_t>(picture.rows)
                                           .subspan(static_cast<size_t>(y) * rowBytes,
                                                    static_cast<size_t>(rows) * rowBytes)));
            }
            std::optional<std::vector<uint8_t>> png = writer.Finish();
            ASSERT_TRUE(png);
            EXPECT_EQ(ReadBack(*png, picture.width, picture.height), picture.rows);
            if (std::string(picture.name) == "flat") {
                // The raw rows take 640 * 360 * 4 = 921600 bytes, so this asks for less than a
                // hundredth of that.
                EXPECT_LT(png->size(), 8000u);
            }
        }
    }
}

TEST(PngWriter, RowsThatDoNotFitOrAnEarlyFinishGiveNothing) {
    const std::vector<uint8_t> row(8 * 4, 1);
    PngWriter writer;
    ASSERT_TRUE(writer.Begin(8, 2));
    // A row is 8 * 4 = 32 bytes, so 5 bytes are not a whole row.
    EXPECT_FALSE(writer.Add(std::span<const uint8_t>(row).first(5)));
    EXPECT_FALSE(writer.Finish()) << "failed until the next Begin";

    // The same writer is used again: Begin must clear the failure left by the rejected Add.
    ASSERT_TRUE(writer.Begin(8, 2));
    ASSERT_TRUE(writer.Add(row));
    EXPECT_FALSE(writer.Finish()) << "a row is missing";

    ASSERT_TRUE(writer.Begin(8, 1));
    EXPECT_FALSE(writer.Add(std::vector<uint8_t>(8 * 4 * 2, 1))) << "one row too many";
    // A picture without width is refused at Begin.
    EXPECT_FALSE(writer.Begin(0, 5));
}

}  // namespace
}  // namespace engine
