// Grid positions, the UI root's screen mapping and the add-child placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "ui/UIGrid.h"
#include "ui/UITools.h"

namespace ui {
namespace {

using testing::UITestScene;

// Tests placement with exact numbers, in three groups that each build a fresh UITestScene. The
// grid runs one parameterised test over a table of GridCase rows and compares the cells its
// children land in. The UI root is checked by converting known screen points to world and UI
// units, on the default screen and on a larger one. The add-child tests copy a template under a
// parent and use PlacementProbe, a component that notes its position and layer while being
// enabled, to see what was already in place by then.
struct GridCase {
    const char* name;
    UIGrid::Arrangement arrangement;
    // Children per row, or per column when the arrangement is vertical; 0 sets no limit.
    int maxPerLine;
    bool sorted;
    std::vector<engine::Vec2> expected;  // in child order
};

class GridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    UITestScene ui;
    engine::GameObject* gridObject = ui.Create("grid");
    auto* grid = gridObject->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->arrangement = c.arrangement;
    grid->maxPerLine = c.maxPerLine;
    grid->sorted = c.sorted;
    // Neither in alphabetical order nor in its reverse, so sorted and unsorted layouts can't give
    // the same result. The hidden child stands in the middle, where a cell wrongly kept for it
    // would shift those after it.
    for (const char* name : {"d", "b", "hidden", "c", "a"}) {
        engine::GameObject* child = ui.Create(name, gridObject);
        // A start that is no cell's position, so a child the grid moved can be told from one it
        // left alone.
        child->transform().localPosition = {7, 7, 3};
        if (std::string(name) == "hidden") child->SetActive(false);
    }
    grid->Reposition();
    std::vector<engine::Vec2> got;
    // Collects positions in child order, not in layout order. In the sorted case d comes first in
    // the list but sits in the last cell, at x 300.
    for (engine::Transform* child : gridObject->transform().children())
        if (child->gameObject().activeSelf())
            got.push_back({child->localPosition.x, child->localPosition.y});
    EXPECT_EQ(got, c.expected);
    // Index 2 is still the hidden child in the sorted case too, so sorting must choose the cells
    // without reordering the children.
    EXPECT_EQ(gridObject->transform().GetChild(2)->localPosition.x, 7);  // skipped, not moved
    EXPECT_EQ(gridObject->transform().GetChild(0)->localPosition.z, 3);  // depth kept
}

using A = UIGrid::Arrangement;
// Rows go down, so y falls by the cell height of 50. With three per row the fourth child, a,
// starts the second row at (0, -50); with two per column, c starts the second column at (100, 0).
INSTANTIATE_TEST_SUITE_P(
    Grid, GridLayout,
    ::testing::Values(
        // children in order: d, b, c, a (the hidden one takes no cell)
        GridCase{"OneRow", A::Horizontal, 0, false, {{0, 0}, {100, 0}, {200, 0}, {300, 0}}},
        GridCase{"RowsOfThree", A::Horizontal, 3, false, {{0, 0}, {100, 0}, {200, 0}, {0, -50}}},
        GridCase{"ColumnsOfTwo", A::Vertical, 2, false, {{0, 0}, {0, -50}, {100, 0}, {100, -50}}},
        GridCase{"SortedByName", A::Horizontal, 0, true, {{300, 0}, {100, 0}, {200, 0}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Grid, ChildListFollowsTheLayoutOrder) {
    UITestScene ui;
    engine::GameObject* gridObject = ui.Create("grid");
    auto* grid = gridObject->AddComponent<UIGrid>();
    // Created in reverse, so the expected front can only come from sorting.
    ui.Create("2", gridObject);
    ui.Create("1", gridObject);
    grid->sorted = true;
    std::vector<engine::Transform*> list = grid->GetChildList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->gameObject().name, "1");
}

TEST(UIRoot, MapsTheScreenOntoTwoWorldUnitsOfHeight) {
    UITestScene ui;
    ui.Frames(1);
    EXPECT_EQ(ui.root->ScreenToWorld({640, 360}), (engine::Vec3{0, 0, 0}));
    // Screen y grows upwards here: the top edge, 720, maps to +1 and the bottom edge, 0, to -1.
    EXPECT_EQ(ui.root->ScreenToWorld({640, 720}).y, 1);
    EXPECT_EQ(ui.root->ScreenToWorld({640, 0}).y, -1);
    // Both axes share one scale, half the height: (1280 - 640) / 360 is the same as 1280 / 720.
    EXPECT_NEAR(ui.root->ScreenToWorld({1280, 360}).x, 1280.0f / 720, 1e-6f);
    // At 720 units of height on a 720-pixel screen one unit is one pixel, centred.
    engine::Vec2 ui1 = ui.root->ScreenToUI({1280, 720});
    EXPECT_NEAR(ui1.x, 640, 1e-3f);
    EXPECT_NEAR(ui1.y, 360, 1e-3f);
    engine::Vec2 back = ui.root->UIToScreen({-640, -360});
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    EXPECT_EQ(ui.root->VirtualSize(), (engine::Vec2{1280, 720}));
}

TEST(UIRoot, KeepsItsVirtualHeightOnAnotherScreen) {
    UITestScene ui(true, 1920, 1080);
    ui.Frames(1);
    // UI units per screen pixel: 720 / 1080 is two thirds, so 1920 pixels of width make 1280 units
    // and the corner lies at half of that, 640.
    EXPECT_NEAR(ui.root->PixelSizeAdjustment(), 720.0f / 1080, 1e-6f);
    EXPECT_NEAR(ui.root->VirtualSize().x, 1280, 1e-3f);
    engine::Vec2 corner = ui.root->ScreenToUI({1920, 1080});
    EXPECT_NEAR(corner.x, 640, 1e-3f);
    EXPECT_NEAR(corner.y, 360, 1e-3f);
}

class PlacementProbe : public engine::Component {
  public:
    // Impossible starting values, so a probe that was never enabled fails the comparisons.
    engine::Vec3 seenAtEnable{-1, -1, -1};
    int seenLayer = -1;
    // Points at a child of the template, to show whether copying redirects references inside the
    // copied tree.
    engine::Ref<engine::GameObject> partner;

  protected:
    void OnEnable() override {
        seenAtEnable = transform().localPosition;
        seenLayer = gameObject()->layer;
    }
};

TEST(AddChild, CopiesTheTemplateToTheParentsOrigin) {
    UITestScene ui;
    engine::GameObject* parent = ui.Create("shape");
    parent->layer = 5;
    // The parent's offset and scale must not leak into the copy's local values, which are expected
    // to be plain zero and one.
    parent->transform().localPosition = {30, 40, 0};
    parent->transform().localScale = {2, 2, 2};

    engine::GameObject* prefab = ui.Create("item");
    prefab->layer = 1;
    // Position, scale, rotation and layer all differ from what the copy should end up with, so a
    // value carried over from the template shows.
    prefab->transform().localPosition = {-200, 100, 0};
    prefab->transform().localScale = {3, 3, 3};
    prefab->transform().SetLocalEulerAngles({0, 0, 30});
    engine::GameObject* inner = ui.Create("inner", prefab);
    inner->transform().localPosition = {5, 0, 0};
    auto* probe = prefab->AddComponent<PlacementProbe>();
    probe->partner = inner;

    engine::GameObject* copy = UITools::AddChild(parent, *prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(parent->transform().GetChild(parent->transform().childCount() - 1),
              &copy->transform());
    EXPECT_EQ(copy->transform().localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(copy->transform().localRotation, engine::Quat::Identity());
    EXPECT_EQ(copy->transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().layer, 5);
    // Only the root of the copy is reset; objects below it keep their own local placement, though
    // they do take the parent's layer.
    EXPECT_EQ(copy->transform().GetChild(0)->localPosition, (engine::Vec3{5, 0, 0}));

    auto* copiedProbe = copy->GetComponent<PlacementProbe>();
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->seenAtEnable, (engine::Vec3{0, 0, 0}));  // placed before it woke
    EXPECT_EQ(copiedProbe->seenLayer, 5);
    // The reference must lead to the copy's own child, not back to the template's.
    EXPECT_EQ(copiedProbe->partner.Get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(prefab->transform().localPosition, (engine::Vec3{-200, 100, 0}));  // untouched
}

TEST(AddChild, AnInactiveTemplateGivesAnInactiveCopy) {
    UITestScene ui;
    engine::GameObject* parent = ui.Create("parent");
    engine::GameObject* prefab = ui.Create("hint");
    prefab->SetActive(false);
    engine::GameObject* copy = UITools::AddChild(parent, *prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
}

TEST(AddChild, WithoutAParentMakesNothing) {
    UITestScene ui;
    engine::GameObject* prefab = ui.Create("hint");
    // Counted after the template is made, so only an object left over from the failed call changes
    // it.
    size_t before = ui.engine.scene().ObjectCount();
    engine::LogCapture log;
    EXPECT_EQ(UITools::AddChild(nullptr, *prefab), nullptr);
    EXPECT_EQ(ui.engine.scene().ObjectCount(), before);
    // The refusal has to be logged as well as return null.
    EXPECT_TRUE(log.Contains("AddChild"));
}

}  // namespace
}  // namespace ui
