// Frame-by-frame animation of a sprite widget: shows `frames` (sprite names) one after the other
// at `framerate` frames per second (negative: backwards; 0: frozen), on unscaled time unless
// ignoreTimeScale is cleared. With `loop` it wraps around; without, it disables itself when the
// next frame would fall off the end, and a later Play() starts over.
//
// The target is the sprite widget on the same object, found on first use; without one the
// component disables itself. isPlaying is the component's enabled flag. An empty frame list
// disables the component on its next update.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui {
class UISprite;
}

namespace behaviours {

class SpriteAnimation : public engine::Component {
  public:
    int framerate = 20;
    bool ignoreTimeScale = true;
    bool loop = true;
    std::vector<std::string> frames;
    int mIndex = 0;
    float mUpdate = 0;

    bool isPlaying() const { return enabled(); }
    int framesPerSecond() const { return framerate; }
    void SetFramesPerSecond(int value) { framerate = value; }

    void Play();
    void Pause();
    void ResetToBeginning();
    void UpdateSprite();
    static int RepeatIndex(int val, int max);

  protected:
    void Start() override;
    void Update() override;

  private:
    double Now() const;
    int FramesCount() const { return static_cast<int>(frames.size()); }

    engine::Ref<ui::UISprite> target;
};

}  // namespace behaviours
