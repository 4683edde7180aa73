/*
 * Moves a picture along two separate tracks: `step` follows the one being shrunk and encoded,
 * `write` holds the one already handed over. Keep restarts the first track and fixes the small
 * size, Update advances it by one piece a frame, and OnDestroy loops over the same pieces until
 * both tracks are empty. Stop clears the first track alone, so failures and a finished hand-over
 * can both end there.
 */
#include "decoration/PlateKeeper.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "game/PlateGallery.h"

namespace decoration {

void PlateKeeper::SmallSize(int width, int height, int& outWidth, int& outHeight) {
    // The tighter side decides: a capture twice the limit in width but within it in height is
    // halved both ways. The 1.0 keeps a small capture at its own size.
    const double scale =
        std::min({1.0, static_cast<double>(game::PlateGallery::kPictureWidth) / width,
                  static_cast<double>(game::PlateGallery::kPictureHeight) / height});
    // A very thin capture could round to 0 here, and ShrinkRows divides by both sizes.
    outWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    outHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

void PlateKeeper::Keep(engine::TexturePtr picture) {
    // Comes before the check, so a picture that is turned down still drops the one being shrunk.
    Stop();
    if (!picture || picture->IsDestroyed() || picture->width() < 1 || picture->height() < 1) {
        engine::Log::Warning("decoration: the plate has no picture to keep in the gallery");
        return;
    }
    capture = std::move(picture);
    SmallSize(capture->width(), capture->height(), smallWidth, smallHeight);
    rows.assign(static_cast<size_t>(smallWidth) * smallHeight * 4, 0);
    rowsDone = 0;
    png.Begin(smallWidth, smallHeight);
    step = Step::Shrinking;
}

void PlateKeeper::Stop() {
    step = Step::Idle;
    capture = nullptr;
    rows.clear();
    encoded.clear();
}

void PlateKeeper::Update() {
    // Taking the finished write first frees its slot, so an encoded picture waiting for it can go
    // in the same frame.
    if (write && write->IsDone()) FinishWrite();
    if (step == Step::Encoded && !write) {
        HandOver();
    } else if (step == Step::Shrinking) {
        ShrinkStep();
    }
}

void PlateKeeper::OnDestroy() {
    while (IsKeeping()) {
        // The write is emptied first because HandOver would replace one still held, and its
        // outcome would go unlogged.
        if (write) {
            FinishWrite();
        } else if (step == Step::Encoded) {
            HandOver();
        } else {
            ShrinkStep();
        }
    }
}

void PlateKeeper::ShrinkStep() {
    // Checked for each band, as the texture can be destroyed between frames.
    if (!capture || capture->IsDestroyed()) {
        engine::Log::Warning(
            "decoration: the plate's picture went before it was kept in the gallery");
        Stop();
        return;
    }
    // A band of the small picture, shrunk and handed to the encoder at once.
    const int to = std::min(smallHeight, rowsDone + kRowsPerStep);
    ShrinkRows(rowsDone, to);
    const size_t rowBytes = static_cast<size_t>(smallWidth) * 4;
    png.Add(std::span<const uint8_t>(rows).subspan(static_cast<size_t>(rowsDone) * rowBytes,
                                                   static_cast<size_t>(to - rowsDone) * rowBytes));
    rowsDone = to;
    if (rowsDone < smallHeight) return;
    capture = nullptr;
    rows.clear();
    std::optional<std::vector<uint8_t>> file = png.Finish();
    if (!file) {
        engine::Log::Warning("decoration: the plate's picture could not be encoded");
        Stop();
        return;
    }
    encoded = std::move(*file);
    step = Step::Encoded;
}

void PlateKeeper::HandOver() {
    if (std::optional<game::PlateGallery> gallery = game::PlateGallery::Current())
        write.emplace(std::move(*gallery), std::move(encoded), game::PlateGallery::WriterInUse());
    Stop();
}

void PlateKeeper::FinishWrite() {
    const game::PlateGallery::AddOutcome outcome = write->Take();
    write.reset();
    for (const std::string& warning : outcome.warnings) engine::Log::Warning(warning);
    lastKept = outcome.file;
    if (lastKept) engine::Log::Info("decoration: plate kept in " + lastKept->string());
}

// Each small pixel is the mean of the capture's pixels under it. The capture's row 0 is its
// bottom; the small picture's first row is its top.
void PlateKeeper::ShrinkRows(int from, int to) {
    const int width = capture->width();
    const int height = capture->height();
    const std::span<const uint8_t> pixels = std::as_const(*capture).GetRawTextureData();
    // Byte offsets of R, G, B, A in a pixel of the capture's layout.
    const bool argb = capture->format() == engine::TextureFormat::ARGB32;
    const int channel[4] = {argb ? 1 : 0, argb ? 2 : 1, argb ? 3 : 2, argb ? 0 : 3};
    for (int y = from; y < to; ++y) {
        // Top-down rows of the capture under this small row.
        const int top0 = static_cast<int>(static_cast<int64_t>(y) * height / smallHeight);
        const int top1 = std::max(
            top0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * height / smallHeight));
        uint8_t* out = rows.data() + static_cast<size_t>(y) * smallWidth * 4;
        for (int x = 0; x < smallWidth; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * width / smallWidth);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * width / smallWidth));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int top = top0; top < top1; ++top) {
                const uint8_t* row =
                    pixels.data() + static_cast<size_t>(height - 1 - top) * width * 4;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[static_cast<size_t>(sx) * 4 + channel[c]];
            }
            // At least 1, given the max above. Adding half of it rounds to nearest: a sum of 11
            // over 4 pixels gives 3, not 2.
            const uint32_t count = static_cast<uint32_t>((top1 - top0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[static_cast<size_t>(x) * 4 + c] =
                    static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
}

}  // namespace decoration
