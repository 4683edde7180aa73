// Operations on the widget tree.
//
// AddChild copies a template object (with its subtree and components) as the last child of a
// parent: the copy sits at the parent's origin (local position zero, no local rotation, unit
// local scale) and takes the parent's layer, across its whole subtree. A template that is
// inactive gives an inactive copy. Without a parent nothing is made and the call logs an error.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace ui {

class UITools {
  public:
    static engine::GameObject* AddChild(engine::GameObject* parent,
                                        const engine::GameObject& prefab);
    // An empty child at the parent's origin, in the parent's layer.
    static engine::GameObject* AddChild(engine::GameObject* parent,
                                        std::string name = "GameObject");
    static void SetLayer(engine::GameObject& object, int layer);
};

}  // namespace ui
