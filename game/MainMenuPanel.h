// The main menu, the first screen (state MainMenu): play starts a breakfast at the egg station,
// rate opens the game's store page and more-games the store's list of the publisher's games;
// the gallery button opens the kept plates.
// Both links are fixed in the build ("market://details?id=" + package name, "market://search?q=
// pub:" + the publisher's store name, from the build settings); without settings or an opener
// the link is not opened. The store name is percent-encoded in the link (its blanks would make
// the opener refuse it, an '&' or '#' would end the query), so the setting stays as the store
// spells it. Its start hook hides the cross promotion and ends any cooking noise.
#pragma once

#include <string>
#include <string_view>

#include "game/BasePanel.h"

namespace game {

class MainMenuPanel : public BasePanel {
  public:
    MainMenuPanel() { state = GameState::MainMenu; }

    void PlayBtnClicked();
    void RateUsBtnClicked();
    void MorefunBtnClicked();
    // Opens the gallery of kept plates (state Gallery).
    void GalleryBtnClicked();

    static std::string RateLink();
    static std::string MoreGamesLink();
    // Every byte but the letters, digits and "-._~" as %XX (upper-case hex), as a link's query
    // carries text: the hub's address encoder (services::NorqUrl), so both agree.
    static std::string PercentEncoded(std::string_view text);

  protected:
    void Start() override;
};

}  // namespace game
