// Drawing only what changed: after each kind of change, a renderer that draws only the changed
// rectangles shows the very pixels of one that draws every frame whole, and draws less of the
// screen where the change is small. Plus how changed items become rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "RenderTestScene.h"
#include "engine/render/DrawDamage.h"

namespace engine {
namespace {

using testing::QuadAt;
using testing::QuadSource;
using testing::RenderScene;

constexpr size_t kWholeScreen = size_t{RenderScene::W} * RenderScene::H;

TexturePtr Checker(int w, int h, Color32 a, Color32 b) {
    TexturePtr t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, (x + y) % 2 ? a : b);
    t->Apply();
    return t;
}

// One scene drawn two ways: a stretched picture over the whole screen, solid and textured
// blocks (one half transparent over another, one clipped, one turned), a turned mesh.
struct World {
    RenderScene s;
    TexturePtr backdrop = Checker(16, 12, {200, 180, 40, 255}, {30, 90, 160, 255});
    TexturePtr picture = Checker(6, 6, {250, 250, 250, 255}, {120, 0, 0, 200});
    QuadSource* items = nullptr;
    QuadSource* turned = nullptr;
    int overlay = 0;

    explicit World(bool onlyChanges) {
        s.renderer->SetDrawOnlyChanges(onlyChanges);
        QuadDraw clipped = QuadAt(RenderScene::Pixels(50, 30, 20, 20), {0, 1, 0, 1}, 4);
        clipped.clip = RenderScene::Pixels(55, 35, 10, 30);
        items = s.AddQuads({
            QuadAt(RenderScene::Pixels(0, 0, RenderScene::W, RenderScene::H), {1, 1, 1, 1}, 0,
                   backdrop),
            QuadAt(RenderScene::Pixels(5, 5, 12, 10), {1, 0, 0, 1}, 1),
            QuadAt(RenderScene::Pixels(10, 8, 12, 10), {0, 0, 1, 0.5f}, 2),
            QuadAt(RenderScene::Pixels(30, 20, 6, 6), {1, 1, 1, 1}, 3, picture),
            clipped,
        });
        QuadDraw rotated = QuadAt({-4, -4, 8, 8}, {1, 1, 1, 0.8f}, 5, picture);
        rotated.world = Turned(30);
        turned = s.AddQuads({rotated});
    }
    static Mat4 Turned(float degrees) {
        return Mat4::TRS({-15, 12, 0}, Quat::Euler({0, 0, degrees}), {1, 1, 1});
    }
    std::vector<uint8_t> Frame() {
        const TexturePtr shot = s.Frame();
        const auto raw = shot->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
};

struct Change {
    std::string name;
    std::function<void(World&)> apply;
    bool small;  // drawn as a part of the screen
};

TEST(RenderChangedRegions, EachChangeShowsThePixelsOfAWholeFrame) {
    const std::vector<Change> changes = {
        {"an item moves", [](World& w) { w.items->quads[1].local.x += 3; }, true},
        {"an item fades", [](World& w) { w.items->quads[3].tint.a = 0.4f; }, true},
        {"an item goes", [](World& w) { w.items->quads.erase(w.items->quads.begin() + 3); }, true},
        {"an item comes",
         [](World& w) {
             w.items->quads.push_back(QuadAt(RenderScene::Pixels(60, 5, 8, 8), {1, 0, 1, 1}, 2));
         },
         true},
        {"overlapping items change order", [](World& w) { w.items->quads[1].depth = 2.5f; }, true},
        {"an item moves under a half-transparent one",
         [](World& w) { w.items->quads[1].local.y += 2; }, true},
        {"a picture gets new pixels",
         [](World& w) {
             w.picture->SetPixel32(2, 3, {0, 255, 0, 255});
             w.picture->Apply();
         },
         true},
        {"a clip moves", [](World& w) { w.items->quads[4].clip->x -= 4; }, true},
        {"a turned item turns on", [](World& w) { w.turned->quads[0].world = World::Turned(41); },
         true},
        {"the stretched backdrop gets new pixels",
         [](World& w) {
             w.backdrop->SetPixel32(3, 3, {255, 0, 255, 255});
             w.backdrop->Apply();
         },
         false},
        {"the camera moves", [](World& w) { w.s.camera->transform().localPosition.x += 2; }, false},
        {"the camera clears in another colour",
         [](World& w) {
             w.s.camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
             w.items->quads[0].tint.a = 0.5f;
         },
         false},
        {"an overlay stops drawing", [](World& w) { w.s.renderer->RemoveOverlay(w.overlay); },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        World partial(true), whole(false);
        for (World* w : {&partial, &whole}) {
            w->overlay = w->s.renderer->AddOverlay([](ScreenPainter& painter) {
                painter.Fill({10, 40, 9, 7}, {1, 1, 0, 1});
            });
            w->Frame();
            w->Frame();
        }
        for (World* w : {&partial, &whole}) change.apply(*w);
        // Read before the overlays, as end-of-frame routines would; then as shown.
        EXPECT_EQ(partial.Frame(), whole.Frame());
        const size_t redrawn = partial.s.renderer->LastFrameStats().redrawnPixels;
        if (change.small) {
            EXPECT_GT(redrawn, 0u);
            EXPECT_LT(redrawn, kWholeScreen / 2);
        } else {
            EXPECT_EQ(redrawn, kWholeScreen);
        }
        EXPECT_EQ(partial.Frame(), whole.Frame()) << "the frame after";
    }
}

TEST(RenderChangedRegions, APictureChangedInAPartShowsAsIfChangedWhole) {
    // The partial world tells the part (uploaded and drawn anew only there), the whole world
    // uploads and draws everything: a picture drawn at its size and one stretched, changed in
    // one part, then in two parts before a frame.
    struct Edit {
        int x, y;
        Color32 colour;
    };
    struct Case {
        std::string name;
        TexturePtr World::*texture;
        std::vector<Edit> edits;  // each applied on its own
    };
    const std::vector<Case> cases = {
        {"a picture at its size", &World::picture, {{2, 3, {0, 255, 0, 255}}}},
        {"a picture at its size, twice",
         &World::picture,
         {{0, 0, {0, 255, 0, 255}}, {5, 5, {0, 0, 0, 0}}}},
        {"the stretched backdrop", &World::backdrop, {{3, 3, {255, 0, 255, 255}}}},
        {"the stretched backdrop, twice",
         &World::backdrop,
         {{3, 3, {255, 0, 255, 255}}, {6, 2, {0, 255, 255, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World partial(true), whole(false);
        for (World* w : {&partial, &whole}) {
            w->Frame();
            w->Frame();
            for (const Edit& e : c.edits) {
                Texture& t = *(w->*c.texture);
                t.SetPixel32(e.x, e.y, e.colour);
                if (w == &partial)
                    t.Apply({e.x, e.y, 1, 1});
                else
                    t.Apply();
            }
        }
        EXPECT_EQ(partial.Frame(), whole.Frame());
        const size_t redrawn = partial.s.renderer->LastFrameStats().redrawnPixels;
        EXPECT_GT(redrawn, 0u);
        EXPECT_LT(redrawn, kWholeScreen / 4);
        EXPECT_EQ(partial.Frame(), whole.Frame()) << "the frame after";
    }
}

TEST(RenderChangedRegions, AFrameLikeTheLastDrawsNothingAndKeepsItsPictures) {
    World w(true);
    const std::vector<uint8_t> first = w.Frame();
    EXPECT_EQ(w.s.renderer->LastFrameStats().redrawnPixels, kWholeScreen);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.Frame(), first);
        EXPECT_EQ(w.s.renderer->LastFrameStats().redrawnPixels, 0u);
        EXPECT_EQ(w.s.renderer->LastFrameStats().drawItems, 0u);
    }
    // The stretched backdrop copy stayed through the frames that did not draw it.
    w.items->quads[1].local.x += 1;
    w.Frame();
    EXPECT_EQ(w.s.renderer->LastFrameStats().stretches, 0u);
}

TEST(RenderChangedRegions, APictureThatMovesOrFadesByLessThanAPixelOrAShadeIsNotDrawnAgain) {
    // An upright picture lands on whole pixels in whole shades.
    const std::vector<std::pair<std::string, std::function<void(QuadDraw&)>>> steps = {
        {"a third of a pixel to the right", [](QuadDraw& q) { q.local.x += 0.3f; }},
        {"a thousandth fainter", [](QuadDraw& q) { q.tint.a -= 0.001f; }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        World partial(true), whole(false);
        for (World* w : {&partial, &whole}) {
            w->Frame();
            step(w->items->quads[3]);
        }
        EXPECT_EQ(partial.Frame(), whole.Frame());
        EXPECT_EQ(partial.s.renderer->LastFrameStats().redrawnPixels, 0u);
        for (World* w : {&partial, &whole})
            for (int i = 0; i < 4; ++i) step(w->items->quads[3]);
        EXPECT_EQ(partial.Frame(), whole.Frame()) << "moved or faded on past the next";
        EXPECT_GT(partial.s.renderer->LastFrameStats().redrawnPixels, 0u);
    }
}

TEST(RenderChangedRegions, APictureSdlStretchesItselfUnderAChangeIsDrawnWhole) {
    // A picture drawn pixel by pixel (point filtering) at another size is stretched by SDL,
    // whose samples move when a rectangle cuts it: the frame is drawn whole instead.
    World partial(true), whole(false);
    for (World* w : {&partial, &whole}) {
        w->backdrop->filterMode = FilterMode::Point;
        w->Frame();
        w->items->quads[1].local.x += 3;
    }
    EXPECT_EQ(partial.Frame(), whole.Frame());
    EXPECT_EQ(partial.s.renderer->LastFrameStats().redrawnPixels, kWholeScreen);
}

TEST(RenderChangedRegions, ACameraDrawnStraightOntoTheScreenIsPaintedOverInTheNextFrame) {
    World partial(true), whole(false);
    for (World* w : {&partial, &whole}) {
        w->Frame();
        w->s.camera->backgroundColor = {1, 0, 1, 1};
        w->s.camera->transform().localPosition.x += 5;
        w->s.renderer->RenderCamera(*w->s.camera);
        w->s.camera->backgroundColor = Color::Black();
        w->s.camera->transform().localPosition.x -= 5;
    }
    EXPECT_EQ(partial.Frame(), whole.Frame());
}

std::vector<uint8_t> Screen(Renderer& renderer) {
    const TexturePtr shot = renderer.CaptureScreen();
    const auto raw = shot->GetRawTextureData();
    return {raw.begin(), raw.end()};
}

TEST(RenderChangedRegions, OverlaysAreDrawnAgainOnlyWhenTheyChangeAndNeverReadUnderneath) {
    // Frame steps one by one: a read between the cameras and the overlays (an end-of-frame
    // routine's) sees the cameras alone, even where the last frame's overlay was left standing.
    World partial(true), whole(false);
    float left = 10;
    for (World* w : {&partial, &whole})
        w->s.renderer->AddOverlay([&left](ScreenPainter& painter) {
            painter.Fill({left, 40, 9, 7}, {1, 1, 0, 1});
            painter.Fill({left + 2, 42, 3, 3}, {0, 0, 0, 0.5f});
        });
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"the first frame", [] {}},
        {"the same frame", [] {}},
        {"the overlay moves", [&] { left += 6; }},
        {"an item moves under the overlay",
         [&] {
             for (World* w : {&partial, &whole})
                 w->items->quads[1].local = RenderScene::Pixels(14, 38, 8, 8);
         }},
        {"the same again", [] {}},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        partial.s.renderer->RenderCameras();
        whole.s.renderer->RenderCameras();
        EXPECT_EQ(Screen(*partial.s.renderer), Screen(*whole.s.renderer)) << "under the overlay";
        for (World* w : {&partial, &whole}) {
            w->s.renderer->DrawOverlays();
            w->s.renderer->Present();
        }
        EXPECT_EQ(Screen(*partial.s.renderer), Screen(*whole.s.renderer)) << "as shown";
    }
    // Nothing changed in the last step: neither the cameras nor the overlay drew again, as the
    // read in between drew the cameras under the overlay and so the overlay over them.
    EXPECT_GT(partial.s.renderer->LastFrameStats().drawItems, 0u);
    partial.s.renderer->RenderCameras();
    partial.s.renderer->DrawOverlays();
    partial.s.renderer->Present();
    EXPECT_EQ(partial.s.renderer->LastFrameStats().drawItems, 0u);
    EXPECT_EQ(partial.s.renderer->LastFrameStats().redrawnPixels, 0u);
}

TEST(RenderChangedRegions, TheClearIsLeftOutOnlyUnderAFirstItemThatSetsEveryPixel) {
    // Each frame drawn whole over a screen left red by the frame before; the same scene with an
    // item first that draws nothing (off the screen) is always cleared.
    const TexturePtr opaque = Checker(8, 6, {10, 200, 10, 255}, {200, 10, 200, 255});
    TexturePtr holed = Checker(8, 6, {10, 200, 10, 255}, {200, 10, 200, 255});
    holed->SetPixel32(3, 3, {0, 0, 0, 0});
    holed->Apply();
    const Rect all = RenderScene::Pixels(0, 0, RenderScene::W, RenderScene::H);
    QuadDraw clipped = QuadAt(all, {1, 1, 1, 1}, 0, opaque);
    clipped.clip = RenderScene::Pixels(0, 0, RenderScene::W, RenderScene::H - 3);
    const std::vector<std::pair<std::string, QuadDraw>> firsts = {
        {"an opaque picture over all", QuadAt(all, {1, 1, 1, 1}, 0, opaque)},
        {"a solid fill over all", QuadAt(all, {0.5f, 0.5f, 1, 1}, 0)},
        {"a pixel short", QuadAt(RenderScene::Pixels(0, 0, RenderScene::W - 1, RenderScene::H),
                                 {1, 1, 1, 1}, 0, opaque)},
        {"half transparent", QuadAt(all, {1, 1, 1, 0.5f}, 0, opaque)},
        {"a picture with a hole", QuadAt(all, {1, 1, 1, 1}, 0, holed)},
        {"cut by its clip", clipped},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        RenderScene s, cleared;
        for (RenderScene* scene : {&s, &cleared}) {
            scene->renderer->SetDrawOnlyChanges(false);
            scene->camera->backgroundColor = {0, 0, 1, 1};
            QuadSource* items = scene->AddQuads({QuadAt(all, {1, 0, 0, 1}, 5)});
            scene->Frame();
            items->quads = {first};
            if (scene == &cleared)
                items->quads.push_back(
                    QuadAt(RenderScene::Pixels(-20, -20, 5, 5), {1, 1, 1, 1}, -1));
        }
        for (int i = 0; i < 2; ++i) {
            const TexturePtr a = s.Frame(), b = cleared.Frame();
            const auto pa = a->GetRawTextureData(), pb = b->GetRawTextureData();
            EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end())) << i;
        }
    }
}

render::DrawnItem Item(uint64_t key, int x, int y, int w, int h) {
    return {key, RectInt{x, y, w, h}};
}

TEST(RenderChangedRegions, ChangedItemsBecomeAFewRectanglesOrTheWholeScreen) {
    using render::ChangedRegions;
    const std::vector<render::DrawnItem> before = {
        Item(1, 0, 0, 1000, 1000), Item(2, 10, 10, 20, 20),  Item(3, 500, 500, 20, 20),
        Item(4, 900, 10, 20, 20),  Item(5, 10, 900, 20, 20), Item(6, 900, 900, 20, 20)};
    auto after = before;
    EXPECT_EQ(ChangedRegions(before, after, {}, 1000, 1000), std::vector<RectInt>{});

    after[1].key = 20;  // new pixels where it stands
    EXPECT_EQ(ChangedRegions(before, after, {}, 1000, 1000),
              (std::vector<RectInt>{{10, 10, 20, 20}}));

    after = before;
    after[2].bounds.x = 505;  // moved a little: old and new place in one rectangle
    EXPECT_EQ(ChangedRegions(before, after, {}, 1000, 1000),
              (std::vector<RectInt>{{500, 500, 25, 20}}));

    // Five far-apart changes: at most the most rectangles, each within the screen, none
    // overlapping, together covering every change.
    after = before;
    for (size_t i = 1; i < after.size(); ++i) after[i].key += 100;
    const auto some = ChangedRegions(before, after, {{990, 0, 40, 5}}, 1000, 1000);
    ASSERT_TRUE(some.has_value());
    EXPECT_LE(some->size(), render::kMostChangedRegions);
    auto covered = [&](const RectInt& r) {
        for (const RectInt& c : *some)
            if (r.x >= c.x && r.y >= c.y && r.x + r.width <= c.x + c.width &&
                r.y + r.height <= c.y + c.height)
                return true;
        return false;
    };
    for (size_t i = 1; i < after.size(); ++i) EXPECT_TRUE(covered(after[i].bounds)) << i;
    EXPECT_TRUE(covered({990, 0, 10, 5})) << "painted over, cut to the screen";
    for (size_t i = 0; i < some->size(); ++i)
        for (size_t j = i + 1; j < some->size(); ++j) {
            const RectInt &a = (*some)[i], &b = (*some)[j];
            EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                        b.y + b.height <= a.y);
        }

    // Rectangles are merged only where the union costs no more than drawing both: two a gap
    // apart stay two, and six far apart stay six.
    struct Apart {
        std::string name;
        std::vector<RectInt> changed;
    };
    const std::vector<Apart> aparts = {
        {"two a gap apart", {{0, 0, 200, 200}, {0, 240, 200, 200}}},
        {"six far apart",
         {{10, 10, 20, 20},
          {500, 10, 20, 20},
          {900, 10, 20, 20},
          {10, 900, 20, 20},
          {500, 900, 20, 20},
          {900, 900, 20, 20}}},
    };
    for (const Apart& apart : aparts) {
        SCOPED_TRACE(apart.name);
        std::vector<render::DrawnItem> was = {Item(1, 0, 0, 1000, 1000)}, is = was;
        for (size_t i = 0; i < apart.changed.size(); ++i) {
            const RectInt& r = apart.changed[i];
            was.push_back(Item(10 + i, r.x, r.y, r.width, r.height));
            is.push_back(Item(100 + i, r.x, r.y, r.width, r.height));
        }
        const auto regions = ChangedRegions(was, is, {}, 1000, 1000);
        ASSERT_TRUE(regions.has_value());
        std::vector<RectInt> sorted = *regions, expected = apart.changed;
        auto order = [](const RectInt& a, const RectInt& b) {
            return std::tie(a.y, a.x) < std::tie(b.y, b.x);
        };
        std::sort(sorted.begin(), sorted.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(sorted, expected);
    }

    // An item more or less shifts what follows: paired from both ends, only it changed.
    after = before;
    after.insert(after.begin() + 3, Item(7, 600, 600, 10, 10));
    EXPECT_EQ(ChangedRegions(before, after, {}, 1000, 1000),
              (std::vector<RectInt>{{600, 600, 10, 10}}));

    // The screen-sized item changes: drawn whole.
    after = before;
    after[0].key = 10;
    EXPECT_EQ(ChangedRegions(before, after, {}, 1000, 1000), std::nullopt);
}

}  // namespace
}  // namespace engine
