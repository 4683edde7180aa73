// A list of handlers that an SDK stand-in calls when something happens (an ad loaded, closed,
// paid out). Handlers run on the main thread, from the frame loop or from a test control.
//
// A handler is either owned by a component or free. An owned handler dies with its owner: once
// the component is destroyed the event skips and forgets it, so a destroyed adapter is never
// called. One owner keeps at most one handler per event: subscribing again from the same owner
// replaces its earlier handler, so a component that subscribes in its enable hook (which runs
// again after each disable) is still called once per event. A free handler stays until it is
// removed by the id Subscribe returned.
//
// Firing calls the handlers that were subscribed when it began, in subscription order; handlers
// may subscribe or unsubscribe while it runs.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sdk {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const engine::Component& owner, Handler handler) {
        engine::Ref<engine::Component> key(&owner);
        for (Entry& entry : entries) {
            if (entry.owned && entry.owner == key) {
                entry.handler = std::make_shared<Handler>(std::move(handler));
                return;
            }
        }
        entries.push_back(
            Entry{nextId++, true, key, std::make_shared<Handler>(std::move(handler))});
    }

    int Subscribe(Handler handler) {
        int id = nextId++;
        entries.push_back(Entry{id, false, {}, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    void Unsubscribe(const engine::Component& owner) {
        engine::Ref<engine::Component> key(&owner);
        std::erase_if(entries, [&](const Entry& e) { return e.owned && e.owner == key; });
    }
    void Unsubscribe(int id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }

    void Fire(Args... args) {
        Prune();
        std::vector<std::pair<int, std::shared_ptr<Handler>>> snapshot;
        for (const Entry& e : entries) snapshot.emplace_back(e.id, e.handler);
        for (auto& [entryId, handler] : snapshot) {
            // Skip handlers removed, or whose owner died, while earlier ones ran.
            const int id = entryId;  // a structured binding cannot be captured before clang 16
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [wanted = id](const Entry& e) { return e.id == wanted; });
            if (it == entries.end() || (it->owned && !it->owner)) continue;
            if (*handler) (*handler)(args...);
        }
    }

    // Live handlers (owned ones whose owner still exists, and free ones).
    size_t HandlerCount() const {
        return static_cast<size_t>(
            std::count_if(entries.begin(), entries.end(),
                          [](const Entry& e) { return !e.owned || static_cast<bool>(e.owner); }));
    }

  private:
    struct Entry {
        int id;
        bool owned;
        engine::Ref<engine::Component> owner;
        std::shared_ptr<Handler> handler;
    };
    void Prune() {
        std::erase_if(entries, [](const Entry& e) { return e.owned && !e.owner; });
    }
    std::vector<Entry> entries;
    int nextId = 1;
};

}  // namespace sdk
