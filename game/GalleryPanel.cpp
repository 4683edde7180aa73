/*
 * Shows the saved plate pictures as a grid of thumbnails, with a large view that can be trashed or
 * shared. Start takes the file list, Update turns it into plates one file at a time, and Rebuild
 * makes the thumbnails anew after each change. A plate's position in plates is also its
 * thumbnail's index and the value of shown, where -1 means no large view, so a change to plates
 * must be followed by a Rebuild.
 */
#include "game/GalleryPanel.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageFile.h"
#include "engine/system/Application.h"
#include "game/PlateGallery.h"
#include "game/ScreenActions.h"
#include "ui/TweenScale.h"
#include "ui/UIGrid.h"

namespace game {

void GalleryPanel::Start() {
    HideCrossPromo();
    if (std::optional<PlateGallery> gallery = PlateGallery::Current()) files = gallery->Pictures();
    // Settles the empty frame at once, since Update never rebuilds when there is nothing to load.
    Rebuild();
}

void GalleryPanel::Update() {
    // One picture a frame.
    if (IsLoaded()) return;
    // The position advances even when the read fails, so an unreadable file is tried once and
    // skipped.
    const std::filesystem::path file = files[next++];
    engine::TexturePtr picture = engine::ImageFile::LoadPng(file);
    const bool read = picture && !picture->IsPlaceholder();
    if (read) plates.push_back({file, std::move(picture)});
    // A failed last file still rebuilds, because the empty frame can only appear once loading has
    // ended.
    if (read || IsLoaded()) Rebuild();
}

// The thumbnails again from the plates read so far: one column of kRows a grid cell.
void GalleryPanel::Rebuild() {
    SetShown(emptyFrame, plates.empty() && IsLoaded());
    engine::GameObject* gridObject = grid.Get();
    engine::GameObject* slot = thumbSlot.Get();
    if (!gridObject || !slot) return;
    // The old columns leave the grid at once (their destruction waits for the end of the frame),
    // so the grid lays out only the new ones.
    engine::Scene& scene = gridObject->scene();
    // Copied, because SetParent changes the child list during the loop.
    const std::vector<engine::Transform*> old = gridObject->transform().children();
    for (engine::Transform* child : old) {
        child->SetParent(&transform(), false);
        child->gameObject().SetActive(false);
        scene.Destroy(&child->gameObject());
    }
    engine::GameObject* column = nullptr;
    for (size_t index = 0; index < plates.size(); ++index) {
        const size_t row = index % kRows;
        if (row == 0)
            column = scene.CreateObject("Column" + std::to_string(index / kRows), gridObject);
        engine::GameObject* thumb = scene.Clone(*slot, column, [&](engine::GameObject& copy) {
            copy.name = "Plate" + std::to_string(index + 1);
            // Row 0 sits half a rowHeight above the column's origin, row 1 half below.
            copy.transform().localPosition = {0, rowHeight * (0.5f - static_cast<float>(row)), 0};
        });
        if (auto* link = thumb->GetComponent<GalleryThumb>()) {
            link->panel = this;
            link->index = index;
        }
        for (engine::Transform* child : thumb->transform().children())
            if (auto* picture = child->gameObject().GetComponent<ui::UITexture>())
                picture->mainTexture = plates[index].picture;
        thumb->SetActive(true);
    }
    if (auto* layout = gridObject->GetComponent<ui::UIGrid>()) layout->Reposition();
}

// An index past the end is ignored.
void GalleryPanel::ThumbClicked(size_t index) {
    if (index >= plates.size()) return;
    shown = static_cast<int>(index);
    if (ui::UITexture* picture = largePicture.Get()) picture->mainTexture = plates[index].picture;
    Show(large);
    if (large)
        if (auto* pop = large->GetComponentInChildren<ui::TweenScale>(true)) {
            pop->ResetToBeginning();
            pop->PlayForward();
        }
    if (SoundManager* sound = Sounds()) sound->PlaySparkleSound();
}

void GalleryPanel::CloseLarge() {
    PlayClick();
    shown = -1;
    Hide(large);
}

void GalleryPanel::TrashBtnClicked() {
    PlayClick();
    if (shown < 0) return;
    const std::filesystem::path file = plates[static_cast<size_t>(shown)].file;
    // The action may run after the panel is gone or its view has changed, so it holds a Ref and
    // the file, then checks both. If another plate is open by then, nothing is removed.
    engine::Ref<GalleryPanel> self(this);
    ThroughGate([self, file] {
        GalleryPanel* panel = self.Get();
        if (!panel || panel->shown < 0 ||
            panel->plates[static_cast<size_t>(panel->shown)].file != file)
            return;
        panel->RemoveShown();
    });
}

// Needs shown to be 0 or more. The plate leaves the screen even if its file could not be removed.
// Later plates move down one, so index 3 becomes 2 when 2 is removed, and Rebuild renews the
// thumbnails' indices.
void GalleryPanel::RemoveShown() {
    const size_t index = static_cast<size_t>(shown);
    if (std::optional<PlateGallery> gallery = PlateGallery::Current()) {
        if (!gallery->Remove(plates[index].file))
            engine::Log::Warning("game: the gallery picture " + plates[index].file.string() +
                                 " could not be removed");
    }
    plates.erase(plates.begin() + static_cast<std::ptrdiff_t>(index));
    shown = -1;
    Hide(large);
    Rebuild();
}

void GalleryPanel::ShareBtnClicked() {
    PlayClick();
    if (shown < 0) return;
    // The path is copied, so sharing does not depend on the panel or on shown.
    const std::string file = plates[static_cast<size_t>(shown)].file.string();
    ThroughGate([file] {
        if (engine::Application* app = engine::CurrentServices().application) app->ShareFile(file);
    });
}

void GalleryPanel::PlayBtnClicked() {
    PlayClick();
    auto* navigation = GameNavigationController::Instance();
    if (!navigation) return;
    // Unwinding first puts the egg station over the main menu instead of over the gallery.
    navigation->PopMenuToState(GameState::MainMenu);
    navigation->PushPanel(GameState::CookingEgg);
}

}  // namespace game
