// Keeps the finished plate's picture in the gallery (game::PlateGallery) without a long frame:
// handed the capture as eating starts, it shrinks it to fit PlateGallery's picture size a band of
// rows a frame (kRowsPerStep rows of the small picture), each band encoded as it is made
// (engine::PngWriter takes its rows a band at a time), and in the frame after the last band hands
// the file's bytes to a PlateWrite, which writes it away from the frames (a thread of its own on
// the desktop, where the disk's flushes take tens of milliseconds). A later frame that finds the
// write done logs its outcome. It sits on the decoration screen beside the finish flow, which
// calls Keep once per capture; a new Keep drops the picture still being shrunk, never a write
// already handed over, and the gallery gets one write at a time.
//
// States: idle -> shrinking and encoding (rows left) -> encoded -> writing -> idle; IsKeeping
// until the write is done. When the screen goes (home, again) before that, OnDestroy does what is
// left at once and waits for the write, so a plate is never lost to a quick tap.
//
// Failures: a capture without pixels (destroyed, empty) keeps nothing, with one line; an encode
// or write that fails logs one line (the gallery's) and the eating goes on as if nothing happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "decoration/PlateWrite.h"
#include "engine/core/Component.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"

namespace decoration {

class PlateKeeper : public engine::Component {
  public:
    static constexpr int kRowsPerStep = 45;

    PlateKeeper() = default;
    // A copy (a screen cloned from another) starts with nothing under way: a write handed over
    // stays the original's.
    PlateKeeper(const PlateKeeper& other) : engine::Component(other), lastKept(other.lastKept) {}
    PlateKeeper& operator=(const PlateKeeper&) = delete;

    // Starts keeping `capture` (its pixels are read in the frames that follow).
    void Keep(engine::TexturePtr capture);
    bool IsKeeping() const { return step != Step::Idle || write.has_value(); }
    // Where the last picture went (nothing before one was kept, or when it failed).
    const std::optional<std::filesystem::path>& LastKept() const { return lastKept; }

    // The small picture's size for a capture of width x height: scaled down to fit the gallery's
    // size, its shape kept, never scaled up.
    static void SmallSize(int width, int height, int& smallWidth, int& smallHeight);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    enum class Step { Idle, Shrinking, Encoded };
    // One band of the small picture, shrunk and encoded; the encoded file after the last one.
    void ShrinkStep();
    void ShrinkRows(int from, int to);
    // Hands the encoded file to a write of its own (none without a data folder).
    void HandOver();
    // Takes the write's outcome (waiting for it when it is not done) and logs it.
    void FinishWrite();
    void Stop();

    Step step = Step::Idle;
    engine::TexturePtr capture;
    int smallWidth = 0, smallHeight = 0;
    int rowsDone = 0;
    std::vector<uint8_t> rows;  // the small picture, top row first, R, G, B, A
    engine::PngWriter png;
    std::vector<uint8_t> encoded;
    std::optional<PlateWrite> write;  // the one handed over, until its outcome is taken
    std::optional<std::filesystem::path> lastKept;
};

}  // namespace decoration
