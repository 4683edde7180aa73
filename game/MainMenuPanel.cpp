#include "game/MainMenuPanel.h"

#include "game/GameSettings.h"
#include "game/ScreenActions.h"
#include "services/HubSettings.h"

namespace game {

std::string MainMenuPanel::RateLink() {
    return "market://details?id=" + services::HubSettings::Current().packageName;
}

std::string MainMenuPanel::PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string MainMenuPanel::MoreGamesLink() {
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

void MainMenuPanel::RateUsBtnClicked() {
    PlayClick();
    OpenLink(RateLink());
}

void MainMenuPanel::MorefunBtnClicked() {
    PlayClick();
    OpenLink(MoreGamesLink());
}

}  // namespace game
