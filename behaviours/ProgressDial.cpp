#include "behaviours/ProgressDial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace behaviours {

void ProgressDial::OnEnable() {
    shownAt = engine().time().time();
    lit = -1;
    Light(0);
}

void ProgressDial::Update() {
    const int count = static_cast<int>(transform().children().size());
    if (count == 0) return;
    const double elapsed = engine().time().time() - shownAt;
    // A hair of slack so the last light is on in the frame the wait ends, as the timed
    // callback fires in the first frame whose time has reached its due time.
    const double share = seconds > 0 ? (elapsed + 1e-6) / seconds : 1.0;
    Light(static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * count)));
}

void ProgressDial::Light(int count) {
    if (count == lit) return;
    lit = count;
    int index = 0;
    for (engine::Transform* child : transform().children())
        child->gameObject().SetActive(index++ < count);
}

}  // namespace behaviours
