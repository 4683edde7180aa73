#include "paint/ExactFill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "paint/RowRuns.h"

namespace paint {

namespace {

// A run of row `y`, columns xl..xr, next to painted pixels of row y - dy.
struct Span {
    int y, xl, xr, dy;
};

bool NeighbourHasColour(const uint8_t* pixels, int width, int height, int x, int y,
                        uint32_t colour) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    return (y > 0 && PixelWord(row - stride, x) == colour) ||
           (x + 1 < width && PixelWord(row, x + 1) == colour) ||
           (x > 0 && PixelWord(row, x - 1) == colour) ||
           (y + 1 < height && PixelWord(row + stride, x) == colour);
}

// The first column from `from` to `last` whose pixel has the colour, or last + 1. A pixel without
// the colour never gets it, so a span may start there.
int FirstOfColour(const uint8_t* row, int from, int last, uint32_t colour) {
    while (from <= last && PixelWord(row, from) != colour) ++from;
    return from;
}

// Asks for the cache line at an address worked out as a number: it may lie off the canvas (a
// row beyond the first or last, a column beyond the row's ends), where a prefetch does no harm
// and never faults, which saves keeping it on the canvas.
void Prefetch(uintptr_t address) {
    __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
}

// Paints the pixels of the one-pixel span `s` and of the rows after it while each has the colour
// and neither of its neighbours on its row has: all a scanline fill would do there is paint it
// and go on to the next row. Returns false when the walk ended (a pixel without the colour, or
// the canvas's edge), true with `s` on the first row that needs the full treatment. The row and
// the count are kept in locals until the end: the pixel stores go through byte pointers, which
// the compiler must assume could change `s` and `written` otherwise.
bool WalkCorridor(uint8_t* pixels, size_t stride, int width, unsigned rows, uint32_t colour,
                  uint32_t paint, Span& s, size_t& written) {
    const int x = s.xl, dy = s.dy;
    const bool hasLeft = x > 0, hasRight = x + 1 < width;
    const ptrdiff_t step = dy * static_cast<ptrdiff_t>(stride);
    const uintptr_t eightOn = static_cast<uintptr_t>(8 * step);
    int y = s.y;
    uint8_t* at = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
    size_t painted = 0;
    bool goesOn = false;
    for (;;) {
        if (PixelWord(at, 0) != colour) break;
        const bool side = (hasLeft && PixelWord(at - 4, 0) == colour) ||
                          (hasRight && PixelWord(at + 4, 0) == colour);
        if (side) {
            goesOn = true;
            break;
        }
        SetPixelWord(at, 0, paint);
        ++painted;
        y += dy;
        if (static_cast<unsigned>(y) >= rows) break;
        at += step;
        Prefetch(reinterpret_cast<uintptr_t>(at) + eightOn);
    }
    s.y = y;
    written += painted;
    return goesOn;
}

}  // namespace

// One loop over a stack of spans that grows by doubling and is kept for the thread's next fill
// (a large maze's stack reaches megabytes, and fresh memory costs a page fault per page at every
// fill: keeping it took 1-6% off the maze fills at both 1886x1080 and 4096x4096); its top and the
// count live in locals, since the pixel stores go through byte pointers that the compiler
// must assume could reach any object in memory. The walk goes straight on with the last run's
// span ahead, kept in registers rather than pushed and popped again (a corridor is followed to
// its end at once); the spans behind and those of the other runs wait on the stack.
size_t ExactColourFill(uint8_t* pixels, int width, int height, int x, int y, uint32_t paint) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const uint32_t colour = PixelWord(pixels + static_cast<size_t>(y) * stride, x);
    if (!NeighbourHasColour(pixels, width, height, x, y, colour)) return 0;

    const unsigned rows = static_cast<unsigned>(height);
    const uintptr_t eightRows = 8 * stride;
    thread_local std::vector<Span> storage(1024);
    Span* stack = storage.data();
    size_t capacity = storage.size();
    size_t top = 0;
    // The start row's run, and the pixel under the start: its run's other columns on that row
    // come back as the start run's spans behind it.
    if (y > 0) stack[top++] = {y - 1, x, x, -1};
    stack[top++] = {y, x, x, 1};

    size_t written = 0;
    while (top > 0) {
        Span s = stack[--top];
        for (;;) {
            // A corridor one pixel wide, its pixel between two of other colours row after row,
            // goes straight on in a loop of its own, without the spans' bookkeeping (a maze's
            // corridors are; this took 9% off the maze fill at 1886x1080, 5% at 4096x4096).
            if (s.xl == s.xr &&
                !WalkCorridor(pixels, stride, width, rows, colour, paint, s, written)) {
                break;
            }
            uint8_t* row = pixels + static_cast<size_t>(s.y) * stride;
            // A region walked row by row asks for a new cache line at nearly every span, and
            // waits for each in turn. So the lines on either side of the span's start, where its
            // runs go on, are fetched while this span is worked on, and the line of the span's
            // start in the row eight steps on (any row will do at the edges; the steps come
            // quickly, so a row only a few steps on arrives too late): their misses overlap this
            // one's. That row's lines on either side were fetched too once, but cost more than
            // they saved (3-4% of the maze fills) once the spans behind were read at once.
            const uintptr_t start =
                reinterpret_cast<uintptr_t>(row) + static_cast<size_t>(s.xl) * 4;
            Prefetch(start - 64);
            Prefetch(start + 64);
            Prefetch(start + static_cast<uintptr_t>(s.dy) * eightRows);
            const int ahead = s.y + s.dy, behind = s.y - s.dy;
            const bool aheadOn = static_cast<unsigned>(ahead) < rows;
            const bool behindOn = static_cast<unsigned>(behind) < rows;
            const uint8_t* behindRow =
                behindOn ? pixels + static_cast<size_t>(behind) * stride : row;
            int px = s.xl;
            while (px <= s.xr && PixelWord(row, px) != colour) ++px;
            if (px > s.xr) break;
            int first = px == s.xl ? PaintRunLeft(row, px - 1, colour, paint) : px;
            Span next{};  // the last run's span ahead, held back while it is the last
            bool haveNext = false;
            for (;;) {
                SetPixelWord(row, px, paint);  // px has the colour
                const int end = PaintRunRight(row, px + 1, width, colour, paint);
                written += static_cast<size_t>(end - first);
                if (top + 3 > capacity) {
                    storage.resize(capacity * 2);
                    stack = storage.data();
                    capacity = storage.size();
                }
                // The next row on, and the row behind where the run reaches past the span. The
                // span ahead waits for the next run: only when there is one does it go on the
                // stack, written and kept only when it counts, which costs less than a branch
                // whose outcome the picture decides. A span behind is read at once, from the row
                // just left and still in cache: it starts at its first pixel of the colour, and
                // one with none (in a maze nearly all are walls) is never pushed. Read later,
                // when it came off the stack, its row had often left the cache (this took 11-12%
                // off the maze fills).
                stack[top] = next;
                top += haveNext;
                next = {ahead, first, end - 1, s.dy};
                haveNext = aheadOn;
                if (behindOn && first < s.xl) {
                    const int from = FirstOfColour(behindRow, first, s.xl - 1, colour);
                    stack[top] = {behind, from, s.xl - 1, -s.dy};
                    top += from < s.xl;
                }
                if (behindOn && end - 1 > s.xr) {
                    const int from = FirstOfColour(behindRow, s.xr + 1, end - 1, colour);
                    stack[top] = {behind, from, end - 1, -s.dy};
                    top += from < end;
                }
                px = end + 1;  // `end` has another colour or lies past the edge
                while (px <= s.xr && PixelWord(row, px) != colour) ++px;
                if (px > s.xr) break;
                first = px;
            }
            if (!haveNext) break;
            s = next;
        }
    }
    return written;
}

}  // namespace paint
