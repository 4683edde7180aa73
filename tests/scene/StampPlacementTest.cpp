// Stamping on the real decoration screen: a press that starts off the plate (beside it, or on a
// category button while an item is chosen) stamps nothing, whatever the release; so every kept
// copy is seen, and delete always takes away one that shows. A placed item is drawn over the
// pointer hint, so the hand never covers it.
#include <gtest/gtest.h>

#include <string>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "scene/SceneRig.h"
#include "ui/UITexture.h"
#include "ui/UIWidget.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

class StampPlacement : public ::testing::Test {
  protected:
    // The decoration screen with fruit 2 chosen and one copy of it on the plate.
    void SetUp() override {
        deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
        ASSERT_TRUE(deco);
        rig.Tap(GameState::Decoration, "FruitsButton");
        rig.Tap(GameState::Decoration, "2");
        ASSERT_TRUE(deco->isItemSelected);
        rig.Drag(SceneRig::At(0.1f, 0.05f), SceneRig::At(0.1f, 0.05f));
        ASSERT_EQ(deco->ingredients.size(), 1u);
    }
    // The copies under the stamp layer, and how many of them cannot be seen.
    int Copies(int* unseen = nullptr) {
        int count = 0, hidden = 0;
        for (engine::Transform* child : deco->shape->transform().children()) {
            ++count;
            auto* picture = child->gameObject().GetComponent<ui::UITexture>();
            if (!picture || picture->alpha <= 0 || !child->gameObject().activeSelf()) ++hidden;
        }
        if (unseen) *unseen = hidden;
        return count;
    }
    bool HintShown() {
        for (engine::Transform* child : deco->transform().children())
            if (child->gameObject().name == deco->pointer->name &&
                &child->gameObject() != deco->pointer.Get() && child->gameObject().activeSelf())
                return true;
        return false;
    }

    SceneRig rig;
    engine::Ref<ToppingsSceneOne_Breakfast> deco;
};

TEST_F(StampPlacement, APressOffThePlateStampsNothingWhereverItIsReleased) {
    struct Case {
        const char* what;
        engine::Vec2 from, to;
    } cases[] = {
        {"beside the plate, released on it", SceneRig::At(0.9f, 0.0f), SceneRig::At(0.0f, 0.0f)},
        {"beside the plate, released there", SceneRig::At(0.9f, 0.0f), SceneRig::At(0.9f, 0.0f)},
        {"below the plate, released on it", SceneRig::At(0.0f, -0.7f), SceneRig::At(0.2f, 0.1f)},
        {"on a category button, released on the plate",
         rig.ButtonPoint(GameState::Decoration, "BreadsButton"), SceneRig::At(-0.2f, 0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.Drag(c.from, c.to);
        EXPECT_EQ(deco->ingredients.size(), 1u);
        int unseen = -1;
        EXPECT_EQ(Copies(&unseen), 1);
        EXPECT_EQ(unseen, 0);
        EXPECT_FALSE(deco->isItemCreated);
        EXPECT_TRUE(deco->isItemSelected) << "the item stays chosen";
    }
    // The rules that stay: a press on the plate still stamps, and delete takes the newest first.
    rig.Drag(SceneRig::At(-0.3f, -0.2f), SceneRig::At(-0.3f, -0.2f));
    ASSERT_EQ(deco->ingredients.size(), 2u);
    engine::Ref<engine::GameObject> newest = deco->ingredients.back();
    rig.Tap(GameState::Decoration, "deleteBtn");
    EXPECT_EQ(deco->ingredients.size(), 1u);
    rig.Frames(2);
    EXPECT_FALSE(newest) << "delete removed the copy the player placed last";
    rig.Tap(GameState::Decoration, "deleteBtn");
    rig.Frames(2);
    EXPECT_TRUE(deco->ingredients.empty());
    EXPECT_EQ(Copies(), 0) << "delete left no copy behind";
}

TEST_F(StampPlacement, APlacedItemIsDrawnOverThePointerHint) {
    // Choosing an item again shows a new hint over the plate; the item placed under it is drawn
    // above the hand, and the hand above the plate and its food.
    rig.Tap(GameState::Decoration, "FruitsButton");
    rig.Tap(GameState::Decoration, "1");
    ASSERT_TRUE(HintShown());
    rig.Drag(SceneRig::At(0.0f, -0.1f), SceneRig::At(0.0f, -0.1f));
    ASSERT_EQ(deco->ingredients.size(), 2u);
    ASSERT_TRUE(HintShown()) << "the hint stays for its time";
    engine::GameObject* hand = nullptr;
    for (engine::Transform* child : deco->transform().children())
        if (child->gameObject().name == deco->pointer->name &&
            &child->gameObject() != deco->pointer.Get() && child->gameObject().activeSelf())
            hand = FindChild(&child->gameObject(), "Hand");
    ASSERT_TRUE(hand);
    const float handDepth = hand->GetComponent<ui::UIWidget>()->DrawDepth();
    for (const auto& item : deco->ingredients)
        EXPECT_GT(item->GetComponent<ui::UIWidget>()->DrawDepth(), handDepth);
    engine::GameObject* egg = rig.Find(GameState::Decoration, "Egg");
    ASSERT_TRUE(egg);
    EXPECT_GE(handDepth, egg->GetComponent<ui::UIWidget>()->DrawDepth());
}

}  // namespace
}  // namespace scene
