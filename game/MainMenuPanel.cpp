#include "game/MainMenuPanel.h"

#include "engine/Settings.h"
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

std::string MainMenuPanel::MoreGamesLink() {
    const engine::Settings* settings = BuildSettings();
    return "market://search?q=pub:" + (settings ? settings->publisherStoreName : std::string());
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
