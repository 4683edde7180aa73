/*
 * Passes an item's presses, releases and drags on to a scroll view, which Target looks up at first
 * use and then keeps.
 */
#include "ui/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "ui/UIScrollView.h"

namespace ui {

UIScrollView* UIDragScrollView::Target() {
    if (!scrollView) scrollView = gameObject()->GetComponentInParent<UIScrollView>();
    return scrollView.Get();
}

void UIDragScrollView::OnPress(bool pressed) {
    if (UIScrollView* view = Target()) view->Press(pressed);
}

void UIDragScrollView::OnDrag(engine::Vec2 delta) {
    if (UIScrollView* view = Target()) view->Drag(delta);
}

}  // namespace ui
