// Easing curves shared by the tweens, the scale motion and anything else that animates: each
// maps a linear progress from 0 to 1 onto an eased progress that also starts at 0 and ends at 1.
// Progress outside 0..1 is clamped first, so a curve never overshoots its ends (BackOut excepted,
// which overshoots in the middle by design).
#pragma once

namespace ui {

enum class Ease {
    Linear,
    EaseIn,     // starts slowly (quadratic)
    EaseOut,    // ends slowly (quadratic)
    EaseInOut,  // slow at both ends (smoothstep)
    BounceIn,
    BounceOut,  // lands with three small bounces
    BackOut,    // overshoots the end a little, then settles
};

class Easing {
  public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace ui
