// The pictures the game keeps: those of the shown screen and of the screens it leads to, made
// ready while it shows; the others are let go, and come back when their screen shows again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneRig.h"
#include "game/GameNavigationController.h"
#include "scene/ScreenPictures.h"
#include "ui/PictureLibrary.h"

namespace scene {
namespace {

// Frames until the pictures to make ready are all at hand (bounded).
void UntilReady(SceneRig& rig) {
    auto* pictures =
        game::GameNavigationController::Instance()->gameObject()->GetComponent<ScreenPictures>();
    ASSERT_NE(pictures, nullptr);
    rig.Frames(2);  // the screen change is taken in a frame after it
    for (int frame = 0; frame < 3000; ++frame) {
        rig.Frames(1);
        if (pictures->Waiting() == 0 && !ui::PictureLibrary::Default().IsDecoding()) break;
    }
    rig.Frames(2);  // the last one taken in and uploaded
}

TEST(ScreenPictures, TheBootDecodesTheFirstScreensPicturesOnly) {
    ui::PictureLibrary& library = ui::PictureLibrary::Default();
    library.Clear();
    testsupport::HeadlessWorld world;
    std::unique_ptr<engine::Renderer> renderer =
        engine::Renderer::CreateHeadless(world.engine, 1280, 720);
    BuildBootScene(world.scene());
    for (const char* picture : {"menu/background", "menu/button_play_big", "ads/house_ad"})
        EXPECT_TRUE(library.IsLoaded(picture)) << picture;
    for (const char* picture :
         {"cooking/background", "toaster/background", "decoration/background"})
        EXPECT_FALSE(library.IsLoaded(picture)) << picture;
}

TEST(ScreenPictures, KeepsTheShownAndTheNextScreensPicturesAndLetsTheOthersGo) {
    ui::PictureLibrary& library = ui::PictureLibrary::Default();
    library.Clear();
    SceneRig rig;
    UntilReady(rig);
    struct Expect {
        const char* picture;
        bool loaded;
    };
    auto check = [&](const char* when, std::initializer_list<Expect> cases) {
        for (const Expect& c : cases)
            EXPECT_EQ(library.IsLoaded(c.picture), c.loaded) << c.picture << " " << when;
    };
    check("on the main menu", {{"menu/background", true},
                               {"ads/house_ad", true},
                               {"cooking/background", true},  // the egg comes next
                               {"toaster/background", false},
                               {"decoration/background", false}});

    rig.Show<game::BasePanel>(game::GameState::Toster);
    UntilReady(rig);
    check("on the toaster", {{"menu/background", true},  // home is always near
                             {"toaster/background", true},
                             {"plates/background", true},
                             {"decoration/background", true},  // two screens on, at the toaster
                             {"cooking/background", false}});

    rig.navigation().PopMenuToState(game::GameState::MainMenu);
    UntilReady(rig);
    check("back on the main menu", {{"toaster/background", false},
                                    {"decoration/background", false},
                                    {"plates/background", true},  // the gallery's, next too
                                    {"cooking/background", true}});

    // Shown again, a picture let go is decoded anew: the screen looks as it did.
    rig.Show<game::BasePanel>(game::GameState::Toster);
    UntilReady(rig);
    EXPECT_TRUE(library.IsLoaded("toaster/background"));
}

}  // namespace
}  // namespace scene
