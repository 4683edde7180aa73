// What changed on screen between two frames, told from what they drew: each frame is a list of
// drawn items in drawing order, each with a key that sums up everything its pixels depend on
// (texture serial and revision, placement, tint, clip, blending, the camera's projection) and
// the target pixels it may touch (origin top-left). A pixel whose ordered list of covering items
// is the same in both frames shows the same; so the pixels that may differ lie within the
// bounds, old and new, of the items that do not pair up in drawing order with an equal item of
// the other frame. Pairing keeps the longest run equal at the start and at the end and, when
// the middles have as many items, pairs them one by one. Two paired items that differ only in
// a part of their picture's pixels (Texture::Apply of a rectangle) damage only where it lands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace engine::render {

// A picture copied upright: where its texture pixels land, so that an item that differs from
// its pair only in a part of its picture's pixels damages only where that part lands.
struct DrawnPicture {
    std::weak_ptr<const Texture> texture;  // not kept alive for this
    uint64_t serial = 0, revision = 0;
    uint64_t placement = 0;  // sums up all the item depends on but the picture's pixels
    RectInt source;          // texture pixels, y from the bottom
    RectInt destination;     // target pixels, origin top-left, before any clip
};

struct DrawnItem {
    uint64_t key = 0;
    RectInt bounds;  // target pixels, origin top-left; empty when it draws nothing
    std::optional<DrawnPicture> picture;
    DrawnItem() = default;
    DrawnItem(uint64_t key, RectInt bounds, std::optional<DrawnPicture> picture = std::nullopt)
        : key(key), bounds(bounds), picture(std::move(picture)) {}
    bool operator==(const DrawnItem& other) const {
        return key == other.key && bounds == other.bounds;
    }
};

RectInt Union(const RectInt& a, const RectInt& b);
bool Overlap(const RectInt& a, const RectInt& b);  // share a pixel

// At most this many rectangles are redrawn one by one; more are merged.
constexpr size_t kMostChangedRegions = 8;

// The rectangles of a w x h target to draw anew so that it shows `after` where it showed
// `before` and whatever was painted over `alsoChanged`: a few, not overlapping each other,
// within the target; empty when nothing changed. None when the change covers so much of the
// target that drawing it whole costs no more.
std::optional<std::vector<RectInt>> ChangedRegions(const std::vector<DrawnItem>& before,
                                                   const std::vector<DrawnItem>& after,
                                                   const std::vector<RectInt>& alsoChanged, int w,
                                                   int h);

}  // namespace engine::render
