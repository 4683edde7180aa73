/*
 * Keeps a count of items scrolled past and springs the panel to the position recorded in Start
 * minus that many cell widths. Targets are therefore absolute, and a press during a running
 * movement adds no drift. Start must run before paging, because it records that position and finds
 * the grid that gives the cell width. The arrows do not use the count: every LateUpdate compares
 * the end items' current positions with the thresholds, so they follow drags too.
 */
#include "decoration/MyScrollView.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ScreenActions.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"

namespace decoration {

void MyScrollView::Start() {
    SceneCamera = gameObject()->scene().FindObjectOfType<engine::Camera>();
    if (!scrollView) scrollView = gameObject()->GetComponentInParent<ui::UIScrollView>();
    if (!scrollView) {
        engine::Log::Warning("MyScrollView requires UIScrollView object in order to work");
        SetEnabled(false);
        return;
    }
    grid = gameObject()->GetComponent<ui::UIGrid>();
    currentScrolledElements = 0;
    if (ui::UIPanel* panel = scrollView->panel())
        startingScrollPosition = panel->transform().localPosition;
}

bool MyScrollView::HasPanel() const {
    return scrollView && scrollView->panel();
}

void MyScrollView::NextPage() {
    game::PlayClick();
    if (!HasPanel()) return;
    currentScrolledElements += elementsPerPage;
    const auto n = static_cast<int32_t>(transform().childCount());
    // Stops at the last full page. With 11 items and 4 a page the count runs 0, 4, 7, and going
    // back gives 3, then 0.
    if (currentScrolledElements > n - elementsPerPage)
        currentScrolledElements = n - elementsPerPage;
    MoveBy({CellWidth() * static_cast<float>(currentScrolledElements), 0, 0});
}

void MyScrollView::PreviousPage() {
    game::PlayClick();
    if (!HasPanel()) return;
    currentScrolledElements -= elementsPerPage;
    if (currentScrolledElements < 1) currentScrolledElements = 0;
    MoveBy({CellWidth() * static_cast<float>(currentScrolledElements), 0, 0});
}

void MyScrollView::MoveBy(engine::Vec3 target) {
    if (!HasPanel()) return;
    // Subtracts because the content moves against the paging direction: 4 cells of 100 units put
    // the panel 400 left of its start.
    ui::SpringPanel::Begin(*scrollView->panel()->gameObject(), startingScrollPosition - target,
                           springStrength);
}

engine::Vec3 MyScrollView::ViewPosition(engine::Transform& item) const {
    engine::Vec3 world = item.position();
    return SceneCamera ? SceneCamera->transform().TransformPoint(world) : world;
}

void MyScrollView::resetArrows() {
    if (!grid) return;
    std::vector<engine::Transform*> items = grid->GetChildList();
    if (items.empty()) return;
    firstItemPosition = ViewPosition(*items.front());
    lastItemPosition = ViewPosition(*items.back());
    auto setShown = [](const engine::Ref<ui::UISprite>& arrow, bool shown) {
        // Runs every frame, so SetActive is called only when the state changes; an unassigned
        // arrow is skipped.
        if (arrow && arrow->gameObject()->activeSelf() != shown)
            arrow->gameObject()->SetActive(shown);
    };
    switch (movement) {
        case Movement::Horizontal:
            setShown(previousArrow, firstItemPosition.x < previousArrowPosition.x);
            setShown(nextArrow, lastItemPosition.x > nextArrowPosition.x);
            break;
        case Movement::Vertical:
            // The signs are the reverse of the horizontal case because the vertical list is taken
            // to run downwards, towards smaller y.
            setShown(previousArrow, firstItemPosition.y > previousArrowPosition.y);
            setShown(nextArrow, lastItemPosition.y < nextArrowPosition.y);
            break;
        default:
            break;
    }
}

}  // namespace decoration
