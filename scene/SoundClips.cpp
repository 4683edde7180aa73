/*
 * Fills the sound manager's clip fields from one table that pairs each field with a file's base
 * name. The table's position is the index callers use, so loading everything at once and loading
 * clip by clip share the same path and order.
 */
#include "scene/SoundClips.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/base/InstallPaths.h"
#include "engine/core/Engine.h"
#include "game/SoundManager.h"

// The build that packs the sounds names their file type; the desktop's are the WAVs soundgen made.
#ifndef BREAKFAST_SOUND_EXTENSION
#define BREAKFAST_SOUND_EXTENSION ".wav"
#endif

namespace scene {

std::filesystem::path SoundFolder() {
    return engine::InstallPaths::AssetFolder() / "sounds";
}

namespace {

using ClipField = game::SoundManager::Clip game::SoundManager::*;
// A new clip needs only a row here, as the count and the loops follow the table's size. Moving a
// row changes which clip an index loads.
constexpr std::pair<ClipField, const char*> kClips[] = {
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
    {&game::SoundManager::celebrationSound, "celebration"},
};

}  // namespace

size_t SoundClipCount() {
    return std::size(kClips);
}

void LoadSoundClip(game::SoundManager& sound, size_t index) {
    engine::AudioSystem* audio = sound.engine().services().audio;
    // Without an audio system, or with an index past the table, the clip fields stay untouched.
    if (!audio || index >= std::size(kClips)) return;
    const auto& [field, name] = kClips[index];
    // With the default extension, index 1 loads "salt.wav" from the sound folder into `saltSound`.
    sound.*field =
        audio->LoadClip((SoundFolder() / (std::string(name) + BREAKFAST_SOUND_EXTENSION)).string());
}

void LoadSoundClips(game::SoundManager& sound) {
    for (size_t i = 0; i < SoundClipCount(); ++i) LoadSoundClip(sound, i);
}

}  // namespace scene
