// The eight region fills: each paints and marks exactly what the breadth-first rule would, on
// random fixtures and on the small pictures where a wrong rule shows.
#include "paint/FloodFill.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CanvasFixture.h"

namespace paint::testing {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kClear{0, 0, 0, 0};

constexpr FillVariant kAllVariants[] = {
    FillVariant::FloodFill,
    FillVariant::FloodFillWithTreshold,
    FillVariant::FloodFillMaskOnly,
    FillVariant::FloodFillMaskOnlyWithThreshold,
    FillVariant::LockAreaFill,
    FillVariant::LockAreaFillMaskOnly,
    FillVariant::LockMaskFillWithThreshold,
    FillVariant::LockAreaFillWithThresholdMaskOnly,
};

struct Scene {
    Canvas pixels;
    Canvas mask;
    std::vector<uint8_t> lock;
    FillBuffers Buffers() {
        return {&pixels.bytes, &mask.bytes, &lock, pixels.width, pixels.height};
    }
};

Scene MakeScene(int w, int h) {
    Scene s{Canvas(w, h), Canvas(w, h, kClear), std::vector<uint8_t>(BufferSize(w, h), 0)};
    return s;
}

// Random pictures from a small palette that holds the paint colour, black, near neighbours of
// each other (so thresholds matter) and mixes of paint and other channels (so the per-channel
// "start or paint" rule of the lock areas matters).
TEST(FloodFillTest, EveryVariantWritesExactlyWhatTheBreadthFirstRuleWrites) {
    const Color32 palette[] = {kWhite,
                               kBlack,
                               kRed,
                               {250, 250, 250, 255},
                               {255, 255, 255, 0},
                               {255, 255, 0, 255},
                               {0, 0, 0, 0},
                               {120, 130, 140, 200},
                               {255, 250, 255, 255}};
    std::mt19937 rng(1234);
    int filledSomething = 0;
    for (int round = 0; round < 2400; ++round) {
        const FillVariant variant = kAllVariants[round % 8];
        const int w = 1 + static_cast<int>(rng() % 20);
        const int h = 1 + static_cast<int>(rng() % 20);
        const int colours = 2 + static_cast<int>(rng() % 7);
        Scene scene = MakeScene(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                scene.pixels.Set(x, y, palette[rng() % colours]);
                scene.mask.Set(x, y, palette[rng() % colours]);
            }
        for (auto& b : scene.lock) b = static_cast<uint8_t>(rng() % 2);  // an earlier lock area
        FillSettings settings;
        settings.paintColor = (rng() % 4 == 0) ? palette[rng() % 9] : kRed;
        settings.paintThreshold = static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 256 : rng() % 12);
        settings.canDrawOnBlack = rng() % 2 == 0;
        // Starts anywhere on the canvas, and now and then on the right or top edge itself.
        int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
        if (rng() % 6 == 0) x = w;
        if (rng() % 6 == 0) y = h;

        Scene expected = scene;
        ReferenceFill(variant, expected.pixels.bytes, expected.mask.bytes, expected.lock, w, h,
                      std::min(x, w - 1), std::min(y, h - 1), settings);
        const FillResult result = RunFill(variant, scene.Buffers(), x, y, settings);

        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(scene.pixels.bytes, expected.pixels.bytes);
        ASSERT_EQ(scene.lock, expected.lock);
        ASSERT_EQ(scene.mask.bytes, expected.mask.bytes);
        if (result.written > 0) ++filledSomething;
    }
    EXPECT_GT(filledSomething, 600);  // the fixtures exercise real regions, not only refusals
}

// Two colours near half density make winding regions with holes, dead ends and spans that
// leak back around obstacles: the cases a scanline fill gets wrong.
TEST(FloodFillTest, WindingRegionsMatchTheBreadthFirstRule) {
    std::mt19937 rng(99);
    for (int round = 0; round < 40; ++round) {
        const int w = 97, h = 83;
        Scene scene = MakeScene(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                scene.pixels.Set(x, y, rng() % 100 < 42 ? kBlack : kWhite);
                scene.mask.Set(x, y, rng() % 100 < 40 ? kWhite : kClear);
            }
        for (FillVariant variant :
             {FillVariant::FloodFill, FillVariant::LockAreaFill, FillVariant::FloodFillMaskOnly}) {
            const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
            Scene expected = scene;
            Scene actual = scene;
            ReferenceFill(variant, expected.pixels.bytes, expected.mask.bytes, expected.lock, w, h,
                          x, y, FillSettings{});
            RunFill(variant, actual.Buffers(), x, y, FillSettings{});
            ASSERT_EQ(actual.pixels.bytes, expected.pixels.bytes) << round;
            ASSERT_EQ(actual.lock, expected.lock) << round;
        }
    }
}

// Wider pictures with long runs, where the exact fill paints in blocks of 8 to 32 pixels: widths
// on both sides of the block sizes, starts inside, on the edges and on walls.
TEST(FloodFillTest, WideShapesMatchTheBreadthFirstRule) {
    struct Shape {
        const char* name;
        bool (*wall)(int x, int y, int w, int h);
    };
    const Shape shapes[] = {
        {"uniform", [](int, int, int, int) { return false; }},
        {"frame",
         [](int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }},
        {"rows", [](int, int y, int, int) { return y % 3 == 1; }},  // separate rows
        {"comb", [](int x, int y, int, int h) { return x % 4 == 1 && y < h - 1; }},
        {"serpentine", [](int x, int y, int w,
                          int) { return y % 2 == 1 && x != ((y / 2) % 2 == 0 ? w - 1 : 0); }},
        {"rooms",
         [](int x, int y, int, int) { return (x % 37 == 36 && y % 5 != 2) || y % 11 == 10; }},
        {"checks", [](int x, int y, int, int) { return ((x / 9) + (y / 3)) % 2 == 0; }},
        {"holes", [](int x, int y, int, int) { return (x * 7 + y * 13) % 41 == 0; }},
        // One-pixel strips joined in turn along the top and the bottom row: each turn on an edge
        // row has no row ahead and leads on only through the row behind it.
        {"meander",
         [](int x, int y, int, int h) {
             return x % 4 != 0 && !(y == h - 1 && x % 8 <= 4) && !(y == 0 && x % 8 >= 4);
         }},
    };
    for (const Shape& shape : shapes) {
        for (int w : {9, 31, 33, 47, 64, 71, 130}) {
            const int h = 23;
            Scene scene = MakeScene(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    scene.pixels.Set(x, y, shape.wall(x, y, w, h) ? kBlack : kWhite);
            for (auto [x, y] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1},
                                std::pair{w - 2, 1}, std::pair{1, h - 2}}) {
                Scene expected = scene;
                ReferenceFill(FillVariant::FloodFill, expected.pixels.bytes, expected.mask.bytes,
                              expected.lock, w, h, x, y, FillSettings{});
                const size_t painted = expected.pixels.Changed(scene.pixels).size();
                const FillResult result =
                    RunFill(FillVariant::FloodFill, scene.Buffers(), x, y, FillSettings{});
                SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(w) + " from " +
                             std::to_string(x) + "," + std::to_string(y));
                ASSERT_EQ(scene.pixels.bytes, expected.pixels.bytes);
                EXPECT_EQ(result.written, painted);
            }
        }
    }
}

// Perfect mazes of one-pixel corridors on a grid of two-pixel cells (a region walked through
// very many short spans, most of them leading straight on), of odd and even sizes, filled from
// the corners, the middle and a wall.
TEST(FloodFillTest, MazesMatchTheBreadthFirstRule) {
    std::mt19937 rng(5);
    // The 513x511 maze's spans outgrow the fill's first stack several times over, and the
    // smaller mazes after it are filled on the stack that fill left behind on this thread.
    for (auto [w, h] :
         {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}, std::pair{513, 511}, std::pair{17, 19},
          std::pair{64, 40}, std::pair{65, 33}, std::pair{130, 23}}) {
        Scene scene = MakeScene(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) scene.pixels.Set(x, y, kBlack);
        // Carved depth first from cell (0, 0): a cell is open, and so is the pixel between it
        // and the cell it was reached from.
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        std::vector<bool> seen(static_cast<size_t>(cw) * ch, false);
        std::vector<std::pair<int, int>> path{{0, 0}};
        seen[0] = true;
        scene.pixels.Set(0, 0, kWhite);
        while (!path.empty()) {
            const auto [cx, cy] = path.back();
            std::vector<std::pair<int, int>> next;
            for (auto [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                if (cx + dx >= 0 && cx + dx < cw && cy + dy >= 0 && cy + dy < ch &&
                    !seen[(cx + dx) + (cy + dy) * cw])
                    next.push_back({dx, dy});
            if (next.empty()) {
                path.pop_back();
                continue;
            }
            const auto [dx, dy] = next[rng() % next.size()];
            seen[(cx + dx) + (cy + dy) * cw] = true;
            scene.pixels.Set(2 * cx + dx, 2 * cy + dy, kWhite);
            scene.pixels.Set(2 * (cx + dx), 2 * (cy + dy), kWhite);
            path.push_back({cx + dx, cy + dy});
        }
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w / 2, h / 2},
                            std::pair{0, h - 1}, std::pair{w - 1, 0}, std::pair{1, 1}}) {
            Scene expected = scene;
            ReferenceFill(FillVariant::FloodFill, expected.pixels.bytes, expected.mask.bytes,
                          expected.lock, w, h, x, y, FillSettings{});
            const size_t painted = expected.pixels.Changed(scene.pixels).size();
            Scene actual = scene;
            const FillResult result =
                RunFill(FillVariant::FloodFill, actual.Buffers(), x, y, FillSettings{});
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " from " +
                         std::to_string(x) + "," + std::to_string(y));
            ASSERT_EQ(actual.pixels.bytes, expected.pixels.bytes);
            EXPECT_EQ(result.written, painted);
        }
    }
}

// Fills `picture` (rows of '.' for white and '#' for black, the first row y = 0) with the exact
// fill from (x, y) and holds it to the breadth-first rule, the painted count included.
void ExpectExactFillMatches(const std::vector<std::string>& picture, int x, int y,
                            const std::string& name) {
    const int w = static_cast<int>(picture[0].size()), h = static_cast<int>(picture.size());
    for (const std::string& row : picture) ASSERT_EQ(row.size(), picture[0].size()) << name;
    Scene scene = MakeScene(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            scene.pixels.Set(column, row, picture[row][column] == '#' ? kBlack : kWhite);
    Scene expected = scene;
    ReferenceFill(FillVariant::FloodFill, expected.pixels.bytes, expected.mask.bytes, expected.lock,
                  w, h, x, y, FillSettings{});
    const size_t painted = expected.pixels.Changed(scene.pixels).size();
    const FillResult result = RunFill(FillVariant::FloodFill, scene.Buffers(), x, y, {});
    ASSERT_EQ(scene.pixels.bytes, expected.pixels.bytes) << name << " from " << x << "," << y;
    EXPECT_EQ(result.written, painted) << name << " from " << x << "," << y;
}

// A run that reaches past the span it was found from leaves spans on the row it came from, on
// both sides; the fill reads them as soon as the run is painted and keeps only what starts at a
// pixel of the colour. Most pictures are entered through one pixel of row 0 into a wide run on
// row 1, and the way on lies in row 0 at either end of such a span, at the image's edge, behind
// a one-pixel gap or only diagonally (which is no way on: the fill is 4-connected).
TEST(FloodFillTest, SpansBehindAWideRunFindTheirOnlyWayOn) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int x, y;
    };
    const Case cases[] = {
        {"left end at the edge", {".######.##", "..........", "##########"}, 7, 0},
        {"right end at the edge", {"##.######.", "..........", "##########"}, 2, 0},
        {"both ends at the edges", {".###.####.", "..........", "##########"}, 4, 0},
        // Started on row 1 itself: the start pixel is a span of one, and the run's spans
        // behind begin right beside it.
        {"beside the start, left", {"###.######", "..........", "##########"}, 4, 1},
        {"beside the start, right", {"#####.####", "..........", "##########"}, 4, 1},
        {"one-pixel gaps", {".#.#.#.#.#", "..........", "##########"}, 4, 0},
        {"long span, way at its far end",
         {".###################.#########", "..............................",
          "##############################"},
         20,
         0},
        {"diagonal only: no way on",
         {"#.########", "##........", "##########"},  // (1, 0) touches the run at a corner
         5,
         1},
        {"diagonal beyond the run's end",
         {"########.#", "#######.##", "#......###"},  // (8, 0) and (7, 1) are no neighbours
         3,
         2},
        {"walled again behind the gap",
         {"..#....#..", "#........#", "###.##.###"},  // row 0's pieces, reached from row 1
         3,
         2},
        {"one row", {"....#..."}, 1, 0},
        {"one column", {".", ".", "#", "."}, 0, 0},
    };
    for (const Case& c : cases) {
        ExpectExactFillMatches(c.picture, c.x, c.y, c.name);
        // The same picture upside down: the spans behind lie on the row above instead.
        ExpectExactFillMatches({c.picture.rbegin(), c.picture.rend()}, c.x,
                               static_cast<int>(c.picture.size()) - 1 - c.y,
                               std::string(c.name) + ", upside down");
    }
}

// Corridors one pixel wide, walked row after row without the spans' bookkeeping until a row
// opens to a side: along both edges of the canvas, up to its first and last rows, opening on the
// last row or by a pixel that touches the corridor only at a corner.
TEST(FloodFillTest, OnePixelCorridorsMatchTheBreadthFirstRule) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int x, y;
    };
    const Case cases[] = {
        {"left edge, opening right",
         {".#####", ".#####", ".#####", ".#####", "......", "#####."},
         0,
         0},
        {"right edge, opening left",
         {"#####.", "#####.", "#####.", "#####.", "......", ".#####"},
         5,
         0},
        {"through every row", {"##.##", "##.##", "##.##", "##.##", "##.##"}, 2, 2},
        {"doors off the corridor",
         {"##.##", "#...#", "##.##", "##.##", "#..##", "##.##", "##..#", "##.##"},
         2,
         7},
        {"corner contacts only", {"##.#.", "#.#.#", "##.##", "#.#.#", "##.##"}, 2, 4},
        {"one column", {".", ".", ".", "#", ".", "."}, 0, 0},
        {"two columns", {"..", "#.", "#.", ".#", ".."}, 1, 1},
    };
    for (const Case& c : cases) {
        ExpectExactFillMatches(c.picture, c.x, c.y, c.name);
        ExpectExactFillMatches({c.picture.rbegin(), c.picture.rend()}, c.x,
                               static_cast<int>(c.picture.size()) - 1 - c.y,
                               std::string(c.name) + ", upside down");
    }
}

// Every two-colour picture of a few small sizes, filled from every pixel: every arrangement of
// gaps, edges and diagonal contacts that fits.
TEST(FloodFillTest, EverySmallTwoColourPictureMatchesTheBreadthFirstRule) {
    for (auto [w, h] : {std::pair{4, 3}, std::pair{3, 4}, std::pair{5, 2}, std::pair{2, 5}}) {
        const int pixels = w * h;
        for (int bits = 0; bits < 1 << pixels; ++bits) {
            std::vector<std::string> picture(h, std::string(w, '.'));
            for (int i = 0; i < pixels; ++i)
                if (bits >> i & 1) picture[i / w][i % w] = '#';
            for (int i = 0; i < pixels; ++i) {
                ExpectExactFillMatches(picture, i % w, i / w, "picture " + std::to_string(bits));
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// A 7x5 picture: a white room bordered by black, with a red stripe and a pinkish pixel inside
// it, and a white area outside the wall (top right) that must stay out of every region.
//   y=4  B B B B B B W
//   y=3  B W W R W B W
//   y=2  B W P R W B W
//   y=1  B W W R W B W
//   y=0  B B B B B B W
// P = (255, 0, 255, 255): its channels are each white's or red's, so the lock area takes it.
Scene Room() {
    Scene s = MakeScene(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            bool wall = x == 0 || x == 5 || y == 0 || y == 4;
            s.pixels.Set(x, y, x == 6 ? kWhite : wall ? kBlack : kWhite);
        }
    for (int y = 1; y <= 3; ++y) s.pixels.Set(3, y, kRed);
    s.pixels.Set(2, 2, {255, 0, 255, 255});
    return s;
}

PixelSet Rect(int x0, int y0, int x1, int y1) {
    PixelSet out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}

TEST(FloodFillTest, LockAreaTakesPixelsWhoseEveryChannelIsStartOrPaint) {
    Scene s = Room();
    RunFill(FillVariant::LockAreaFill, s.Buffers(), 1, 1, FillSettings{});
    EXPECT_EQ(MarkedIn(s.lock, 7, 5), Rect(1, 1, 4, 3));  // white, red and the mixed pixel
    EXPECT_EQ(s.pixels.bytes, Room().pixels.bytes);       // marks only

    // With the exact flood fill the red stripe is a wall and the mixed pixel is left alone.
    Scene f = Room();
    RunFill(FillVariant::FloodFill, f.Buffers(), 1, 1,
            FillSettings{.paintColor = {0, 0, 255, 255}});
    PixelSet left = Rect(1, 1, 2, 3);
    left.erase({2, 2});
    EXPECT_EQ(f.pixels.Changed(Room().pixels), left);
}

TEST(FloodFillTest, StartRefusalsLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        FillVariant variant;
        Color32 start;  // colour at the start, in the variant's source buffer
        FillSettings settings;
    };
    const FillSettings noBlack{.canDrawOnBlack = false};
    const Case cases[] = {
        {"FloodFill on the paint colour", FillVariant::FloodFill, kRed, {}},
        {"FloodFill on black", FillVariant::FloodFill, kBlack, noBlack},
        {"threshold on the paint colour", FillVariant::FloodFillWithTreshold, kRed, {}},
        {"threshold on black", FillVariant::FloodFillWithTreshold, kBlack, noBlack},
        {"mask on a transparent pixel", FillVariant::FloodFillMaskOnly, kClear, noBlack},
        {"mask threshold on any visible pixel",
         FillVariant::FloodFillMaskOnlyWithThreshold,
         {10, 20, 30, 1},
         noBlack},
        {"mask threshold on the paint colour",
         FillVariant::FloodFillMaskOnlyWithThreshold,
         kRed,
         {}},
        {"lock area on black", FillVariant::LockAreaFill, kBlack, noBlack},
        {"mask lock area on black", FillVariant::LockAreaFillMaskOnly, kBlack, noBlack},
        {"threshold lock area on black", FillVariant::LockMaskFillWithThreshold, kBlack, noBlack},
        {"mask threshold lock area on black", FillVariant::LockAreaFillWithThresholdMaskOnly,
         kBlack, noBlack},
    };
    for (const Case& c : cases) {
        Scene s = MakeScene(4, 4);
        Canvas& source = ReadsMaskLayer(c.variant) ? s.mask : s.pixels;
        FillWithColor(source.View(), c.start);
        s.lock = LockMaskOf(4, 4, {{1, 1}});  // an earlier lock area survives a refusal
        const Scene before = s;
        EXPECT_EQ(RunFill(c.variant, s.Buffers(), 2, 2, c.settings).status, FillStatus::Refused)
            << c.name;
        EXPECT_EQ(s.pixels.bytes, before.pixels.bytes) << c.name;
        EXPECT_EQ(s.lock, before.lock) << c.name;
    }
}

TEST(FloodFillTest, BlackFillsWhenDrawingOnBlackIsAllowed) {
    Scene s = Room();
    RunFill(FillVariant::FloodFill, s.Buffers(), 0, 0, FillSettings{});
    EXPECT_EQ(s.pixels.WithColor(kBlack), PixelSet{});
    EXPECT_EQ(s.pixels.WithColor(kRed).size(), 18u + 3u);  // the wall of 18 and the stripe
}

TEST(FloodFillTest, LoneStartWritesNothingButStillDropsTheOldLockArea) {
    Scene s = MakeScene(3, 3);
    s.pixels.Set(1, 1, {9, 9, 9, 255});  // different from all four neighbours
    s.lock = LockMaskOf(3, 3, {{0, 0}});
    const Canvas before = s.pixels;
    RunFill(FillVariant::FloodFill, s.Buffers(), 1, 1, FillSettings{});
    EXPECT_EQ(s.pixels.bytes, before.bytes);
    EXPECT_EQ(MarkedIn(s.lock, 3, 3), (PixelSet{{0, 0}}));  // FloodFill keeps the lock mask

    RunFill(FillVariant::FloodFillWithTreshold, s.Buffers(), 1, 1,
            FillSettings{.paintThreshold = 0});
    EXPECT_EQ(s.pixels.bytes, before.bytes);
    EXPECT_EQ(MarkedIn(s.lock, 3, 3), PixelSet{});  // a new, empty lock area
}

TEST(FloodFillTest, ThresholdZeroIsTheExactFillPlusMarksAndFullThresholdTakesAll) {
    Scene exact = Room();
    Scene zero = Room();
    RunFill(FillVariant::FloodFill, exact.Buffers(), 1, 1, FillSettings{.paintColor = kBlack});
    RunFill(FillVariant::FloodFillWithTreshold, zero.Buffers(), 1, 1,
            FillSettings{.paintColor = kBlack, .paintThreshold = 0});
    EXPECT_EQ(zero.pixels.bytes, exact.pixels.bytes);
    EXPECT_EQ(MarkedIn(zero.lock, 7, 5), exact.pixels.Changed(Room().pixels));

    Scene all = Room();
    RunFill(FillVariant::FloodFillWithTreshold, all.Buffers(), 1, 1,
            FillSettings{.paintColor = {1, 2, 3, 4}, .paintThreshold = 255});
    EXPECT_EQ(all.pixels.WithColor({1, 2, 3, 4}).size(), 35u);
    EXPECT_EQ(MarkedIn(all.lock, 7, 5).size(), 35u);
}

TEST(FloodFillTest, MaskVariantsReadTheMaskAndPaintTheCanvas) {
    Scene s = MakeScene(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) s.mask.Set(x, y, kWhite);  // an opaque mask region, left half
    const Canvas before = s.pixels;
    const FillSettings noBlack{.paintColor = {0, 0, 255, 255}, .canDrawOnBlack = false};
    RunFill(FillVariant::FloodFillMaskOnly, s.Buffers(), 1, 1, noBlack);
    EXPECT_EQ(s.pixels.Changed(before), Rect(0, 0, 2, 3));
    EXPECT_EQ(MarkedIn(s.lock, 6, 4), Rect(0, 0, 2, 3));
    EXPECT_EQ(s.mask.WithColor(kWhite).size(), 12u);  // the mask is only read
}

TEST(FloodFillTest, MissingBuffersAndEmptyCanvasesDoNothing) {
    std::vector<uint8_t> shortMask(10, 255);
    for (FillVariant v : kAllVariants) {
        Scene s = MakeScene(4, 4);
        FillBuffers noMask{&s.pixels.bytes, &shortMask, &s.lock, 4, 4};
        const Scene before = s;
        FillResult r = RunFill(v, noMask, 2, 2, FillSettings{});
        EXPECT_EQ(r.status, ReadsMaskLayer(v) ? FillStatus::NoSource : FillStatus::Filled);
        if (ReadsMaskLayer(v)) {
            EXPECT_EQ(s.lock, before.lock);
        }
    }
    std::vector<uint8_t> nothing;
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, -1}}) {
        FillBuffers empty{&nothing, &nothing, &nothing, w, h};
        for (FillVariant v : kAllVariants)
            EXPECT_EQ(RunFill(v, empty, 0, 0, FillSettings{}).status, FillStatus::NoCanvas);
    }
    // A canvas whose buffer is shorter than its size says.
    Scene s = MakeScene(4, 4);
    FillBuffers lying{&s.pixels.bytes, &s.mask.bytes, &s.lock, 5, 4};
    EXPECT_EQ(RunFill(FillVariant::FloodFill, lying, 0, 0, FillSettings{}).status,
              FillStatus::NoCanvas);
}

TEST(FloodFillTest, StartsOnOrBeyondTheEdgesUseTheNearestPixel) {
    for (auto [x, y] : {std::pair{8, 2}, std::pair{3, 6}, std::pair{8, 6}, std::pair{-4, 2},
                        std::pair{1 << 30, -(1 << 30)}}) {
        Scene s = MakeScene(8, 6);
        for (int i = 0; i < 6; ++i) s.pixels.Set(4, i, kBlack);  // a wall splits the canvas
        Scene expected = s;
        ReferenceFill(FillVariant::FloodFill, expected.pixels.bytes, expected.mask.bytes,
                      expected.lock, 8, 6, std::clamp(x, 0, 7), std::clamp(y, 0, 5),
                      FillSettings{});
        RunFill(FillVariant::FloodFill, s.Buffers(), x, y, FillSettings{});
        EXPECT_EQ(s.pixels.bytes, expected.pixels.bytes) << x << "," << y;
    }
}

}  // namespace
}  // namespace paint::testing
