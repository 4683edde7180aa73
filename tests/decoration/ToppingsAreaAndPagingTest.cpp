// The plate area's bounds as single-precision coordinates meet them, and the paged scroll
// view's offsets with their clamping.
#include <gtest/gtest.h>

#include <cmath>

#include "decoration/MyScrollView.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/base/Log.h"
#include "support/HeadlessWorld.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"
#include "ui/UITools.h"

namespace decoration {
namespace {

// Checks the edges of the plate area, then pages through a grid of items inside a scroll area.
// Paging changes a count of scrolled items, and that count times the cell width, taken from the
// area's starting x, gives the target of the spring that moves the panel. The fixture builds this
// scene for a chosen number of items, with or without the scroll view the pager depends on.
TEST(ToppingsArea, BoundsCompareSinglePrecisionInDouble) {
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {0.5f, 0.0f, true},     {0.0f, 0.5f, false},  {-0.6f, 0.0f, false},   {0.6f, 0.0f, false},
        {0.0f, 0.4f, false},    {0.0f, -0.6f, false}, {-0.5999f, 0.0f, true}, {0.0f, 0.3999f, true},
        {0.0f, -0.5999f, true}, {0.0f, 0.0f, true},
    };
    // The float 0.4f is about 0.400000006, just above the double 0.4, so a point at 0.4f is
    // outside; 0.6f and -0.6f likewise miss their bounds by a hair. A comparison in single
    // precision would see them as equal to the bound.
    for (const Case& c : cases)
        EXPECT_EQ(ToppingsSceneOne_Breakfast::InsideArea({c.x, c.y, 0}), c.inside)
            << c.x << ", " << c.y;
}

class Paging : public ::testing::Test {
  protected:
    // A clipping scroll area with a grid of `items` children carrying the pager.
    MyScrollView* Build(int items, bool withScrollView = true) {
        engine::GameObject* area = world.scene().CreateObject("Area");
        // The starting x of 50 is the base for every expected target: with 4 items scrolled it is
        // 50 - 4 * 100 = -350.
        area->transform().localPosition = {50, 20, 0};
        area->AddComponent<ui::UIPanel>()->clipping = true;
        if (withScrollView) area->AddComponent<ui::UIScrollView>();
        engine::GameObject* gridObject = ui::UITools::AddChild(area, "Grid");
        auto* grid = gridObject->AddComponent<ui::UIGrid>();
        grid->cellWidth = 100;
        for (int i = 0; i < items; ++i) ui::UITools::AddChild(gridObject, std::to_string(i + 1));
        auto* pager = gridObject->AddComponent<MyScrollView>();
        pager->elementsPerPage = 4;
        // Gives the new components a frame to set themselves up; the pager's settings have to be
        // in place before it.
        world.Frames(1);
        panelObject = area;
        return pager;
    }
    float TargetX() {
        auto* spring = panelObject->GetComponent<ui::SpringPanel>();
        // NaN equals nothing, so a missing spring fails the comparison instead of matching some
        // number by chance.
        return spring ? spring->target.x : NAN;
    }

    testsupport::HeadlessWorld world;
    // Set by Build, which must run before TargetX.
    engine::GameObject* panelObject = nullptr;
};

TEST_F(Paging, NextClampsAtTheLastPageAndPreviousAtTheFirst) {
    MyScrollView* pager = Build(11);
    ASSERT_TRUE(pager->enabled());
    EXPECT_FLOAT_EQ(pager->springStrength, 8);
    struct Step {
        bool next;
        int scrolled;
    } steps[] = {{true, 4}, {true, 7}, {true, 7}, {false, 3}, {false, 0}, {false, 0}};
    // With 11 items and 4 to a page the last offset is 11 - 4 = 7, so 4 + 4 = 8 is cut to 7. On
    // the way back 7 - 4 = 3, and 3 - 4 = -1 is raised to 0.
    for (const Step& step : steps) {
        step.next ? pager->NextPage() : pager->PreviousPage();
        EXPECT_EQ(pager->currentScrolledElements, step.scrolled);
        EXPECT_FLOAT_EQ(TargetX(), 50 - 100.0f * static_cast<float>(step.scrolled));
    }
    // Paging counts from the current offset, not from multiples of the page size: 5 - 4 = 1.
    pager->currentScrolledElements = 5;
    pager->PreviousPage();
    EXPECT_EQ(pager->currentScrolledElements, 1);
}

TEST_F(Paging, FewerItemsThanAPageGoNegative) {
    MyScrollView* pager = Build(3);
    pager->NextPage();
    // The upper limit is 3 - 4 = -1 and NextPage applies it as it is, which puts the target to the
    // right of the start, at 150.
    EXPECT_EQ(pager->currentScrolledElements, -1);
    EXPECT_FLOAT_EQ(TargetX(), 50 + 100.0f);
}

TEST_F(Paging, WithoutAScrollViewItWarnsAndStops) {
    // Created before Build because the warning is logged while Build runs its frame.
    engine::LogCapture log;
    MyScrollView* pager = Build(11, false);
    EXPECT_FALSE(pager->enabled());
    EXPECT_EQ(log.Count("MyScrollView requires UIScrollView object in order to work"), 1u);
    pager->NextPage();  // only the click
    EXPECT_EQ(pager->currentScrolledElements, 0);
}

TEST_F(Paging, ArrowsFollowTheFirstAndLastItemsStrictly) {
    MyScrollView* pager = Build(11);
    engine::GameObject* previous = world.scene().CreateObject("Previous");
    engine::GameObject* next = world.scene().CreateObject("Next");
    pager->previousArrow = previous->AddComponent<ui::UISprite>();
    pager->nextArrow = next->AddComponent<ui::UISprite>();
    // No camera in this scene: the item positions are compared as they are in the world.
    pager->previousArrowPosition = pager->grid->GetChildList().front()->position();
    pager->nextArrowPosition =
        pager->grid->GetChildList().back()->position() + engine::Vec3{1, 0, 0};
    world.Frames(1);
    EXPECT_FALSE(previous->activeSelf()) << "the first item exactly at the threshold";
    EXPECT_FALSE(next->activeSelf());
    // The threshold was 1 beyond the last item and is now 1 short of it, so the arrow is due to
    // show. It stays hidden while the movement is Custom and appears once that is Horizontal
    // again.
    pager->nextArrowPosition.x -= 2;
    pager->movement = MyScrollView::Movement::Custom;  // arrows left alone
    world.Frames(1);
    EXPECT_FALSE(next->activeSelf());
    pager->movement = MyScrollView::Movement::Horizontal;
    world.Frames(1);
    EXPECT_TRUE(next->activeSelf());
}

}  // namespace
}  // namespace decoration
