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
// target does: two rectangles that overlap, or whose union is not much larger than both, are
// drawn as one.
bool WorthMerging(const RectInt& a, const RectInt& b, int64_t slack) {
    return !IsEmpty(Intersection(a, b)) || Area(Union(a, b)) <= (Area(a) + Area(b)) * 5 / 4 + slack;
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
            if (!(before[i] == after[i])) add(before[i]), add(after[i]);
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
