// The drink on the real decoration screen: a chosen drink is drawn at its picture's own size
// (its widget is not re-sized when a drink is chosen, so the screen gives it that size).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "scene/SceneRig.h"
#include "ui/PictureLibrary.h"
#include "ui/UITexture.h"

namespace scene {
namespace {

using decoration::ToppingsSceneOne_Breakfast;
using game::GameState;

TEST(DecorationDrink, EachChosenDrinkIsDrawnAtItsPicturesSize) {
    SceneRig rig;
    auto* deco = rig.Show<ToppingsSceneOne_Breakfast>(GameState::Decoration);
    ASSERT_NE(deco, nullptr);
    for (const char* key : {"1", "2"}) {  // the drinks a first play has open
        SCOPED_TRACE(key);
        rig.Tap(GameState::Decoration, "DrinksButton");
        rig.Tap(GameState::Decoration, key);
        rig.Seconds(0.5);
        ASSERT_TRUE(deco->drinkTxt && deco->drinkTxt->activeInHierarchy());
        auto* picture = deco->drinkTxt->GetComponent<ui::UITexture>();
        ASSERT_NE(picture, nullptr);
        const std::string name = std::string(ToppingsSceneOne_Breakfast::kDrinkFolder) + key;
        std::optional<engine::Vec2> size = ui::PictureLibrary::Default().Size(name);
        ASSERT_TRUE(size) << "the build has the picture " << name;
        EXPECT_EQ(picture->width, static_cast<int>(size->x));
        EXPECT_EQ(picture->height, static_cast<int>(size->y));
        EXPECT_EQ(deco->drinkTxt->transform().localScale.x, 1.0f) << "the pop-in has ended";
    }
}

}  // namespace
}  // namespace scene
