// The gallery screen's template: the kept plates as a paged grid in the middle (two rows of
// thumbnails in little wooden frames, three columns a page, the arrows either side), the plate
// shown large in a big frame over a veil, with trash and share beside it for the grown-ups, and
// for an empty gallery a big empty frame with a pulsing play button in it. Everything lies
// between the ad bands, right of the button bar's column.
#include "decoration/MyScrollView.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/GalleryPanel.h"
#include "scene/ButtonBar.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"
#include "ui/TweenScale.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIFill.h"
#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIPopUp.h"
#include "ui/UIScrollView.h"

namespace scene {

namespace {
using game::GalleryPanel;
constexpr engine::Vec3 kCentre{60, 0, 0};
constexpr int kPerPage = 3;
constexpr float kColumn = 290;
constexpr float kRow = 190;
constexpr engine::Vec2 kThumbFrame{272, 160};
constexpr engine::Vec2 kThumbPicture{256, 144};
constexpr engine::Vec2 kLargePicture{800, 450};
constexpr int kLargeDepth = 20;

void BuildPages(engine::GameObject* screen, GalleryPanel* panel, engine::Transform* camera) {
    engine::GameObject* area = AddGroup(screen, "Pages", kCentre);
    auto* clip = area->AddComponent<ui::UIPanel>();
    clip->depth = 2;
    clip->clipping = true;
    clip->clipSize = {kColumn * kPerPage, kRow * GalleryPanel::kRows + 20};
    auto* view = area->AddComponent<ui::UIScrollView>();
    view->momentumAmount = 0.3f;

    engine::GameObject* gridObject =
        AddGroup(area, "Grid", {-kColumn * (kPerPage - 1) / 2.0f, 0, 0});
    auto* grid = gridObject->AddComponent<ui::UIGrid>();
    grid->cellWidth = kColumn;
    grid->cellHeight = kRow * GalleryPanel::kRows;
    panel->grid = gridObject;
    panel->columnWidth = kColumn;
    panel->rowHeight = kRow;

    auto* pager = gridObject->AddComponent<decoration::MyScrollView>();
    pager->scrollView = view;
    pager->elementsPerPage = kPerPage;
    pager->movement = decoration::MyScrollView::Movement::Horizontal;
    // The first column's place at page 0 (less a little) and the last column a page shows (plus
    // a little): an arrow shows once a column lies beyond its side.
    pager->previousArrowPosition = ArrowSpace(gridObject, camera, {-10, 0, 0});
    pager->nextArrowPosition =
        ArrowSpace(gridObject, camera, {kColumn * (kPerPage - 1) + 10, 0, 0});
    const float arrowX = kColumn * kPerPage / 2 + 50;
    engine::GameObject* previous =
        AddButton(screen, "PreviousArrow", "arrow_left", kCentre + engine::Vec3{-arrowX, 0, 0}, 8);
    engine::GameObject* next =
        AddButton(screen, "NextArrow", "arrow_right", kCentre + engine::Vec3{arrowX, 0, 0}, 8);
    previous->SetActive(false);
    next->SetActive(false);
    pager->previousArrow = previous->GetComponent<ui::UISprite>();
    pager->nextArrow = next->GetComponent<ui::UISprite>();
    OnClick(previous, pager, &decoration::MyScrollView::PreviousPage);
    OnClick(next, pager, &decoration::MyScrollView::NextPage);

    // The thumbnail the panel copies for each plate: a frame button with the picture in it.
    engine::GameObject* slot =
        AddButton(screen, "PlateSlot", PictureOr("gallery/thumb_frame", "panel_background"),
                  {0, 0, 0}, 3, kThumbFrame);
    slot->AddComponent<ui::UIDragScrollView>();
    AddPicture(slot, "Picture", "", {0, 0, 0}, 4, kThumbPicture);
    auto* thumb = slot->AddComponent<game::GalleryThumb>();
    OnClick(slot, thumb, &game::GalleryThumb::Clicked);
    slot->SetActive(false);
    panel->thumbSlot = slot;
}

void BuildLarge(engine::GameObject* screen, GalleryPanel* panel) {
    engine::GameObject* large = AddGroup(screen, "Large", kCentre);
    large->AddComponent<ui::UIPanel>()->depth = kLargeDepth;
    // The veil catches every tap beside the picture and closes it.
    // A plain fill: far cheaper to draw than a stretched picture of the whole screen.
    engine::GameObject* veil = AddGroup(large, "Veil", -kCentre);
    auto* shade = veil->AddComponent<ui::UIFill>();
    shade->width = 1280;
    shade->height = 720;
    shade->color = {0, 0, 0, 0.55f};
    veil->AddComponent<engine::BoxCollider>()->size = {1280, 720, 0};
    veil->AddComponent<ui::UIButton>();
    OnClick(veil, panel, &GalleryPanel::CloseLarge);
    // The frame and its buttons pop in; the veil under them stays put, so the frames of the
    // pop-in draw only the growing frame anew, not the whole screen.
    engine::GameObject* pop = AddGroup(large, "Pop");
    AddSprite(pop, "Frame", PictureOr("gallery/large_frame", "panel_window"), {0, 0, 0}, 1,
              {840, 490});
    engine::GameObject* picture = AddPicture(pop, "LargePicture", "", {0, 0, 0}, 2, kLargePicture);
    picture->AddComponent<engine::BoxCollider>()->size = {kLargePicture.x, kLargePicture.y, 0};
    picture->AddComponent<ui::UIButton>();
    OnClick(picture, panel, &GalleryPanel::CloseLarge);
    panel->largePicture = picture->GetComponent<ui::UITexture>();
    // The grown-ups' buttons, right of the picture.
    engine::GameObject* trash =
        AddButton(pop, "TrashButton", "button_delete", {510, 85, 0}, 3, {110, 110});
    OnClick(trash, panel, &GalleryPanel::TrashBtnClicked);
    engine::GameObject* share =
        AddButton(pop, "ShareButton", PictureOr("gallery/button_share", "button_more"),
                  {510, -85, 0}, 3, {110, 110});
    OnClick(share, panel, &GalleryPanel::ShareBtnClicked);
    auto* popIn = pop->AddComponent<ui::TweenScale>();
    popIn->from = {0.6f, 0.6f, 1};
    popIn->to = {1, 1, 1};
    popIn->duration = 0.3f;
    popIn->method = ui::Ease::BackOut;
    popIn->SetEnabled(false);
    large->AddComponent<ui::UIPopUp>()->onBack.Add(panel, &GalleryPanel::CloseLarge);
    large->SetActive(false);
    panel->large = large;
}

void BuildEmpty(engine::GameObject* screen, GalleryPanel* panel) {
    engine::GameObject* empty = AddGroup(screen, "EmptyGallery", kCentre);
    AddSprite(empty, "EmptyFrame", PictureOr("gallery/empty_frame", "panel_window"), {0, 0, 0}, 1,
              {560, 400});
    engine::GameObject* play =
        AddButton(empty, "PlayHint", "button_play", {0, 0, 0}, 3, {150, 150});
    AddPulse(play, true, 1.15f);
    OnClick(play, panel, &GalleryPanel::PlayBtnClicked);
    empty->SetActive(false);
    panel->emptyFrame = empty;
}
}  // namespace

game::BasePanel* BuildGallery(engine::GameObject* templates) {
    engine::GameObject* screen = AddScreenTemplate(
        templates, "GalleryPanel", PictureOr("plates/background", "cooking/background"));
    auto* panel = screen->AddComponent<GalleryPanel>();
    engine::GameObject* cameraObject = screen->scene().FindWithTag("Camera");
    BuildPages(screen, panel, cameraObject ? &cameraObject->transform() : nullptr);
    BuildEmpty(screen, panel);
    BuildLarge(screen, panel);
    AddButtonBar(screen, panel);
    return panel;
}

}  // namespace scene
