/*
 * Answers the menu's buttons: each plays the click, then pushes a state or opens a link. The links
 * are built at the tap from the settings current at that moment.
 */
#include "game/MainMenuPanel.h"

#include "game/GameSettings.h"
#include "game/ScreenActions.h"
#include "services/HubSettings.h"
#include "services/NorqUrl.h"

namespace game {

std::string MainMenuPanel::RateLink() {
    return "market://details?id=" + services::HubSettings::Current().packageName;
}

std::string MainMenuPanel::PercentEncoded(std::string_view text) {
    return services::NorqUrl::EncodePathSegment(text);
}

std::string MainMenuPanel::MoreGamesLink() {
    // Only the name is encoded, since the "pub:" before it belongs to the query. A name "A & B"
    // gives "pub:A%20%26%20B".
    return "market://search?q=pub:" + PercentEncoded(GameSettings::Current().publisherStoreName);
}

void MainMenuPanel::Start() {
    HideCrossPromo();
    if (SoundManager* sound = Sounds()) sound->StopInGameLoop();
}

void MainMenuPanel::PlayBtnClicked() {
    PlayClick();
    Push(GameState::CookingEgg);
}

void MainMenuPanel::GalleryBtnClicked() {
    PlayClick();
    Push(GameState::Gallery);
}

void MainMenuPanel::RateUsBtnClicked() {
    PlayClick();
    OpenLink(RateLink());
}

void MainMenuPanel::MorefunBtnClicked() {
    PlayClick();
    OpenLink(MoreGamesLink());
}

}  // namespace game
