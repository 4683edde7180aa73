// The preference store of the running engine, or none when no engine runs or none is plugged in
// (callers then read defaults and write nothing).
#pragma once

#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"

namespace engine {

inline Preferences* PreferenceStore() {
    return CurrentServices().preferences;
}

}  // namespace engine
