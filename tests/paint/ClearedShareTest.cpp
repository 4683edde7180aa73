// The share of a picture's content the canvas has cleared: which pixels count (those that differ
// from the picture behind in any channel), which count as cleared (alpha 0 only), and the
// mismatched sizes that must never look eaten.
#include "paint/ClearedShare.h"

#include <gtest/gtest.h>

#include <vector>

namespace paint {
namespace {

using Pixels = std::vector<uint8_t>;

TEST(ClearedShare, APixelCountsWhereAnyChannelDiffersFromThePictureBehind) {
    const Pixels behind = {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
    Pixels picture = behind;
    picture[0] = 11;  // red of pixel 0
    picture[11] = 0;  // alpha of pixel 2
    const std::vector<uint8_t> mask = ContentMask(picture, behind);
    EXPECT_EQ(mask, (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(CountedPixels(mask), 2u);
}

TEST(ClearedShare, OnlyCountedPixelsWithNoAlphaLeftAreCleared) {
    const std::vector<uint8_t> mask = {1, 1, 1, 1, 0};
    // Counted: cleared, almost cleared (alpha 1), cleared but coloured, opaque; not counted: clear.
    const Pixels canvas = {0, 0, 0, 0, 0, 0, 0, 1, 9, 9, 9, 0, 5, 5, 5, 255, 0, 0, 0, 0};
    EXPECT_FLOAT_EQ(ClearedShare(canvas, mask), 0.5f);
}

struct Mismatch {
    const char* name;
    Pixels canvas;
    std::vector<uint8_t> mask;
};

class ClearedShareMismatch : public ::testing::TestWithParam<Mismatch> {};

TEST_P(ClearedShareMismatch, NeverLooksEaten) {
    EXPECT_EQ(ClearedShare(GetParam().canvas, GetParam().mask), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearedShareMismatch,
                         ::testing::Values(Mismatch{"EmptyMask", Pixels(8, 0), {}},
                                           Mismatch{"NothingCounted", Pixels(8, 0), {0, 0}},
                                           Mismatch{"CanvasSmaller", Pixels(4, 0), {1, 1}},
                                           Mismatch{"CanvasLarger", Pixels(12, 0), {1, 1}}),
                         [](const ::testing::TestParamInfo<Mismatch>& info) {
                             return info.param.name;
                         });

TEST(ClearedShare, PicturesThatDoNotMatchGiveNoMask) {
    EXPECT_TRUE(ContentMask(Pixels(8, 1), Pixels(4, 1)).empty());
    EXPECT_TRUE(ContentMask(Pixels(6, 1), Pixels(6, 2)).empty()) << "not whole pixels";
}

}  // namespace
}  // namespace paint
