// A PNG encoder that takes its rows a few at a time, so a picture can be encoded over several
// frames: Begin with the size, Add rows (R, G, B, A bytes, the top row first) in as many calls as
// suit, then Finish for the file's bytes. Each row gets the PNG filter (none, left or up) that
// leaves the smallest bytes, and the rows go through deflate (LZ77 matches against the last
// 32 KiB, the fixed Huffman codes) in the same call that adds them, so every call costs about as
// much as its rows. The result is a plain 8-bit RGBA PNG any reader takes.
//
// Failures: Add with bytes that are not whole rows, more rows than the picture has, or Finish
// before the last row return false / nothing; the writer then stays failed until the next Begin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class PngWriter {
  public:
    bool Begin(int width, int height);
    // Adds whole rows (width * 4 bytes each).
    bool Add(std::span<const uint8_t> rows);
    int RowsLeft() const { return height - rowsDone; }
    // The PNG file once every row is in.
    std::optional<std::vector<uint8_t>> Finish();

  private:
    void FilterRow(const uint8_t* row);
    void Compress(size_t end);
    void PutBits(uint32_t bits, int count);
    void PutCode(uint32_t code, int length);  // a Huffman code, most significant bit first
    void PutLiteral(int value);
    void PutMatch(int length, int distance);

    int width = 0, height = 0, rowsDone = 0;
    bool failed = true;
    std::vector<uint8_t> previous;  // the last row, unfiltered
    std::vector<uint8_t> filtered;  // every filtered row so far (deflate's input)
    size_t compressed = 0;          // how much of `filtered` deflate has taken
    std::vector<int32_t> head;      // the last place of each 3-byte hash
    std::vector<int32_t> chain;     // the place before, by place modulo the window
    std::vector<uint8_t> stream;    // the zlib stream so far
    uint64_t bitBuffer = 0;
    int bitCount = 0;
    uint32_t adlerA = 1, adlerB = 0;
};

}  // namespace engine
