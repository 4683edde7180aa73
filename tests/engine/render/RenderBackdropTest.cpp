// The kept backdrop under a veil: a frame shown from the kept picture has the pixels of the same
// frame drawn anew, and any change under the veil (a moved item, new texture pixels, a camera
// that looks elsewhere) is drawn at once instead of the old picture. Checked on whole screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTestScene.h"

namespace engine {
namespace {

using testing::QuadAt;
using testing::QuadSource;
using testing::RenderScene;

// Under the veil a red block and a picture, over it a pop-up; the veil dims the rest.
struct Backdrop : ::testing::Test {
    RenderScene s;
    TexturePtr picture = Texture::Create(8, 8);
    QuadSource* under = nullptr;
    QuadSource* veil = nullptr;

    void SetUp() override {
        // Every frame drawn whole, so that what the kept backdrop saves shows in what is drawn.
        s.renderer->SetDrawOnlyChanges(false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture->SetPixel32(x, y, {0, 200, 0, 255});
        picture->Apply();
        under = s.AddQuads({QuadAt(RenderScene::Pixels(4, 4, 20, 10), {1, 0, 0, 1}, 1),
                            QuadAt(RenderScene::Pixels(40, 30, 8, 8), {1, 1, 1, 1}, 2, picture)});
        QuadDraw shade = QuadAt(RenderScene::Pixels(0, 0, RenderScene::W, RenderScene::H),
                                {0.1f, 0.1f, 0.1f, 0.6f}, 10);
        shade.backdrop = true;
        veil = s.AddQuads({shade, QuadAt(RenderScene::Pixels(30, 10, 12, 6), {0, 0, 1, 1}, 11)});
    }
    // The same frame drawn without keeping anything: the veil as a plain fill.
    std::vector<uint8_t> Fresh() {
        veil->quads[0].backdrop = false;
        TexturePtr shot = s.Frame();
        veil->quads[0].backdrop = true;
        const auto raw = shot->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
    // Four still frames: drawn, the backdrop made, drawn into it, shown from the kept picture;
    // the last one's pixels.
    std::vector<uint8_t> Still() {
        TexturePtr shot;
        for (int i = 0; i < 4; ++i) shot = s.Frame();
        const auto raw = shot->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
};

TEST_F(Backdrop, AStillScreenIsShownFromTheKeptPictureWithTheSamePixels) {
    const std::vector<uint8_t> kept = Still();
    const size_t keptItems = s.renderer->LastFrameStats().drawItems;
    EXPECT_EQ(kept, Fresh());
    // Only the veil's pop-up is drawn over the kept picture.
    EXPECT_EQ(keptItems, 1u);
    EXPECT_EQ(s.renderer->LastFrameStats().drawItems, 4u);
}

TEST_F(Backdrop, AVeilPreparedAheadIsKeptFromItsSecondFrameOn) {
    // PrepareDrawing makes the backdrop target: the second still frame draws into it.
    s.renderer->PrepareDrawing(*veil->gameObject());
    s.Frame();
    s.Frame();
    const TexturePtr third = s.Frame();
    EXPECT_EQ(s.renderer->LastFrameStats().drawItems, 1u);
    const auto raw = third->GetRawTextureData();
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), Fresh());
}

TEST_F(Backdrop, AChangeUnderTheVeilIsDrawnInsteadOfTheKeptPicture) {
    const std::vector<std::pair<std::string, std::function<void(Backdrop&)>>> changes = {
        {"an item moves", [](Backdrop& t) { t.under->quads[0].local.x += 3; }},
        {"an item fades", [](Backdrop& t) { t.under->quads[0].tint.a = 0.5f; }},
        {"a picture gets new pixels",
         [](Backdrop& t) {
             t.picture->SetPixel32(2, 2, {255, 255, 0, 255});
             t.picture->Apply();
         }},
        {"an item goes", [](Backdrop& t) { t.under->quads.pop_back(); }},
        {"the camera moves", [](Backdrop& t) { t.s.camera->transform().localPosition.x += 5; }},
        {"the camera clears to another colour",
         [](Backdrop& t) {
             t.s.camera->backgroundColor = {0, 0, 0.5f, 1};
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Still();
        change(*this);
        TexturePtr shot = s.Frame();
        const auto raw = shot->GetRawTextureData();
        const std::vector<uint8_t> changed(raw.begin(), raw.end());
        EXPECT_EQ(changed, Fresh());
        // And once still again, the new picture is kept.
        EXPECT_EQ(Still(), Fresh());
    }
}

TEST_F(Backdrop, WhatLiesOverTheVeilStillMovesOverTheKeptPicture) {
    Still();
    veil->quads[1].local.y += 4;
    TexturePtr shot = s.Frame();
    EXPECT_EQ(s.renderer->LastFrameStats().drawItems, 1u);  // still from the kept picture
    const auto raw = shot->GetRawTextureData();
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), Fresh());
}

}  // namespace
}  // namespace engine
