/*
 * Writes a line to the developer log and, if a view is found by name at that moment, to its label
 * first; the view is not cached, so it may come and go between calls.
 */
#include "services/Norq.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "ui/UILabel.h"

namespace services {

namespace {
constexpr const char* kLogViewName = "NorqLogScrollView";
constexpr const char* kSeparator = "----------------------------------";  // 34 hyphens

// Gives null when either child or the label component is absent, so Log can warn instead of
// following a null pointer.
ui::UILabel* ViewLabel(engine::GameObject& view) {
    engine::Transform* first = view.transform().GetChild(0);
    engine::Transform* label = first ? first->GetChild(0) : nullptr;
    return label ? label->gameObject().GetComponent<ui::UILabel>() : nullptr;
}
}  // namespace

void Norq::Log(std::string_view p_text) {
    engine::Engine* current = engine::Engine::Current();
    if (engine::GameObject* view = current ? current->scene().Find(kLogViewName) : nullptr) {
        if (ui::UILabel* label = ViewLabel(*view)) {
            label->text += "\n";
            label->text += kSeparator;
            label->text += "\n" + std::to_string(logCounter) + " - ";
            label->text += p_text;
            // Advanced after the text is appended, so the first line shows 1 and the counter then
            // holds 2.
            ++logCounter;
        } else {
            engine::Log::Warning("services: " + std::string(kLogViewName) +
                                 " has no text label on its first child's first child; the line "
                                 "goes to the developer log only");
        }
    }
    engine::Log::Info("<color=yellow>NORQINFO - \"" + std::string(p_text) + "\"</color>");
}

}  // namespace services
