// Turns a scrolling row of items into a paged row with two arrow buttons. It sits on the item
// grid inside a scroll area: the next arrow moves the row on by `elementsPerPage` items, the
// previous arrow moves it back, and each arrow is shown only while there is more content beyond
// it. The movement is the widget kit's spring on the scroll area's panel (SpringPanel); this
// component computes the target offset and switches the arrows every frame.
//
// `currentScrolledElements` starts at 0 and moves in steps of elementsPerPage, held between 0
// and n - elementsPerPage (n: the grid's direct children; with fewer than elementsPerPage
// children it goes negative). Dragging the area does not change it. Paging always moves along x.
// Arrow switching watches x (Horizontal) or y (Vertical) against the scene's thresholds, with
// strict comparisons; Unrestricted and Custom leave the arrows alone.
//
// Failures: no scroll view on the object or above it is a warning in the developer log and the
// component disables itself; a scroll view or panel gone at press time makes the press play its
// click and do nothing else; a grid without children leaves the arrows as they are.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "ui/UIGrid.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"

namespace decoration {

class MyScrollView : public engine::Component {
  public:
    enum class Movement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };

    float springStrength = 8;
    engine::Ref<ui::UIScrollView> scrollView;
    int32_t elementsPerPage = 0;
    int32_t currentScrolledElements = 0;
    engine::Vec3 startingScrollPosition{};
    engine::Ref<ui::UIGrid> grid;
    engine::Ref<ui::UISprite> previousArrow;
    engine::Ref<ui::UISprite> nextArrow;
    Movement movement = Movement::Horizontal;
    engine::Vec3 firstItemPosition{};
    engine::Vec3 lastItemPosition{};
    engine::Vec3 previousArrowPosition{};
    engine::Vec3 nextArrowPosition{};
    engine::Ref<engine::Camera> SceneCamera;

    void NextPage();
    void PreviousPage();
    void MoveBy(engine::Vec3 target);
    void resetArrows();

  protected:
    void Start() override;
    void LateUpdate() override { resetArrows(); }

  private:
    bool HasPanel() const;
    float CellWidth() const { return grid ? grid->cellWidth : 0; }
    engine::Vec3 ViewPosition(engine::Transform& item) const;
};

}  // namespace decoration
