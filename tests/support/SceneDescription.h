// A scene as lines of text, for tests that compare two builds of it: every object in creation
// order with its name, its parent's, whether it is active, its components' types and the
// pictures its sprites name.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "ui/UISprite.h"

namespace testsupport {

inline std::vector<std::string> DescribeScene(engine::Scene& scene) {
    std::vector<std::string> lines;
    for (engine::GameObject* object : scene.AllObjects()) {
        std::string line = object->name + " <" + (object->parent() ? object->parent()->name : "") +
                           "> " + (object->activeSelf() ? "on" : "off");
        for (engine::Component* component : object->GetComponents<engine::Component>())
            line += std::string(" ") + typeid(*component).name();
        for (ui::UISprite* sprite : object->GetComponents<ui::UISprite>())
            if (engine::TexturePtr picture = sprite->MainTexture())
                line += " [" + picture->name + "]";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
