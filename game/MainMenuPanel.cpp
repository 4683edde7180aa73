#include "game/MainMenuPanel.h"

#include "engine/base/Settings.h"
#include "game/ScreenActions.h"

namespace game {

namespace {
const engine::Settings* BuildSettings() {
    engine::Engine* current = engine::Engine::Current();
    return current ? current->services().settings : nullptr;
}
}  // namespace

std::string MainMenuPanel::RateLink() {
    const engine::Settings* settings = BuildSettings();
    return "market://details?id=" + (settings ? settings->packageName : std::string());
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
    const engine::Settings* settings = BuildSettings();
    return "market://search?q=pub:" +
           PercentEncoded(settings ? settings->publisherStoreName : std::string());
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
