// What changed on screen between two frames, told from what they drew: each frame is a list of
// drawn items in drawing order, each with a key that sums up everything its pixels depend on
// (texture serial and revision, placement, tint, clip, blending, the camera's projection) and
// the target pixels it may touch (origin top-left). A pixel whose ordered list of covering items
// is the same in both frames shows the same; so the pixels that may differ lie within the
// bounds, old and new, of the items that do not pair up in drawing order with an equal item of
// the other frame. Pairing keeps the longest run equal at the start and at the end and, when
// the middles have as many items, pairs them one by one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Rect.h"

namespace engine::render {

struct DrawnItem {
    uint64_t key = 0;
    RectInt bounds;  // target pixels, origin top-left; empty when it draws nothing
    bool operator==(const DrawnItem&) const = default;
};

RectInt Union(const RectInt& a, const RectInt& b);
bool Overlap(const RectInt& a, const RectInt& b);  // share a pixel

// At most this many rectangles are redrawn one by one; more are merged.
constexpr size_t kMostChangedRegions = 4;

// The rectangles of a w x h target to draw anew so that it shows `after` where it showed
// `before` and whatever was painted over `alsoChanged`: a few, not overlapping each other,
// within the target; empty when nothing changed. None when the change covers so much of the
// target that drawing it whole costs no more.
std::optional<std::vector<RectInt>> ChangedRegions(const std::vector<DrawnItem>& before,
                                                   const std::vector<DrawnItem>& after,
                                                   const std::vector<RectInt>& alsoChanged, int w,
                                                   int h);

}  // namespace engine::render
