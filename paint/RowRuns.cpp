#include "paint/RowRuns.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BREAKFAST_ROW_RUNS_X86 1
#include <immintrin.h>
#endif

namespace paint::detail {

namespace {

// The last pixels of a run, one by one.
int FinishRight(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint) {
    while (x < end && PixelWord(row, x) == colour) SetPixelWord(row, x++, paint);
    return x;
}

int FinishLeft(uint8_t* row, int x, uint32_t colour, uint32_t paint) {
    while (x >= 0 && PixelWord(row, x) == colour) SetPixelWord(row, x--, paint);
    return x + 1;
}

// Eight pixels per compare as four 64-bit words, each holding two pixels.
bool EightEqual(const uint8_t* at, uint64_t pair) {
    uint64_t w[4];
    std::memcpy(w, at, sizeof w);
    return ((w[0] ^ pair) | (w[1] ^ pair) | (w[2] ^ pair) | (w[3] ^ pair)) == 0;
}

void PaintEight(uint8_t* at, uint64_t pair) {
    const uint64_t w[4] = {pair, pair, pair, pair};
    std::memcpy(at, w, sizeof w);
}

uint64_t Pair(uint32_t pixel) {
    return static_cast<uint64_t>(pixel) << 32 | pixel;
}

int WordsRight(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint) {
    const uint64_t colours = Pair(colour), paints = Pair(paint);
    for (; x + 8 <= end; x += 8) {
        uint8_t* at = row + static_cast<size_t>(x) * 4;
        if (!EightEqual(at, colours)) break;
        PaintEight(at, paints);
    }
    return FinishRight(row, x, end, colour, paint);
}

int WordsLeft(uint8_t* row, int x, uint32_t colour, uint32_t paint) {
    const uint64_t colours = Pair(colour), paints = Pair(paint);
    for (; x >= 7; x -= 8) {
        uint8_t* at = row + static_cast<size_t>(x - 7) * 4;
        if (!EightEqual(at, colours)) break;
        PaintEight(at, paints);
    }
    return FinishLeft(row, x, colour, paint);
}

#if BREAKFAST_ROW_RUNS_X86

// The two lines kFetchAhead bytes on from `at`, asked for ahead of the loop's loads: a long run to
// the right is mostly a row of a large plain area, read and painted in one sweep, and the
// processor's own prefetching does not run far enough ahead of it (measured on a 4096 x 4096
// canvas: 8 KiB ahead took the fill from 1.9 to 1.7 times one memset of the canvas with the
// AVX-512 loop, and a sweep of the canvas rows 7-38% less time with the AVX2 loop). The address is
// worked out as a number, since it may lie past the canvas; a prefetch never faults.
constexpr uintptr_t kFetchAhead = 8192;

void FetchAhead(const uint8_t* at) {
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(at) + kFetchAhead;
    __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64), 1);
}

// Sixteen pixels per compare in two 256-bit registers.
__attribute__((target("avx2"))) bool SixteenEqual(const uint8_t* at, __m256i colours) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const __m256i same =
        _mm256_and_si256(_mm256_cmpeq_epi32(a, colours), _mm256_cmpeq_epi32(b, colours));
    return _mm256_movemask_epi8(same) == -1;
}

__attribute__((target("avx2"))) void PaintSixteen(uint8_t* at, __m256i paints) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), paints);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32), paints);
}

__attribute__((target("avx2"))) int Avx2Right(uint8_t* row, int x, int end, uint32_t colour,
                                              uint32_t paint) {
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(colour));
    const __m256i paints = _mm256_set1_epi32(static_cast<int>(paint));
    for (; x + 16 <= end; x += 16) {
        uint8_t* at = row + static_cast<size_t>(x) * 4;
        FetchAhead(at);
        if (!SixteenEqual(at, colours)) break;
        PaintSixteen(at, paints);
    }
    return FinishRight(row, x, end, colour, paint);
}

__attribute__((target("avx2"))) int Avx2Left(uint8_t* row, int x, uint32_t colour, uint32_t paint) {
    const __m256i colours = _mm256_set1_epi32(static_cast<int>(colour));
    const __m256i paints = _mm256_set1_epi32(static_cast<int>(paint));
    for (; x >= 15; x -= 16) {
        uint8_t* at = row + static_cast<size_t>(x - 15) * 4;
        if (!SixteenEqual(at, colours)) break;
        PaintSixteen(at, paints);
    }
    return FinishLeft(row, x, colour, paint);
}

// Thirty-two pixels per compare in two 512-bit registers.
__attribute__((target("avx512f"))) bool ThirtyTwoEqual(const uint8_t* at, __m512i colours) {
    const __m512i a = _mm512_loadu_si512(at);
    const __m512i b = _mm512_loadu_si512(at + 64);
    return (_mm512_cmpneq_epi32_mask(a, colours) | _mm512_cmpneq_epi32_mask(b, colours)) == 0;
}

__attribute__((target("avx512f"))) void PaintThirtyTwo(uint8_t* at, __m512i paints) {
    _mm512_storeu_si512(at, paints);
    _mm512_storeu_si512(at + 64, paints);
}

__attribute__((target("avx512f"))) int Avx512Right(uint8_t* row, int x, int end, uint32_t colour,
                                                   uint32_t paint) {
    const __m512i colours = _mm512_set1_epi32(static_cast<int>(colour));
    const __m512i paints = _mm512_set1_epi32(static_cast<int>(paint));
    for (; x + 32 <= end; x += 32) {
        uint8_t* at = row + static_cast<size_t>(x) * 4;
        FetchAhead(at);
        if (!ThirtyTwoEqual(at, colours)) break;
        PaintThirtyTwo(at, paints);
    }
    return Avx2Right(row, x, end, colour, paint);  // every AVX-512 processor has AVX2
}

__attribute__((target("avx512f"))) int Avx512Left(uint8_t* row, int x, uint32_t colour,
                                                  uint32_t paint) {
    const __m512i colours = _mm512_set1_epi32(static_cast<int>(colour));
    const __m512i paints = _mm512_set1_epi32(static_cast<int>(paint));
    for (; x >= 31; x -= 32) {
        uint8_t* at = row + static_cast<size_t>(x - 31) * 4;
        if (!ThirtyTwoEqual(at, colours)) break;
        PaintThirtyTwo(at, paints);
    }
    return Avx2Left(row, x, colour, paint);
}

#endif

}  // namespace

std::vector<LongRunLoops> RunnableLongRunLoops() {
    std::vector<LongRunLoops> loops;
#if BREAKFAST_ROW_RUNS_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) loops.push_back({"avx512", Avx512Right, Avx512Left});
    if (__builtin_cpu_supports("avx2")) loops.push_back({"avx2", Avx2Right, Avx2Left});
#endif
    loops.push_back({"words", WordsRight, WordsLeft});
    return loops;
}

int PaintLongRunRight(uint8_t* row, int x, int end, uint32_t colour, uint32_t paint) {
    static const LongRunLoops widest = RunnableLongRunLoops().front();
    return widest.right(row, x, end, colour, paint);
}

int PaintLongRunLeft(uint8_t* row, int x, uint32_t colour, uint32_t paint) {
    static const LongRunLoops widest = RunnableLongRunLoops().front();
    return widest.left(row, x, colour, paint);
}

}  // namespace paint::detail
