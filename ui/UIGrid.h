// Lays its children out in cells of `cellWidth` by `cellHeight` UI units, in child order (or by
// name when `sorted`). Horizontal: left to right, a new row below every `maxPerLine` cells (0 =
// one row). Vertical: top to bottom, a new column to the right every `maxPerLine` cells. The first
// cell sits at the grid's origin. Inactive children are skipped when `hideInactive` is set.
//
// Reposition runs at start and whenever it is called; `repositionNow` asks for it on the next
// frame (for instance after children were added).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace ui {

class UIGrid : public engine::Component {
  public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    bool sorted = false;
    bool hideInactive = true;
    bool repositionNow = false;

    // The children that take a cell, in layout order.
    std::vector<engine::Transform*> GetChildList() const;
    void Reposition();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace ui
