// The gallery screen on the real scene: an empty gallery's frame and its play hint, one plate
// (a file that is no picture beside it left out and left in place), more plates than a page
// (newest first, the next arrow and its page), a plate shown large with the sparkle sound, and
// the grown-ups' trash and share, through the gate when it is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decoration/MyScrollView.h"
#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "game/GalleryPanel.h"
#include "game/PlateGallery.h"
#include "scene/SceneRig.h"
#include "services/NorqParentalGate.h"
#include "support/TempFolder.h"

namespace scene {
namespace {

namespace fs = std::filesystem;
using game::GalleryPanel;
using game::GameState;

// A small picture of one colour, as the gallery keeps them.
std::string Png(uint8_t red) {
    // Four bytes a pixel, so 64 x 36 makes 9216 bytes, all 255; the loop then sets the first byte
    // of each pixel, which gives every `red` a file of its own contents.
    std::vector<uint8_t> rows(64 * 36 * 4, 255);
    for (size_t i = 0; i < rows.size(); i += 4) rows[i] = red;
    engine::PngWriter writer;
    std::optional<std::vector<uint8_t>> png;
    // Any step that fails leaves `png` unset, and the function returns an empty string instead of
    // half a picture.
    if (writer.Begin(64, 36) && writer.Add(rows)) png = writer.Finish();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// The check is an EXPECT because an ASSERT can't be used in a function that returns a value.
engine::Settings WithGate(bool on) {
    engine::Settings settings = app::DeclaredSettings();
    EXPECT_TRUE(settings.Set("parentalGate", on ? "true" : "false"));
    return settings;
}

// SetUp is not used: each test calls Boot itself, since the gate and the number of plates differ
// from test to test.
class GalleryScreen : public ::testing::Test {
  protected:
    // The plates are on disk before Open loads them. A failed ASSERT here returns from Boot only;
    // the test itself goes on.
    void Boot(bool gate, int plates) {
        rig = std::make_unique<SceneRig>(WithGate(gate));
        rig->world.application.SetPersistentDataPath(data.path.string());
        rig->world.application.SetSharer(
            [this](const std::string& file) { shared.push_back(file); });
        // Works on the same folder the application was just given, so the panel finds what is
        // added here.
        const game::PlateGallery gallery(data.path, 30);
        for (int index = 1; index <= plates; ++index)
            ASSERT_TRUE(gallery.Add(Png(static_cast<uint8_t>(index))));
    }
    // May return null, so callers assert on the result before using it. At a picture a frame, 40
    // frames are ample for the eight plates of the largest test.
    GalleryPanel* Open() {
        rig->Tap(GameState::MainMenu, "GalleryButton");
        rig->Frames(40);  // a picture a frame
        GalleryPanel* panel = rig->Panel<GalleryPanel>(GameState::Gallery);
        EXPECT_TRUE(panel && panel->IsLoaded());
        return panel;
    }
    // False both for a hidden object and for one that doesn't exist, so EXPECT_FALSE(Shown(...))
    // also passes on a misspelt name. An active object under a hidden parent counts as hidden.
    bool Shown(const std::string& name) {
        engine::GameObject* object = rig->Find(GameState::Gallery, name);
        return object && object->activeInHierarchy();
    }
    // Counts one-shots over the whole recording, not since the last call.
    size_t Sounds(const std::string& clip) {
        size_t count = 0;
        for (const engine::AudioEvent& event : rig->world.recording().Events())
            count += event.clip == clip && event.kind == engine::AudioEvent::Kind::OneShot;
        return count;
    }
    services::NorqParentalGate* Gate() {
        auto* hub = services::NorqUtilities::Instance();
        return hub ? hub->parentalGate.Get() : nullptr;
    }
    void PassGate() {
        ASSERT_TRUE(Gate() && Gate()->IsShown());
        // Walks its own copy of the numbers, so that the taps made in the loop can't change the
        // list being iterated.
        for (int number : std::vector<int>(Gate()->AskedNumbers())) {
            engine::Vec2 point;
            ASSERT_TRUE(DemoPlay::HubScreenPoint(
                Gate()->AnswerButton(number)->transform().position(), point));
            rig->TapAt(point);
        }
        EXPECT_FALSE(Gate()->IsShown());
    }
    // Plates are numbered in the order they were added, from 1: Kept(2) is gallery/plate-2.png.
    fs::path Kept(int number) const {
        return data.path / "gallery" / ("plate-" + std::to_string(number) + ".png");
    }

    // Declared before `rig`, so the folder is destroyed after the scene that uses it.
    testsupport::TempFolder data;
    std::unique_ptr<SceneRig> rig;
    std::vector<std::string> shared;
};

TEST_F(GalleryScreen, EmptyItShowsTheEmptyFrameWhosePulsingHintStartsABreakfast) {
    Boot(false, 0);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("EmptyFrame"));
    EXPECT_FALSE(Shown("Plate1"));
    EXPECT_FALSE(Shown("NextArrow"));
    rig->Tap(GameState::Gallery, "PlayHint");
    EXPECT_EQ(rig->Stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CookingEgg}));
}

TEST_F(GalleryScreen, OnePlateShowsLargeWithTheSparkleAndAFileThatIsNoPictureIsLeftOut) {
    Boot(false, 1);
    // Boot's one plate has already made the folder, and the temporary stream closes at the end of
    // this statement, so the text is on disk before Open reads it.
    std::ofstream(Kept(2)) << "not a picture";
    engine::LogCapture log;
    GalleryPanel* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Plates().size(), 1u);
    EXPECT_EQ(log.Count(Kept(2).string()), 1u) << "one line names the file left out";
    EXPECT_TRUE(fs::exists(Kept(2))) << "and it is left in place";
    EXPECT_FALSE(Shown("EmptyFrame"));
    EXPECT_FALSE(Shown("Plate2"));

    rig->Tap(GameState::Gallery, "Plate1");
    EXPECT_TRUE(Shown("LargePicture"));
    EXPECT_EQ(panel->ShownIndex(), 0);
    EXPECT_EQ(panel->largePicture->mainTexture, panel->Plates()[0].picture);
    EXPECT_EQ(Sounds("sparkle"), 1u);
    // Back closes the large plate first, then leaves the gallery.
    rig->world.PressNextFrame(engine::Key::Escape);
    rig->Frames(2);
    EXPECT_FALSE(Shown("LargePicture"));
    EXPECT_EQ(rig->Stack(), (std::vector<GameState>{GameState::MainMenu, GameState::Gallery}));
    rig->world.PressNextFrame(engine::Key::Escape);
    rig->Frames(3);
    EXPECT_EQ(rig->Stack(), std::vector<GameState>{GameState::MainMenu});
}

TEST_F(GalleryScreen, MorePlatesThanAPageGoNewestFirstAndTheNextArrowShowsTheRest) {
    // Eight plates in four columns are two to a column; with three columns a page, one column is
    // left over, so the pager ends at 4 - 3 = 1.
    Boot(false, 8);
    GalleryPanel* panel = Open();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Plates().size(), 8u);
    EXPECT_EQ(panel->Plates().front().file, Kept(8));
    EXPECT_EQ(panel->Plates().back().file, Kept(1));
    EXPECT_FALSE(Shown("PreviousArrow"));
    ASSERT_TRUE(Shown("NextArrow")) << "four columns, three a page";
    rig->Tap(GameState::Gallery, "NextArrow");
    // Lets the scrolling finish before the arrows are checked and a thumbnail is tapped.
    rig->Frames(60);
    auto* pager = rig->Find(GameState::Gallery, "Grid")->GetComponent<decoration::MyScrollView>();
    EXPECT_EQ(pager->currentScrolledElements, 1);
    EXPECT_TRUE(Shown("PreviousArrow"));
    EXPECT_FALSE(Shown("NextArrow"));
    // The oldest plate is the last thumbnail; tapped, it shows large.
    rig->Tap(GameState::Gallery, "Plate8");
    // Thumbnail names count from 1, indexes from 0.
    EXPECT_EQ(panel->ShownIndex(), 7);
}

TEST_F(GalleryScreen, TrashAndShareWaitForTheGrownUpsGateWhenItIsOn) {
    for (const bool gate : {true, false}) {
        SCOPED_TRACE(gate ? "gate on" : "gate off");
        // Both passes run on one fixture, so what the first shared must not count in the second.
        shared.clear();
        Boot(gate, 2);
        GalleryPanel* panel = Open();
        ASSERT_TRUE(panel);
        rig->Tap(GameState::Gallery, "Plate1");  // the newest, plate-2
        rig->Tap(GameState::Gallery, "ShareButton");
        if (gate) {
            EXPECT_TRUE(shared.empty()) << "nothing handed out before the gate";
            PassGate();
        }
        EXPECT_EQ(shared, std::vector<std::string>{Kept(2).string()});

        rig->Tap(GameState::Gallery, "TrashButton");
        if (gate) {
            EXPECT_TRUE(fs::exists(Kept(2))) << "nothing removed before the gate";
            PassGate();
        }
        EXPECT_FALSE(fs::exists(Kept(2)));
        EXPECT_TRUE(fs::exists(Kept(1)));
        EXPECT_FALSE(Shown("LargePicture"));
        rig->Frames(2);
        ASSERT_EQ(panel->Plates().size(), 1u);
        EXPECT_EQ(panel->Plates()[0].file, Kept(1));
        EXPECT_FALSE(Shown("Plate2"));
        // With the folder gone the next pass numbers its plates from 1 again, and Kept(2) is once
        // more the newest.
        fs::remove_all(data.path / "gallery");
        // Without this, Boot's make_unique would build the new rig while the old one was still
        // alive, as the assignment destroys the old one last.
        rig.reset();
    }
}

}  // namespace
}  // namespace scene
