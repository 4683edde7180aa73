#include "engine/render/DrawDamage.h"

#include <algorithm>

namespace engine::render {

namespace {
bool IsEmpty(const RectInt& r) {
    return r.width <= 0 || r.height <= 0;
}

int64_t Area(const RectInt& r) {
    return IsEmpty(r) ? 0 : int64_t{r.width} * r.height;
}

RectInt Intersection(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Each pass over the items costs something of its own, about what drawing a 256th of the
// target does: two rectangles that overlap, or whose union costs no more than both with that
// pass, are drawn as one.
bool WorthMerging(const RectInt& a, const RectInt& b, int64_t slack) {
    return !IsEmpty(Intersection(a, b)) || Area(Union(a, b)) <= Area(a) + Area(b) + slack;
}

void Merge(std::vector<RectInt>& rects, int64_t slack) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (WorthMerging(rects[i], rects[j], slack)) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                }
    }
    while (rects.size() > kMostChangedRegions) {
        // The pair whose union grows least.
        size_t bestI = 0, bestJ = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t growth =
                    Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
            }
        rects[bestI] = Union(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestJ));
        Merge(rects, slack);  // the union may now overlap another
    }
}
// Where the texture pixels that changed between the two pictures' revisions land on the
// target, within the item's bounds; none when that is not known.
std::optional<RectInt> PictureChange(const DrawnItem& before, const DrawnItem& after) {
    if (!before.picture || !after.picture || !(before.bounds == after.bounds)) return std::nullopt;
    const DrawnPicture &was = *before.picture, &is = *after.picture;
    const std::shared_ptr<const Texture> texture = is.texture.lock();
    if (!texture || was.serial != is.serial || texture->Serial() != is.serial ||
        was.placement != is.placement || !(was.source == is.source) ||
        !(was.destination == is.destination) || is.revision != texture->Revision() ||
        is.source.width <= 0 || is.source.height <= 0)
        return std::nullopt;
    std::optional<RectInt> changed = texture->ChangedSince(was.revision);
    if (!changed) return std::nullopt;
    const RectInt& s = is.source;
    const RectInt& d = is.destination;
    const bool stretched = d.width != s.width || d.height != s.height;
    // A stretched copy blends each pixel from the texture pixels around it: those next to a
    // changed one change too, and a target pixel to spare on each side.
    if (IsEmpty(*changed)) return RectInt{};
    if (stretched)
        *changed = {changed->x - 1, changed->y - 1, changed->width + 2, changed->height + 2};
    const RectInt part = Intersection(*changed, s);
    if (IsEmpty(part)) return RectInt{};
    // Rows run up in the texture and down on the target.
    const int64_t left = int64_t{part.x - s.x} * d.width / s.width;
    const int64_t right = (int64_t{part.x + part.width - s.x} * d.width + s.width - 1) / s.width;
    const int64_t top = int64_t{s.y + s.height - part.y - part.height} * d.height / s.height;
    const int64_t bottom = (int64_t{s.y + s.height - part.y} * d.height + s.height - 1) / s.height;
    const int spare = stretched ? 1 : 0;
    RectInt landed{d.x + static_cast<int>(left) - spare, d.y + static_cast<int>(top) - spare,
                   static_cast<int>(right - left) + 2 * spare,
                   static_cast<int>(bottom - top) + 2 * spare};
    return Intersection(landed, after.bounds);
}
}  // namespace

RectInt Union(const RectInt& a, const RectInt& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const RectInt& a, const RectInt& b) {
    return !IsEmpty(a) && !IsEmpty(b) && !IsEmpty(Intersection(a, b));
}

std::optional<std::vector<RectInt>> ChangedRegions(const std::vector<DrawnItem>& before,
                                                   const std::vector<DrawnItem>& after,
                                                   const std::vector<RectInt>& alsoChanged, int w,
                                                   int h) {
    const RectInt target{0, 0, w, h};
    std::vector<RectInt> rects;
    auto add = [&](const DrawnItem& item) {
        const RectInt r = Intersection(item.bounds, target);
        if (!IsEmpty(r)) rects.push_back(r);
    };
    size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    size_t endBefore = before.size(), endAfter = after.size();
    while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1])
        --endBefore, --endAfter;
    if (endBefore - start == endAfter - start) {
        for (size_t i = start; i < endBefore; ++i)
            if (!(before[i] == after[i])) {
                if (const std::optional<RectInt> part = PictureChange(before[i], after[i]))
                    add({0, *part});
                else
                    add(before[i]), add(after[i]);
            }
    } else {
        for (size_t i = start; i < endBefore; ++i) add(before[i]);
        for (size_t i = start; i < endAfter; ++i) add(after[i]);
    }
    for (const RectInt& r : alsoChanged) add({0, r});
    Merge(rects, Area(target) / 256);
    int64_t changed = 0;
    for (const RectInt& r : rects) changed += Area(r);
    // Past half the target, the passes and clipped draws cost about what a whole frame does.
    if (changed * 2 > Area(target)) return std::nullopt;
    return rects;
}

}  // namespace engine::render
