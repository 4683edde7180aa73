// The button bar: the menu lock between toggles, collapsing when it is disabled, and the sound
// button's look following GameManager::isSoundPaused.
#include <gtest/gtest.h>

#include "game/BaseButtonsMenu.h"
#include "game/GameManager.h"
#include "support/HeadlessWorld.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UISprite.h"

namespace game {
namespace {

// Fixture for the bar. SetUp puts the manager in the scene but leaves the bar out, so a test can
// still set the manager's flags before Build adds the menu and runs its first frame.
class ButtonBar : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* managerObject = world.scene().CreateObject("GameManager");
        managerObject->tag = std::string(GameManager::kTag);
        manager = managerObject->AddComponent<GameManager>();
    }
    // Makes a child of the bar. A TweenPosition is added just for sliding buttons, and Direction()
    // dereferences that component unchecked, so ask it about Home, Replay or Sound and not about
    // Menu, Back or Next.
    engine::GameObject* Button(const char* name, bool slides) {
        engine::GameObject* object = world.scene().CreateObject(name, barObject());
        object->AddComponent<ui::UISprite>()->spriteName = "button_sound";
        object->AddComponent<ui::UIButton>();
        object->AddComponent<ui::TweenScale>()->SetEnabled(false);
        if (slides) {
            auto* slide = object->AddComponent<ui::TweenPosition>();
            slide->to = {100, 0, 0};
            slide->duration = 0.2f;
            slide->SetEnabled(false);
        }
        return object;
    }
    // Creates the bar on the first call and returns the same object afterwards, so the menu and
    // its buttons share one parent.
    engine::GameObject* barObject() {
        if (!bar) bar = world.scene().CreateObject("Bar");
        return bar;
    }
    BaseButtonsMenu* Build() {
        auto* menu = barObject()->AddComponent<BaseButtonsMenu>();
        menu->MenuButton = Button("Menu", false);
        menu->HomeButton = Button("Home", true);
        menu->ReplayButton = Button("Replay", true);
        menu->SoundButton = Button("Sound", true);
        menu->backButton = Button("Back", false);
        menu->nextButton = Button("Next", false);
        // The frame has to come last: the menu component is added before its six button fields are
        // filled.
        world.Frames(1);
        return menu;
    }
    static int Direction(const engine::Ref<engine::GameObject>& button) {
        return button->GetComponent<ui::TweenPosition>()->direction();
    }

    testsupport::HeadlessWorld world;
    GameManager* manager = nullptr;
    engine::GameObject* bar = nullptr;
};

TEST_F(ButtonBar, AMenuTapLocksTheMenuUntilToogleEnable) {
    BaseButtonsMenu* menu = Build();
    // The fixture never hides these two buttons, so the menu itself must have done it during
    // Build.
    EXPECT_FALSE(menu->backButton->activeSelf());
    EXPECT_FALSE(menu->nextButton->activeSelf());
    menu->OnMenuButtonClicked();
    EXPECT_TRUE(menu->isMenuExpanded);
    EXPECT_EQ(Direction(menu->HomeButton), 1);
    menu->OnMenuButtonClicked();  // locked: nothing
    EXPECT_TRUE(menu->isMenuExpanded);
    // Releases the lock, so of the three taps the first expands, the second is ignored and this
    // third one collapses.
    menu->toogleEnable();
    menu->OnMenuButtonClicked();
    EXPECT_FALSE(menu->isMenuExpanded);
    EXPECT_EQ(Direction(menu->SoundButton), -1);
}

TEST_F(ButtonBar, DisablingCollapsesOnlyWhenUnlocked) {
    BaseButtonsMenu* menu = Build();
    menu->OnMenuButtonClicked();
    menu->SetEnabled(false);  // expanded and locked: stays expanded
    EXPECT_TRUE(menu->isMenuExpanded);
    menu->SetEnabled(true);
    // Without this unlock the second disable would leave the bar expanded, as the first one did.
    menu->toogleEnable();
    menu->SetEnabled(false);
    EXPECT_FALSE(menu->isMenuExpanded);
    EXPECT_FALSE(menu->isEnable);
    EXPECT_EQ(Direction(menu->ReplayButton), -1);
}

TEST_F(ButtonBar, TheSoundLookFollowsTheSharedFlag) {
    // Must precede Build: the first check runs before any click, so the muted look has to come
    // from start-up.
    manager->isSoundPaused = true;
    BaseButtonsMenu* menu = Build();
    // Collects the sprite shown now and the button's four state sprites. All five must change
    // together, or the old picture would return on hover or press.
    auto looks = [&] {
        auto* button = menu->SoundButton->GetComponent<ui::UIButton>();
        return std::vector<std::string>{menu->SoundButton->GetComponent<ui::UISprite>()->spriteName,
                                        button->normalSprite, button->hoverSprite,
                                        button->pressedSprite, button->disabledSprite};
    };
    EXPECT_EQ(looks(), std::vector<std::string>(5, "button_mute"));
    menu->OnSoundButtonClicked();
    EXPECT_FALSE(manager->isSoundPaused);
    EXPECT_EQ(looks(), std::vector<std::string>(5, "button_sound"));
}

}  // namespace
}  // namespace game
