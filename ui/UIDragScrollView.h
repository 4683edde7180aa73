// Put on an item inside a scroll view (next to its collider, often beside a button): presses and
// drags that land on the item drag the scroll view (the one set, or the first one above the
// item). A tap still reaches the item's button; a drag does not click it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIEventHandler.h"

namespace ui {

class UIScrollView;

class UIDragScrollView : public engine::Component, public UIEventHandler {
  public:
    engine::Ref<UIScrollView> scrollView;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vec2 delta) override;

  private:
    UIScrollView* Target();
};

}  // namespace ui
