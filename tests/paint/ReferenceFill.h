// The fills written as the plain breadth-first rule, pixel by pixel, for comparing the canvas's
// scanline fills against: pop a pixel, look at its neighbours below, right, left and above,
// accept a neighbour that is unvisited (variants with a lock mask) and passes the test, push it
// and write it. Slow and obvious on purpose.
#pragma once

#include <cstdlib>
#include <deque>
#include <vector>

#include "paint/FloodFill.h"

namespace paint::testing {

// Computes the expected outcome of any fill variant straight into the caller's buffers. It reads
// the start colour, decides whether the start is refused, and only then clears the lock mask and
// spreads through a queue. The start must already lie inside the canvas, because its pixel is read
// before any bounds check; callers clamp it first.
inline void ReferenceFill(FillVariant v, std::vector<uint8_t>& pixels,
                          const std::vector<uint8_t>& mask, std::vector<uint8_t>& lock, int w,
                          int h, int x, int y, const FillSettings& st) {
    const bool fromMask = ReadsMaskLayer(v);
    const std::vector<uint8_t>& src = fromMask ? mask : pixels;
    const uint8_t* s0 = &src[(x + y * w) * 4];
    // Copied by value because src may be the very buffer being painted, and the start pixel can be
    // overwritten during the fill.
    const uint8_t S[4] = {s0[0], s0[1], s0[2], s0[3]};
    const uint8_t P[4] = {st.paintColor.r, st.paintColor.g, st.paintColor.b, st.paintColor.a};
    const int T = st.paintThreshold;
    // Any nonzero alpha counts: (0, 0, 0, 1) is black here, (0, 0, 0, 0) is not.
    const bool opaqueBlack = S[3] != 0 && S[0] == 0 && S[1] == 0 && S[2] == 0;
    const bool isPaint = S[0] == P[0] && S[1] == P[1] && S[2] == P[2] && S[3] == P[3];
    const bool cdb = st.canDrawOnBlack;
    bool refused = false;
    bool paints = false;
    switch (v) {
        case FillVariant::FloodFill:
        case FillVariant::FloodFillWithTreshold:
            // Refusing the paint colour also keeps FloodFill finite: it has no visited marks, and
            // a painted pixel would go on matching the start.
            refused = (opaqueBlack && !cdb) || isPaint;
            paints = true;
            break;
        case FillVariant::FloodFillMaskOnly:
            refused = S[3] == 0 && !cdb;
            paints = true;
            break;
        case FillVariant::FloodFillMaskOnlyWithThreshold:
            refused = (S[3] != 0 && !cdb) || isPaint;
            paints = true;
            break;
        default:
            // Lock variants accept a start in the paint colour, and paints stays false, so they
            // write marks only.
            refused = opaqueBlack && !cdb;
            break;
    }
    // Leaves before the mask is cleared, so a refusal keeps the earlier lock area.
    if (refused) return;
    const bool visited = v != FillVariant::FloodFill;
    if (visited) lock.assign(static_cast<size_t>(w) * h * 4, 0);
    auto chan = [&](const uint8_t* c, int ch) {
        switch (v) {
            case FillVariant::FloodFill:
            case FillVariant::FloodFillMaskOnly:
                return c[ch] == S[ch];
            case FillVariant::FloodFillWithTreshold:
            case FillVariant::FloodFillMaskOnlyWithThreshold:
            case FillVariant::LockAreaFillWithThresholdMaskOnly:
                // The bytes promote to int, so the difference can go negative without wrapping.
                // With T = 5 and a start of 255, 250 passes and 249 fails.
                return std::abs(c[ch] - S[ch]) <= T;
            case FillVariant::LockAreaFill:
            case FillVariant::LockAreaFillMaskOnly:
                return c[ch] == S[ch] || c[ch] == P[ch];
            case FillVariant::LockMaskFillWithThreshold:
                return std::abs(c[ch] - S[ch]) <= T || std::abs(c[ch] - P[ch]) <= T;
        }
        return false;
    };
    // The start is queued without being written. It is painted or marked only when an accepted
    // neighbour looks back at it, so a start with no matching neighbour writes nothing.
    std::deque<int> qx{x}, qy{y};
    while (!qx.empty()) {
        int cx = qx.front(), cy = qy.front();
        qx.pop_front();
        qy.pop_front();
        const int nx[4] = {cx, cx + 1, cx - 1, cx};
        const int ny[4] = {cy - 1, cy, cy, cy + 1};
        for (int k = 0; k < 4; ++k) {
            // Must come before the index: x = -1 would otherwise land on the last pixel of the row
            // before.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const int i = (nx[k] + ny[k] * w) * 4;
            if (visited && lock[i] != 0) continue;
            const uint8_t* c = &src[i];
            if (!(chan(c, 0) && chan(c, 1) && chan(c, 2) && chan(c, 3))) continue;
            qx.push_back(nx[k]);
            qy.push_back(ny[k]);
            // Written on acceptance, not when popped, so that a second neighbour cannot queue the
            // same pixel again.
            if (paints) {
                for (int ch = 0; ch < 4; ++ch) pixels[i + ch] = P[ch];
            }
            if (visited) lock[i] = 1;
        }
    }
}

}  // namespace paint::testing
