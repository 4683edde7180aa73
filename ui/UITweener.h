// Base of the tweens: moves a value from `from` to `to` over `duration` seconds after a `delay`,
// shaped by an easing curve. A tween is a component and plays while it is enabled; PlayForward
// and PlayReverse enable it, reaching the end of a Once tween disables it and runs `onFinished`.
//
// The progress (tweenFactor) runs from 0 (`from`) to 1 (`to`) when playing forward and back
// towards 0 in reverse. Styles: Once stops at the end; Loop starts again at the beginning;
// PingPong turns round at each end. Every Play restarts the delay, counted from the call.
// ResetToBeginning puts the value back at `from` (progress 0) without playing.
//
// Time is the game's scaled time (a paused game pauses its tweens) unless ignoreTimeScale is set.
// A duration of 0 or less jumps to the end on the first update.
#pragma once

#include "ui/Easing.h"
#include "ui/UIHandlerList.h"

namespace ui {

class UITweener : public engine::Component {
  public:
    enum class Style { Once, Loop, PingPong };

    Ease method = Ease::Linear;
    Style style = Style::Once;
    float duration = 1;
    float delay = 0;
    bool ignoreTimeScale = false;
    UIHandlerList onFinished;

    float tweenFactor() const { return factor; }
    // +1 playing forward, -1 in reverse.
    int direction() const { return dir; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Plays in the other direction from where it is.
    void Toggle() { Play(dir < 0); }
    void ResetToBeginning();
    // Puts the value at progress `t` (eased) without changing the play state.
    void Sample(float t);

    // The tween currently running its onFinished handlers (none outside them).
    static UITweener* current;

  protected:
    // Applies the eased progress (0 = from, 1 = to; may lie outside for BackOut).
    virtual void OnUpdate(float eased) = 0;
    void Update() override;

  private:
    double Now() const;
    void Finish();

    double factor = 0;
    int dir = 1;
    bool started = false;
    double startTime = 0;
    double lastTime = 0;
};

}  // namespace ui
