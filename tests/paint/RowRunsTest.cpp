// The row runs of the exact fill: every block loop this processor runs (AVX-512, AVX2, 64-bit
// words) and the inline entry points paint exactly the run that a one-by-one loop paints and
// return the same column, for runs that end inside a block, on a block's edge, at the row's end
// and at the given end column, from every starting column.
#include "paint/RowRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace paint::testing {
namespace {

constexpr uint32_t kColour = 0xFFFFFFFFu;
constexpr uint32_t kPaint = 0xFF0000FFu;
constexpr uint32_t kOther = 0x00FFFFFFu;  // the colour but for its alpha byte
constexpr int kWidth = 100;

// A row of kOther with the colour on columns [from, to).
std::vector<uint8_t> RowWithRun(int from, int to) {
    std::vector<uint8_t> row(kWidth * 4);
    for (int x = 0; x < kWidth; ++x)
        SetPixelWord(row.data(), x, from <= x && x < to ? kColour : kOther);
    return row;
}

int OneByOneRight(uint8_t* row, int x, int end) {
    while (x < end && PixelWord(row, x) == kColour) SetPixelWord(row, x++, kPaint);
    return x;
}

int OneByOneLeft(uint8_t* row, int x) {
    while (x >= 0 && PixelWord(row, x) == kColour) SetPixelWord(row, x--, kPaint);
    return x + 1;
}

struct Loops {
    std::string name;
    int (*right)(uint8_t*, int, int, uint32_t, uint32_t);
    int (*left)(uint8_t*, int, uint32_t, uint32_t);
};

std::vector<Loops> EveryLoop() {
    std::vector<Loops> loops = {{"entry points", PaintRunRight, PaintRunLeft}};
    for (const detail::LongRunLoops& l : detail::RunnableLongRunLoops())
        loops.push_back({l.name, l.right, l.left});
    return loops;
}

TEST(RowRunsTest, EveryLoopPaintsWhatTheOneByOneLoopPaints) {
    for (const Loops& loops : EveryLoop()) {
        SCOPED_TRACE(loops.name);
        for (int x = 0; x < kWidth; ++x) {
            // Runs to the right of x that stop at every column, some with colour before x that
            // must stay; end columns at the row's end and inside the run, some a block's last
            // pixel away from x (8, 16 and 32 pixel blocks after the first eight pixels).
            for (int stop = x; stop <= kWidth; ++stop) {
                for (int end : {kWidth, x + 31, x + 37, x + 39, x + 63}) {
                    end = std::min(end, kWidth);
                    std::vector<uint8_t> got = RowWithRun(x > 2 ? x - 2 : 0, stop);
                    std::vector<uint8_t> want = got;
                    const int wantEnd = OneByOneRight(want.data(), x, end);
                    ASSERT_EQ(loops.right(got.data(), x, end, kColour, kPaint), wantEnd)
                        << "right from " << x << " to " << stop << " end " << end;
                    ASSERT_EQ(got, want) << "right from " << x << " to " << stop << " end " << end;
                }
            }
            // Runs to the left of x from every column, some with colour after x that must stay.
            for (int start = -1; start <= x; ++start) {
                std::vector<uint8_t> got = RowWithRun(start + 1, std::min(kWidth, x + 3));
                std::vector<uint8_t> want = got;
                const int wantFirst = OneByOneLeft(want.data(), x);
                ASSERT_EQ(loops.left(got.data(), x, kColour, kPaint), wantFirst)
                    << "left from " << x << " past " << start;
                ASSERT_EQ(got, want) << "left from " << x << " past " << start;
            }
        }
    }
}

}  // namespace
}  // namespace paint::testing
