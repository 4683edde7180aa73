#include "ui/UIHandlerList.h"

namespace ui {

void UIHandlerList::Add(std::function<void()> fn) {
    if (!fn) return;
    Entry entry;
    entry.plain = std::move(fn);
    entries.push_back(std::move(entry));
}

void UIHandlerList::AddBound(engine::Component* target,
                             std::function<void(engine::Component&)> call) {
    if (!target) return;
    Entry entry;
    entry.target = target;
    entry.bound = true;
    entry.member = std::move(call);
    entries.push_back(std::move(entry));
}

void UIHandlerList::Invoke() const {
    // A copy, so a handler can change the list (or destroy its owner) while the run goes on.
    std::vector<Entry> snapshot = entries;
    for (const Entry& entry : snapshot) {
        if (!entry.bound) {
            entry.plain();
        } else if (engine::Component* target = entry.target.Get()) {
            entry.member(*target);
        }
    }
}

}  // namespace ui
