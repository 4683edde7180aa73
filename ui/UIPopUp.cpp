/*
 * Keeps one process-wide list of handles to enabled pop-ups: enabling appends to it, disabling
 * removes from it. Queries filter the list by scene and take the last match as the topmost, whose
 * handlers the back key runs.
 */
#include "ui/UIPopUp.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ui {

namespace {
// Every pop-up up, of every scene, in the order they were shown.
std::vector<engine::Ref<UIPopUp>>& Shown() {
    // Built on the first call, so it is ready even if used during static initialisation.
    static std::vector<engine::Ref<UIPopUp>> shown;
    return shown;
}

// The live pop-ups of `scene`, oldest first; drops the destroyed ones on the way.
std::vector<UIPopUp*> ShownIn(const engine::Scene& scene) {
    std::vector<engine::Ref<UIPopUp>>& shown = Shown();
    // Must come before the loop below, which dereferences each handle without a check.
    std::erase_if(shown, [](const engine::Ref<UIPopUp>& popUp) { return !popUp; });
    std::vector<UIPopUp*> found;
    for (const engine::Ref<UIPopUp>& popUp : shown)
        if (&popUp->gameObject()->scene() == &scene) found.push_back(popUp.Get());
    return found;
}
}  // namespace

UIPopUp* UIPopUp::Topmost(const engine::Scene& scene) {
    std::vector<UIPopUp*> found = ShownIn(scene);
    return found.empty() ? nullptr : found.back();
}

int UIPopUp::ShownCount(const engine::Scene& scene) {
    return static_cast<int>(ShownIn(scene).size());
}

bool UIPopUp::TakeBack(const engine::Scene& scene) {
    UIPopUp* top = Topmost(scene);
    if (!top) return false;
    top->onBack.Invoke();
    return true;
}

void UIPopUp::OnEnable() {
    std::vector<engine::Ref<UIPopUp>>& shown = Shown();
    // A pop-up already listed keeps its place; one disabled and enabled again goes to the end and
    // becomes its scene's topmost.
    if (std::none_of(shown.begin(), shown.end(),
                     [this](const engine::Ref<UIPopUp>& popUp) { return popUp.Get() == this; }))
        shown.emplace_back(this);
}

void UIPopUp::OnDisable() {
    std::erase_if(Shown(), [this](const engine::Ref<UIPopUp>& popUp) {
        return !popUp || popUp.Get() == this;
    });
}

}  // namespace ui
