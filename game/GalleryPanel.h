// The gallery screen (state Gallery), opened from the main menu: the plates the gallery keeps
// (game::PlateGallery), newest first, as a paged grid of thumbnails (two rows, `perPage` columns
// a page, the decoration windows' pager moving it a page at a time). The pictures are read one a
// frame after the screen shows, so opening a full gallery never holds a frame up; a file that
// does not read as a picture is left out (the reader logs it) and left in its folder. A tap on a
// thumbnail shows that plate large (`large`, popping in with its tween) with the sparkle sound;
// a tap on it, or the back key (it stands on top as a ui::UIPopUp), closes it. With no plate kept,
// `emptyFrame` shows with its pulsing hint, a tap on which starts a breakfast (the egg station over
// the main menu).
//
// The grown-ups' side, beside the large plate: trash removes the plate shown and share hands its
// file out (the desktop opens its folder, the browser downloads it); both only through the
// grown-ups' gate when it is on (game::ThroughGate).
//
// Scene links: `grid` (the pager's grid object, its children the thumbnail columns), `thumbSlot`
// (an inactive thumbnail button, a GalleryThumb on it and a picture child named "Picture", copied
// for each plate), `large` with its picture `largePicture`, `emptyFrame`.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/BasePanel.h"
#include "ui/UITexture.h"

namespace game {

class GalleryPanel : public BasePanel {
  public:
    GalleryPanel() { state = GameState::Gallery; }

    engine::Ref<engine::GameObject> grid;
    engine::Ref<engine::GameObject> thumbSlot;
    engine::Ref<engine::GameObject> large;
    engine::Ref<ui::UITexture> largePicture;
    engine::Ref<engine::GameObject> emptyFrame;
    float columnWidth = 290;
    float rowHeight = 190;
    static constexpr int kRows = 2;

    struct Plate {
        std::filesystem::path file;
        engine::TexturePtr picture;
    };
    // The plates read so far, newest first.
    const std::vector<Plate>& Plates() const { return plates; }
    // All kept plates have been read (or left out).
    bool IsLoaded() const { return next >= files.size(); }
    // The plate shown large (an index into Plates()); none when closed.
    int ShownIndex() const { return shown; }

    void ThumbClicked(size_t index);
    void CloseLarge();
    void TrashBtnClicked();
    void ShareBtnClicked();
    void PlayBtnClicked();

  protected:
    void Start() override;
    void Update() override;

  private:
    void RemoveShown();
    void Rebuild();

    std::vector<std::filesystem::path> files;
    size_t next = 0;
    std::vector<Plate> plates;
    int shown = -1;
};

// On each thumbnail: which plate it shows; its button calls Clicked.
class GalleryThumb : public engine::Component {
  public:
    engine::Ref<GalleryPanel> panel;
    size_t index = 0;
    void Clicked() {
        if (panel) panel->ThumbClicked(index);
    }
};

}  // namespace game
