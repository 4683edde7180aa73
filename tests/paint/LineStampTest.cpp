// Line stamping: the integer walk from start to end and the stamp on every (h + 1)-th point.
#include "paint/LineStamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace paint {
namespace {

using engine::Vec2;
using Points = std::vector<std::pair<int, int>>;

// Collects the points that the stamping callback receives, in call order, so a test can compare
// the whole list: positions, count and sequence. One test sets fixed lists against different brush
// sizes. The other passes brush size 0, which makes the list the complete walk, and checks its
// ends, its length and its steps.
Points Stamps(Vec2 a, Vec2 b, int brushSize) {
    Points out;
    StampLine(a, b, brushSize, [&](int x, int y) { out.push_back({x, y}); });
    return out;
}

TEST(LineStampTest, StampsEveryHalfBrushPlusOnePoint) {
    struct Case {
        const char* name;
        Vec2 a, b;
        int brushSize;
        Points expected;
    };
    // The step counter is not topped up at the end of a line: in the first row the walk has 41
    // points, the last stamp falls on point 39, and (39, 0) and (40, 0) get none.
    const Case cases[] = {
        // h = 12: the 13th, 26th and 39th points; the start is point 1.
        {"brush 24 stamps every 13th point", {0, 0}, {40, 0}, 24, {{12, 0}, {25, 0}, {38, 0}}},
        {"backwards", {40, 5}, {0, 5}, 24, {{28, 5}, {15, 5}, {2, 5}}},
        {"diagonal", {0, 0}, {6, 6}, 4, {{2, 2}, {5, 5}}},  // h = 2: points 3 and 6
        {"brush 1: every point, start included", {3, 1}, {5, 1}, 1, {{3, 1}, {4, 1}, {5, 1}}},
        {"brush 2 (h = 1): every second point", {0, 0}, {0, 5}, 2, {{0, 1}, {0, 3}, {0, 5}}},
        {"odd brush sizes round down", {0, 0}, {0, 5}, 3, {{0, 1}, {0, 3}, {0, 5}}},
        {"a single point is not stamped with h >= 1", {7, 7}, {7.9f, 7.9f}, 24, {}},
        {"fractions are truncated",
         {0.99f, 0.5f},
         {4.99f, 0.2f},
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"toward zero below zero", {-0.9f, -0.9f}, {1.5f, 0}, 0, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Stamps(c.a, c.b, c.brushSize), c.expected) << c.name;
}

TEST(LineStampTest, WalkVisitsEveryPointFromStartToEndInUnitSteps) {
    // A steep line, a shallow one running left, a vertical one running down, and a near diagonal
    // (33 by 32).
    for (auto [a, b] :
         {std::pair{Vec2{0, 0}, Vec2{7, 23}}, std::pair{Vec2{50, 3}, Vec2{-20, 9}},
          std::pair{Vec2{5, 40}, Vec2{5, -40}}, std::pair{Vec2{-3, -3}, Vec2{30, 29}}}) {
        const Points walk = Stamps(a, b, 0);  // h = 0 stamps every point
        const int x0 = static_cast<int>(a.x), y0 = static_cast<int>(a.y);
        const int x1 = static_cast<int>(b.x), y1 = static_cast<int>(b.y);
        // Stops the test here on an empty walk, since front() and back() need at least one
        // element.
        ASSERT_FALSE(walk.empty());
        EXPECT_EQ(walk.front(), std::make_pair(x0, y0));
        EXPECT_EQ(walk.back(), std::make_pair(x1, y1));
        // The longer axis sets the length: (0, 0) to (7, 23) gives max(7, 23) + 1 = 24 points.
        EXPECT_EQ(walk.size(),
                  static_cast<size_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1));
        // Together with the length check, this forces the longer axis to advance by one on every
        // step, so no point is repeated or skipped.
        for (size_t i = 1; i < walk.size(); ++i) {
            EXPECT_LE(std::abs(walk[i].first - walk[i - 1].first), 1);
            EXPECT_LE(std::abs(walk[i].second - walk[i - 1].second), 1);
        }
    }
}

}  // namespace
}  // namespace paint
