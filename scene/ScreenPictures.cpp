#include "scene/ScreenPictures.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/GameNavigationController.h"
#include "ui/PictureLibrary.h"
#include "ui/UIButton.h"
#include "ui/UISprite.h"

namespace scene {

namespace {
void Collect(const engine::GameObject& object, std::vector<std::string>& names) {
    for (ui::UISprite* sprite : object.GetComponents<ui::UISprite>())
        if (!sprite->spriteName.empty()) names.push_back(sprite->spriteName);
    // A button sets its sprite's picture from its state's once it runs.
    for (ui::UIButton* button : object.GetComponents<ui::UIButton>())
        for (const std::string* name : {&button->normalSprite, &button->hoverSprite,
                                        &button->pressedSprite, &button->disabledSprite})
            if (!name->empty()) names.push_back(*name);
}

void CollectTree(const engine::GameObject& object, std::vector<std::string>& names) {
    Collect(object, names);
    for (const engine::Transform* child : object.transform().children())
        CollectTree(child->gameObject(), names);
}

bool UnderAny(const engine::GameObject& object, const std::set<const engine::Transform*>& roots) {
    for (const engine::Transform* at = &object.transform(); at; at = at->parent())
        if (roots.contains(at)) return true;
    return false;
}
}  // namespace

std::vector<std::string> ScreenPictures::KeptFor(game::GameState current) const {
    std::vector<std::string> names = alwaysKept;
    game::GameNavigationController* navigation = game::GameNavigationController::Instance();
    if (!navigation) return names;
    // What shows now outside the templates, what may show of the rest (pop-ups, the hub's
    // objects) but for the screens not shown, and the shown screen whole: its hidden objects show
    // in later steps.
    std::set<const engine::Transform*> templates, notShown;
    for (const engine::Ref<game::BasePanel>& panel : navigation->panels)
        if (panel) templates.insert(&panel->gameObject()->transform());
    const game::BasePanel* shown = navigation->LiveCopy(current);
    const std::vector<engine::GameObject*> objects = gameObject()->scene().AllObjects();
    for (engine::GameObject* object : objects)
        for (game::BasePanel* panel : object->GetComponents<game::BasePanel>())
            if (panel != shown) notShown.insert(&object->transform());
    for (engine::GameObject* object : objects)
        if (!object->IsDestroyPending() && !UnderAny(*object, templates) &&
            (object->activeInHierarchy() || !UnderAny(*object, notShown)))
            Collect(*object, names);
    std::vector<game::GameState> coming{navigation->initialState};
    if (auto next = leadsTo.find(current); next != leadsTo.end())
        coming.insert(coming.end(), next->second.begin(), next->second.end());
    for (game::GameState state : coming)
        for (const engine::Ref<game::BasePanel>& panel : navigation->panels)
            if (panel && panel->state == state) CollectTree(*panel->gameObject(), names);
    return names;
}

void ScreenPictures::Update() {
    game::GameNavigationController* navigation = game::GameNavigationController::Instance();
    if (!navigation || navigation->navigationStack.empty()) return;
    ui::PictureLibrary& pictures = ui::PictureLibrary::Default();
    const game::GameState current = navigation->navigationStack.back();
    // Not in the frame the screen changed, which builds the new screen already.
    if (current != changedTo) {
        changedTo = current;
        return;
    }
    if (current != keptFor) {
        keptFor = current;
        std::vector<std::string> names = KeptFor(current);
        pictures.KeepOnly(std::set<std::string>(names.begin(), names.end()));
        waiting.assign(names.rbegin(), names.rend());
    }
    // A decode on its way is taken in once done, and uploaded in the next frame; the next decode
    // starts after that, so the decoding thread never holds more than one picture.
    if (!decoded.empty()) {
        if (engine::Renderer* renderer = engine().services().renderer)
            renderer->Prepare(decoded.back());
        decoded.pop_back();
        return;
    }
    if (pictures.IsDecoding()) {
        decoded = pictures.TakeDecoded();
        return;
    }
    while (!waiting.empty()) {
        const std::string name = std::move(waiting.back());
        waiting.pop_back();
        if (pictures.IsLoaded(name)) {
            pictures.Get(name);  // held again if it was let go
            continue;
        }
        if (pictures.DecodeAhead(name)) return;
    }
}

}  // namespace scene
