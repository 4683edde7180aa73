// The dial that shows a wait filling (after the pepper, in the toaster): a round face with eight
// lights around it, lit clockwise from the top as the seconds pass (behaviours::ProgressDial).
// It starts hidden; the screen shows it when the wait begins and hides it when the wait is over.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace scene {

engine::GameObject* AddWaitDial(engine::GameObject* parent, const std::string& name,
                                engine::Vec3 at, int depth, float seconds);

}  // namespace scene
