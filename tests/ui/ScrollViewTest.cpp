// The scroll view: dragging moves the content behind its window along the allowed axis, and on
// release the content is brought back so that no empty space shows (spring or clamp).
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Scene.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"

namespace ui {
namespace {

using testing::UITestScene;

struct Scroll : ::testing::Test {
    UITestScene ui;
    engine::GameObject* area = nullptr;
    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;

    // A 400 x 100 window over `items` 100-wide items starting at its left edge.
    void Build(int items) {
        area = ui.Create("scroll");
        panel = area->AddComponent<UIPanel>();
        panel->clipping = true;
        panel->clipSize = {400, 100};
        view = area->AddComponent<UIScrollView>();
        for (int i = 0; i < items; ++i) {
            engine::GameObject* item = ui.Create("item", area);
            item->transform().localPosition = {-150.0f + 100 * i, 0, 0};
            auto* sprite = item->AddComponent<UISprite>();
            sprite->width = sprite->height = 100;
        }
        ui.Frames(1);
    }
    float X() const { return area->transform().localPosition.x; }
    void Drag(float dx, float dy = 0) {
        view->Press(true);
        view->Drag({dx, dy});
        ui.Frames(1);
        view->Press(false);
    }
};

TEST_F(Scroll, DragMovesAlongTheAllowedAxisAndKeepsTheWindow) {
    Build(10);
    view->Press(true);
    view->Drag({-120, 35});
    EXPECT_EQ(X(), -120);
    EXPECT_EQ(area->transform().localPosition.y, 0);
    EXPECT_EQ(panel->clipOffset.x, 120);  // the window stays on screen
    view->Press(false);
}

TEST_F(Scroll, ReleasePastTheStartSpringsBack) {
    Build(10);
    view->momentumAmount = 0;
    Drag(80);  // pulled right: empty space on the left
    EXPECT_GT(X(), 0);
    ui.Seconds(3);
    EXPECT_NEAR(X(), 0, 0.01f);
}

TEST_F(Scroll, ReleasePastTheEndSpringsBackToTheLastPage) {
    Build(10);  // 1000 wide in a 400 window: at most 600 to the left
    view->momentumAmount = 0;
    for (int i = 0; i < 4; ++i) Drag(-200);
    ui.Seconds(3);
    EXPECT_NEAR(X(), -600, 0.01f);
}

TEST_F(Scroll, NoDragEffectClampsAtOnce) {
    Build(10);
    view->dragEffect = UIScrollView::DragEffect::None;
    view->Press(true);
    view->Drag({150, 0});
    EXPECT_NEAR(X(), 0, 1e-3f);
    view->Drag({-2000, 0});
    EXPECT_NEAR(X(), -600, 1e-3f);
    view->Press(false);
}

TEST_F(Scroll, ContentSmallerThanTheWindowLinesUpWithItsStart) {
    Build(2);
    view->momentumAmount = 0;
    Drag(-70);
    ui.Seconds(3);
    EXPECT_NEAR(X(), 0, 0.01f);
    EXPECT_FALSE(view->RestrictWithinBounds(true));
}

TEST_F(Scroll, MomentumCarriesOnAfterTheReleaseThenSettlesInside) {
    Build(30);
    view->Press(true);
    for (int i = 0; i < 5; ++i) {
        view->Drag({-20, 0});
        ui.Frames(1);
    }
    view->Press(false);
    float atRelease = X();
    ui.Seconds(2);
    EXPECT_LT(X(), atRelease);  // kept moving left
    EXPECT_GE(X(), -2600);
    EXPECT_FALSE(view->RestrictWithinBounds(true));
}

TEST_F(Scroll, APressStopsARunningSpring) {
    Build(10);
    view->momentumAmount = 0;
    Drag(100);
    ui.Frames(2);
    view->Press(true);
    float held = X();
    ui.Seconds(1);
    EXPECT_EQ(X(), held);
    view->Press(false);
}

}  // namespace
}  // namespace ui
