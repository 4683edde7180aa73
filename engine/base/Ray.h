// A ray: an origin and a direction, as cameras build them for screen points and ray casts use
// them.
#pragma once

#include "engine/base/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length when built by a camera or Ray::Through
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    // The ray from `origin` towards `towards`; a zero direction when the two are equal.
    static Ray Through(Vec3 origin, Vec3 towards) {
        Vec3 d = towards - origin;
        float len = d.Length();
        return {origin, len > 0 ? d / len : Vec3{}};
    }
};

}  // namespace engine
