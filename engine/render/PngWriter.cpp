/*
 * Turns raw RGBA rows into a PNG held in memory. Begin resets all state and opens the zlib stream;
 * Add passes each row through FilterRow into `filtered`, then has Compress turn those bytes into
 * literals and matches. These go through PutLiteral or PutMatch to PutCode and PutBits, which
 * packs them into `stream`. Finish closes the block, appends the checksum and wraps the stream in
 * chunks. The match tables and the bit buffer carry over from one Add to the next, so the calls
 * must keep this order.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/base/Crc32.h"

namespace engine {

namespace {
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Bounds the work at one place: on repetitive data a hash chain can be very long, and later
// candidates seldom give a much better match.
constexpr int kChainTries = 16;

// Length codes 257..285: the first length of each and its extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance codes 0..29.
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// `type` must point to at least four characters. The length counts the data alone, while the CRC
// covers type and data, so `start` is taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span<const uint8_t>(out).subspan(start)));
}

// Reads three bytes, so callers check that they exist. The product wraps at 32 bits and its top 15
// bits index `head`; different triples may collide, which is harmless because Compress compares
// the bytes themselves.
uint32_t Hash(const uint8_t* p) {
    const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}
}  // namespace

bool PngWriter::Begin(int w, int h) {
    // The side limit of 16384 also keeps places within int32_t: the largest `filtered` is 16384 *
    // 65537 = 1073758208 bytes.
    failed = w < 1 || h < 1 || w > (1 << 14) || h > (1 << 14);
    width = w, height = h, rowsDone = 0;
    // The row above the first one counts as zeros, as the PNG filters require.
    previous.assign(failed ? 0 : static_cast<size_t>(w) * 4, 0);
    filtered.clear();
    filtered.reserve(failed ? 0 : static_cast<size_t>(h) * (static_cast<size_t>(w) * 4 + 1));
    compressed = 0;
    head.assign(size_t{1} << kHashBits, -1);
    chain.assign(kWindow, -1);
    stream = {0x78, 0x01};
    bitBuffer = 0, bitCount = 0;
    adlerA = 1, adlerB = 0;
    PutBits(1, 1);  // the last (and only) block
    PutBits(1, 2);  // fixed Huffman codes
    return !failed;
}

bool PngWriter::Add(std::span<const uint8_t> rows) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The zero test comes before the modulo, which would otherwise divide by zero. An empty span
    // passes and adds no row.
    if (failed || rowBytes == 0 || rows.size() % rowBytes != 0 ||
        rows.size() / rowBytes > static_cast<size_t>(RowsLeft())) {
        failed = true;
        return false;
    }
    for (size_t at = 0; at < rows.size(); at += rowBytes) FilterRow(rows.data() + at);
    // The last row's bytes wait for the next rows, so that matches may run on into them.
    Compress(RowsLeft() == 0 ? filtered.size()
                             : filtered.size() - std::min(filtered.size(), rowBytes));
    return true;
}

void PngWriter::FilterRow(const uint8_t* row) {
    const size_t n = static_cast<size_t>(width) * 4;
    // The smallest sum of the bytes taken as signed values wins (the usual rule of thumb).
    uint64_t sums[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const uint8_t left = i >= 4 ? row[i - 4] : 0;
        sums[0] += static_cast<uint64_t>(std::abs(static_cast<int8_t>(row[i])));
        // The difference wraps to a byte before its size is taken: 4 after 250 gives -246, which
        // is 10 as a signed byte, so a small step across the wrap stays cheap.
        sums[1] += static_cast<uint64_t>(std::abs(static_cast<int8_t>(row[i] - left)));
        sums[2] += static_cast<uint64_t>(std::abs(static_cast<int8_t>(row[i] - previous[i])));
    }
    // Left wins ties, and up must be strictly better than none: sums 10, 10, 8 choose 2 (up),
    // while 5, 6, 5 choose 0.
    const int filter = sums[1] <= sums[0] && sums[1] <= sums[2] ? 1 : sums[2] < sums[0] ? 2 : 0;
    filtered.push_back(static_cast<uint8_t>(filter));
    for (size_t i = 0; i < n; ++i) {
        const uint8_t left = i >= 4 ? row[i - 4] : 0;
        const uint8_t by = filter == 1 ? left : filter == 2 ? previous[i] : 0;
        filtered.push_back(static_cast<uint8_t>(row[i] - by));
    }
    // Only now may `previous` change, since both loops above need the old row.
    std::memcpy(previous.data(), row, n);
    ++rowsDone;
}

// Encodes from `compressed` until at least `end`. A match may run past `end`, up to the end of
// `filtered`, so the next call can start beyond its own `end` and then has nothing to do.
void PngWriter::Compress(size_t end) {
    const uint8_t* data = filtered.data();
    const size_t size = filtered.size();
    size_t at = compressed;
    auto remember = [&](size_t place) {
        // A place without three bytes after it cannot be hashed; leaving it out can only lose a
        // match, not spoil the output.
        if (place + kMinMatch > size) return;
        const uint32_t h = Hash(data + place);
        chain[place % kWindow] = head[h];
        head[h] = static_cast<int32_t>(place);
    };
    while (at < end) {
        int bestLength = 0, bestDistance = 0;
        if (at + kMinMatch <= size) {
            int32_t candidate = head[Hash(data + at)];
            const size_t limit = std::min<size_t>(kMaxMatch, size - at);
            for (int tries = 0; candidate >= 0 && tries < kChainTries; ++tries) {
                const size_t distance = at - static_cast<size_t>(candidate);
                // Chains lead to ever older places, so the first one too far away ends the search.
                // Within this distance the candidate's slot in `chain` has not been reused yet.
                if (distance > kWindow - 1 || distance == 0) break;
                const uint8_t* a = data + candidate;
                const uint8_t* b = data + at;
                // The compared ranges may overlap: a run of equal bytes becomes one literal and
                // then a match at distance 1, which the decoder copies byte by byte.
                size_t length = 0;
                while (length < limit && a[length] == b[length]) ++length;
                // Only a longer match replaces the best, so equal lengths keep the nearest place,
                // whose distance never needs more extra bits.
                if (static_cast<int>(length) > bestLength) {
                    bestLength = static_cast<int>(length);
                    bestDistance = static_cast<int>(distance);
                    if (length == limit) break;
                }
                const int32_t before = chain[static_cast<size_t>(candidate) % kWindow];
                if (before >= candidate) break;  // an older place overwritten in the window
                candidate = before;
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(bestLength, bestDistance);
            // Places inside the match are remembered too, so later matches can begin at them.
            for (int i = 0; i < bestLength; ++i) remember(at + static_cast<size_t>(i));
            at += static_cast<size_t>(bestLength);
        } else {
            PutLiteral(data[at]);
            remember(at);
            ++at;
        }
    }
    // Adler-32 of what was taken, in runs short enough for 32-bit sums.
    for (size_t i = compressed; i < at;) {
        const size_t run = std::min<size_t>(at - i, 5552);
        for (size_t k = 0; k < run; ++k, ++i) {
            adlerA += data[i];
            adlerB += adlerA;
        }
        adlerA %= 65521u;
        adlerB %= 65521u;
    }
    compressed = at;
}

// Packs the lowest bit first, and fewer than 8 bits remain waiting afterwards. `bits` must have
// nothing set above `count`, or it would spoil the bits that follow.
void PngWriter::PutBits(uint32_t bits, int count) {
    bitBuffer |= static_cast<uint64_t>(bits) << bitCount;
    bitCount += count;
    while (bitCount >= 8) {
        stream.push_back(static_cast<uint8_t>(bitBuffer & 0xFF));
        bitBuffer >>= 8;
        bitCount -= 8;
    }
}

void PngWriter::PutCode(uint32_t code, int length) {
    uint32_t reversed = 0;
    // Huffman codes go out highest bit first, against PutBits' order, so they are mirrored: 0x30
    // in 8 bits becomes 0x0C.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    PutBits(reversed, length);
}

// Also takes the end mark 256 and the length symbols, with the code lengths fixed by deflate: 0
// gives 0x30 in 8 bits, 144 gives 0x190 in 9, 256 gives 0 in 7.
void PngWriter::PutLiteral(int value) {
    if (value < 144)
        PutCode(0x30u + static_cast<uint32_t>(value), 8);
    else if (value < 256)
        PutCode(0x190u + static_cast<uint32_t>(value - 144), 9);
    else if (value < 280)
        PutCode(static_cast<uint32_t>(value - 256), 7);
    else
        PutCode(0xC0u + static_cast<uint32_t>(value - 280), 8);
}

// Picks the last base not above each value and sends the remainder as extra bits. Length 20 has
// base 19: symbol 269, then 1 in 2 bits. Distance 100 has base 97: code 13, then 3 in 5 bits.
void PngWriter::PutMatch(int length, int distance) {
    int code = 0;
    while (code + 1 < static_cast<int>(kLengthBase.size()) && kLengthBase[code + 1] <= length)
        ++code;
    PutLiteral(257 + code);
    PutBits(static_cast<uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    int d = 0;
    while (d + 1 < static_cast<int>(kDistanceBase.size()) && kDistanceBase[d + 1] <= distance) ++d;
    PutCode(static_cast<uint32_t>(d), 5);
    PutBits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

std::optional<std::vector<uint8_t>> PngWriter::Finish() {
    if (failed || RowsLeft() != 0 || compressed != filtered.size()) return std::nullopt;
    PutLiteral(256);  // the end of the block
    // The checksum must start on a whole byte; with no bits waiting, padding would insert a stray
    // zero byte.
    if (bitCount > 0) PutBits(0, 8 - bitCount);
    // Adler-32 covers the filtered bytes, not the compressed ones, and is stored high byte first.
    Put32(stream, (adlerB << 16) | adlerA);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", stream);
    Chunk(png, "IEND", {});
    failed = true;  // used up
    filtered = {};
    stream = {};
    return png;
}

}  // namespace engine
