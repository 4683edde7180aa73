// The preference store of the running engine, or none when no engine runs or none is plugged in
// (callers then read defaults and write nothing).
#pragma once

#include "engine/Engine.h"
#include "engine/Preferences.h"

namespace game {

inline engine::Preferences* PreferenceStore() {
    engine::Engine* current = engine::Engine::Current();
    return current ? current->services().preferences : nullptr;
}

}  // namespace game
