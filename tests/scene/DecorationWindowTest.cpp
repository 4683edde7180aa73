// The decoration screen's item window on the real screen: while it is open only its items, its
// arrows and its close button take taps; taps beside it or on what shows under it (next,
// delete, the category buttons, the button bar) do nothing, and next and delete are disabled
// until it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/MyScrollView.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "game/BaseButtonsMenu.h"
#include "scene/SceneRig.h"
#include "ui/UIButton.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

class DecorationWindow : public ::testing::Test {
  protected:
    // The decoration screen with fruit 2 chosen and one copy of it kept on the plate.
    void SetUp() override {
        deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
        ASSERT_TRUE(deco);
        rig.Tap(GameState::Decoration, "FruitsButton");
        rig.Tap(GameState::Decoration, "2");
        rig.Drag(SceneRig::At(0.1f, 0.05f), SceneRig::At(0.1f, 0.05f));
        ASSERT_EQ(deco->ingredients.size(), 1u);
        ASSERT_FALSE(deco->isWindowOpen);
        // The points of next and delete before the window covers part of them.
        nextPoint = rig.ButtonPoint(GameState::Decoration, "nextBtn");
        deletePoint = rig.ButtonPoint(GameState::Decoration, "deleteBtn");
        drinksPoint = rig.ButtonPoint(GameState::Decoration, "DrinksButton");
        menuPoint = rig.ButtonPoint(GameState::Decoration, "MenuButton");
    }
    bool Shown(const std::string& name) {
        engine::GameObject* object = rig.Find(GameState::Decoration, name);
        return object && object->activeInHierarchy();
    }
    bool Pressable(const std::string& name) {
        engine::GameObject* object = rig.Find(GameState::Decoration, name);
        auto* button = object ? object->GetComponent<ui::UIButton>() : nullptr;
        return button && button->isEnabled();
    }
    // Nothing of the decorating has changed: the copy is there, no picture was taken, the
    // fruits row is the one shown.
    void ExpectUntouched(const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(deco) << "the screen is gone";
        EXPECT_EQ(deco->ingredients.size(), 1u);
        EXPECT_TRUE(deco->isItemSelected);
        EXPECT_FALSE(deco->tex) << "no picture was taken";
        EXPECT_TRUE(deco->isWindowOpen);
        EXPECT_TRUE(Shown("FruitsGrid"));
        EXPECT_FALSE(Shown("DrinksGrid"));
        EXPECT_FALSE(deco->baseButtonsMenu->isMenuExpanded);
        EXPECT_EQ(rig.Stack().back(), GameState::Decoration);
    }

    SceneRig rig;
    engine::Ref<ToppingsSceneOne_Breakfast> deco;
    engine::Vec2 nextPoint, deletePoint, drinksPoint, menuPoint;
};

TEST_F(DecorationWindow, TapsBesideOrUnderTheOpenWindowReachNothing) {
    rig.Tap(GameState::Decoration, "FruitsButton");
    ASSERT_TRUE(deco->isWindowOpen);
    EXPECT_FALSE(Pressable("nextBtn"));
    EXPECT_FALSE(Pressable("deleteBtn"));
    // The window's right edge runs through next and delete: a tap on either part of them, on a
    // category button beside the window and on the button bar's menu button.
    struct Case {
        const char* what;
        engine::Vec2 point;
    } cases[] = {
        {"next, beside the window", nextPoint + engine::Vec2{50, 0}},
        {"next, under the window", nextPoint + engine::Vec2{-50, 0}},
        {"delete, beside the window", deletePoint + engine::Vec2{45, 0}},
        {"delete, under the window", deletePoint + engine::Vec2{-45, 0}},
        {"the drinks category button", drinksPoint},
        {"the button bar's menu button", menuPoint},
        {"the plate under the window", SceneRig::At(0.1f, 0.05f)},
    };
    for (const Case& c : cases) {
        rig.TapAt(c.point);
        rig.Seconds(0.5);
        ExpectUntouched(c.what);
        if (HasFatalFailure()) return;
    }
}

TEST_F(DecorationWindow, TheWindowsOwnArrowsItemsAndCloseButtonStillWork) {
    rig.Tap(GameState::Decoration, "FruitsButton");
    engine::GameObject* fruitsRow = rig.Find(GameState::Decoration, "FruitsGrid");
    ASSERT_NE(fruitsRow, nullptr);
    auto* pager = FindChild(fruitsRow, "Grid")->GetComponent<decoration::MyScrollView>();
    ASSERT_NE(pager, nullptr);
    rig.Tap(GameState::Decoration, "NextArrow");
    EXPECT_EQ(pager->currentScrolledElements, 5);
    rig.Seconds(1);
    rig.Tap(GameState::Decoration, "PreviousArrow");
    EXPECT_EQ(pager->currentScrolledElements, 0);
    rig.Seconds(1);

    rig.Tap(GameState::Decoration, "CloseButton");
    EXPECT_FALSE(deco->isWindowOpen);
    EXPECT_TRUE(Pressable("nextBtn"));
    EXPECT_TRUE(Pressable("deleteBtn"));
    rig.Tap(GameState::Decoration, "deleteBtn");
    EXPECT_TRUE(deco->ingredients.empty()) << "delete works again once the window is closed";

    rig.Tap(GameState::Decoration, "FruitsButton");
    rig.Tap(GameState::Decoration, "1");
    EXPECT_FALSE(deco->isWindowOpen) << "an unlocked item closes the window";
    EXPECT_TRUE(Pressable("nextBtn"));
    rig.Tap(GameState::Decoration, "nextBtn");
    rig.Seconds(0.2);
    EXPECT_TRUE(deco->tex) << "next takes the picture once the window is closed";
}

}  // namespace
}  // namespace scene
