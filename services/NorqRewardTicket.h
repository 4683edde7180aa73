// One rewarded show the hub started, and what it pays: the hub keeps the latest (NorqUtilities.h
// tells when a ticket pays and when it ends). A ticket asked for by a screen holds that screen
// and stays open only while the screen exists.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace services {

class BasicAdNetwork;

struct NorqRewardTicket {
    engine::Ref<BasicAdNetwork> adapter;
    int show = 0;                  // the adapter's number of the show
    std::function<void()> reward;  // empty once the ticket has ended
    bool boundToOwner = false;     // asked for by a screen, which must still exist
    engine::Ref<engine::Component> owner;

    bool Open() const { return static_cast<bool>(reward) && (!boundToOwner || owner); }
};

}  // namespace services
