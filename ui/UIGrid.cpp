/*
 * Writes the local positions of the grid's children from a running cell count over the filtered
 * list, so a child that is skipped leaves no gap.
 */
#include "ui/UIGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace ui {

std::vector<engine::Transform*> UIGrid::GetChildList() const {
    std::vector<engine::Transform*> list;
    for (engine::Transform* child : transform().children())
        if (!hideInactive || child->gameObject().activeSelf()) list.push_back(child);
    // The stable sort keeps child order among equal names. Names compare character by character,
    // so "item10" comes before "item2".
    if (sorted)
        std::stable_sort(list.begin(), list.end(), [](engine::Transform* a, engine::Transform* b) {
            return a->gameObject().name < b->gameObject().name;
        });
    return list;
}

void UIGrid::Reposition() {
    repositionNow = false;
    std::vector<engine::Transform*> list = GetChildList();
    int line = 0;
    int along = 0;
    for (engine::Transform* child : list) {
        float z = child->localPosition.z;
        if (arrangement == Arrangement::Horizontal)
            child->localPosition = {cellWidth * along, -cellHeight * line, z};
        else
            child->localPosition = {cellWidth * line, -cellHeight * along, z};
        if (++along >= maxPerLine && maxPerLine > 0) {
            along = 0;
            ++line;
        }
    }
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

}  // namespace ui
