#include "scene/SoundClips.h"

#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/base/InstallPaths.h"
#include "engine/core/Engine.h"
#include "game/SoundManager.h"

namespace scene {

std::filesystem::path SoundFolder() {
    return engine::InstallPaths::AssetFolder() / "sounds";
}

void LoadSoundClips(game::SoundManager& sound) {
    engine::AudioSystem* audio = engine::CurrentServices().audio;
    if (!audio) return;
    const std::pair<game::SoundManager::Clip game::SoundManager::*, const char*> clips[] = {
        {&game::SoundManager::buttonClickSound, "button_click"},
        {&game::SoundManager::saltSound, "salt"},
        {&game::SoundManager::eatingSound, "eating"},
        {&game::SoundManager::waterSound, "water"},
        {&game::SoundManager::sparkleSound, "sparkle"},
        {&game::SoundManager::itemPlaceSound, "item_place"},
        {&game::SoundManager::burningFireSound, "burning_fire"},
        {&game::SoundManager::toasterSound, "toaster"},
        {&game::SoundManager::sizzlingSound, "sizzling"},
        {&game::SoundManager::blenderSound, "blender"},
        {&game::SoundManager::menuBGSound, "menu_music"},
        {&game::SoundManager::gameBGSound, "game_music"},
        {&game::SoundManager::endGameBGSound, "end_game_music"},
        {&game::SoundManager::notNowSound, "not_now"},
    };
    for (const auto& [field, name] : clips)
        sound.*field = audio->LoadClip((SoundFolder() / (std::string(name) + ".wav")).string());
}

}  // namespace scene
