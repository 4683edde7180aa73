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

TEST(ClearedShare, RowsLeftOutNeverCount) {
    // Four rows of two pixels, row 0 at the bottom, every pixel counted.
    struct Case {
        int belowRow, fromRow;
        std::vector<uint8_t> kept;
    };
    const Case cases[] = {
        {1, 3, {0, 0, 1, 1, 1, 1, 0, 0}},   // a band at either edge
        {0, 4, {1, 1, 1, 1, 1, 1, 1, 1}},   // none
        {-2, 9, {1, 1, 1, 1, 1, 1, 1, 1}},  // outside the mask: none
        {3, 1, {0, 0, 0, 0, 0, 0, 0, 0}},   // bands that meet: all
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> mask(8, 1);
        LeaveOutRows(mask, 2, c.belowRow, c.fromRow);
        EXPECT_EQ(mask, c.kept) << c.belowRow << " " << c.fromRow;
    }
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

struct BoundsCase {
    const char* name;
    std::vector<uint8_t> mask;
    int width;
    engine::RectInt box;
};

// Rows run bottom up: pixel (x, y) is mask[y * width + x].
TEST(ClearedShare, CountedBoundsHoldEveryCountedPixelAndNoMore) {
    const BoundsCase cases[] = {
        {"one pixel", {0, 0, 0, 0, 1, 0}, 3, {1, 1, 1, 1}},
        {"two corners", {1, 0, 0, 0, 0, 0, 0, 0, 1}, 3, {0, 0, 3, 3}},
        {"a column", {0, 1, 0, 0, 2, 0, 0, 0, 0}, 3, {1, 0, 1, 2}},
        {"a part row left over", {0, 0, 1, 0, 1}, 2, {0, 1, 1, 1}},
        {"nothing counted", {0, 0, 0, 0}, 2, {}},
        {"empty", {}, 4, {}},
        {"no width", {1, 1}, 0, {}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountedBounds(c.mask, c.width), c.box);
    }
}

}  // namespace
}  // namespace paint
