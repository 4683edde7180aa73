// Keeps decoded and uploaded the pictures that may show soon, and lets the others go. A frame
// after the navigation's current screen changes, the pictures kept are those named by every picture
// widget and button of the scene outside the screen templates that shows now or may show (the shown
// screen whole, pop-ups, the hub's objects; not the hidden parts of other screens), by the
// templates of the first screen and of the screens the current one leads to (`leadsTo`), and
// `alwaysKept`; the picture library lets go of the rest (PictureLibrary::KeepOnly), which are
// freed with their uploaded copies unless someone still shows them. Pictures to keep that are not
// at hand yet are decoded one at a time on another thread (PictureLibrary::DecodeAhead), each taken
// in and uploaded in frames of their own, so that the next screen's first frame finds them ready
// and no frame waits for a decode.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/GameState.h"

namespace scene {

class ScreenPictures : public engine::Component {
  public:
    std::map<game::GameState, std::vector<game::GameState>> leadsTo;
    std::vector<std::string> alwaysKept;

    // The pictures the scene keeps while `current` shows, in the order they are made ready.
    std::vector<std::string> KeptFor(game::GameState current) const;
    // Pictures still to be made ready.
    size_t Waiting() const { return waiting.size(); }

  protected:
    void Update() override;

  private:
    std::optional<game::GameState> changedTo, keptFor;
    std::vector<std::string> waiting;         // the last one is made ready first
    std::vector<engine::TexturePtr> decoded;  // decoded ahead, to upload
};

}  // namespace scene
