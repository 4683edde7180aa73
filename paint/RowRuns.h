// Runs of one colour along a canvas row, painted as they are read: the inner loops of the
// exact-colour flood fill (ExactFill.h).
//
// A row is `width` pixels of four bytes (PaintBuffers.h), read and written as 32-bit words in
// memory order, so two pixels are equal exactly when their words are. The first few pixels of a
// run go one by one, since most runs of a detailed picture are short; a longer run continues in
// blocks: thirty-two pixels per compare with AVX-512 or sixteen with AVX2 where the processor
// has them (chosen once, at the first long run), eight per compare in 64-bit words elsewhere
// (the browser build). The AVX-512 and AVX2 loops to the right also ask for the bytes 8 KiB on,
// ahead of their loads (a plain area's rows are read and painted in one sweep).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace paint {

inline uint32_t PixelWord(const uint8_t* row, int x) {
    uint32_t word;
    std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
    return word;
}

inline void SetPixelWord(uint8_t* row, int x, uint32_t word) {
    std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
}

namespace detail {
int PaintLongRunRight(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint);
int PaintLongRunLeft(uint8_t* row, int x, uint32_t colour, uint32_t paint);

// The block loops this processor can run, widest first (the first is the one in use), so that
// the tests can hold each of them to the one-by-one loop. Each paints and returns what
// PaintRunRight / PaintRunLeft do, from any column.
struct LongRunLoops {
    const char* name;
    int (*right)(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint);
    int (*left)(uint8_t* row, int x, uint32_t colour, uint32_t paint);
};
std::vector<LongRunLoops> RunnableLongRunLoops();
}  // namespace detail

// Pixels taken one by one before a run goes on in blocks.
constexpr int kShortRun = 8;

// Paints the pixels x, x + 1, ... of colour `colour` with `paint` until one differs or `end` is
// reached; returns the first column left unpainted.
inline int PaintRunRight(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint) {
    const int shortEnd = end - x > kShortRun ? x + kShortRun : end;
    while (x < shortEnd && PixelWord(row, x) == colour) SetPixelWord(row, x++, paint);
    if (x < shortEnd || x == end) return x;
    return detail::PaintLongRunRight(row, x, end, colour, paint);
}

// Paints the pixels x, x - 1, ... of colour `colour` with `paint` until one differs or column 0
// is painted; returns the lowest column painted (x + 1 when none).
inline int PaintRunLeft(uint8_t* row, int x, uint32_t colour, uint32_t paint) {
    const int shortEnd = x >= kShortRun ? x - kShortRun : -1;
    while (x > shortEnd && PixelWord(row, x) == colour) SetPixelWord(row, x--, paint);
    if (x > shortEnd || x < 0) return x + 1;
    return detail::PaintLongRunLeft(row, x, colour, paint);
}

}  // namespace paint
