// Pictures into the canvas's byte layouts: the float read gives every byte back, rows from the
// bottom, columns for patterns, and pictures smaller than the canvas held at their edge.
#include "paint/PictureBytes.h"

#include <gtest/gtest.h>

#include "paint/PaintBuffers.h"

namespace paint {
namespace {

TEST(PictureBytesTest, EveryByteSurvivesTheFloatRead) {
    for (int b = 0; b < 256; ++b) {
        const engine::Color32 c{static_cast<uint8_t>(b), 0, 0, 0};
        EXPECT_EQ(ChannelToByte(c.ToColor().r), b);
    }
}

TEST(PictureBytesTest, RowsColumnsAndEdges) {
    // A 3 x 2 picture, pixel (x, y) = (x, y, 7, 9), ARGB in memory.
    engine::TexturePtr t = engine::Texture::Create(3, 2, engine::TextureFormat::ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            t->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 9});
    EXPECT_EQ(ReadRows(*t, 3, 2), (std::vector<uint8_t>{0, 0, 7, 9, 1, 0, 7, 9, 2, 0, 7, 9,  //
                                                        0, 1, 7, 9, 1, 1, 7, 9, 2, 1, 7, 9}));
    EXPECT_EQ(ReadColumns(*t), (std::vector<uint8_t>{0, 0, 7, 9, 0, 1, 7, 9, 1, 0, 7, 9,  //
                                                     1, 1, 7, 9, 2, 0, 7, 9, 2, 1, 7, 9}));
    // A canvas wider than the picture: the picture's wrap mode (clamp) holds the last column.
    const std::vector<uint8_t> wide = ReadRows(*t, 4, 1);
    EXPECT_EQ(wide, (std::vector<uint8_t>{0, 0, 7, 9, 1, 0, 7, 9, 2, 0, 7, 9, 2, 0, 7, 9}));
    EXPECT_TRUE(ReadRows(*t, 0, 5).empty());
    t->Destroy();
    EXPECT_TRUE(ReadRows(*t, 3, 2).empty());
    EXPECT_TRUE(ReadColumns(*t).empty());
}

}  // namespace
}  // namespace paint
