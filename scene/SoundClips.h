// Gives the sound manager its clips: the sounds the build made from assets/sounds/ (one WAV per
// clip, "<data>/sounds/<name>.wav"), loaded through the running engine's audio system. Without
// an audio system nothing is loaded; a missing file is one warning and leaves that clip empty
// (its sound operation then does nothing).
#pragma once

#include <filesystem>

namespace game {
class SoundManager;
}

namespace scene {

std::filesystem::path SoundFolder();
void LoadSoundClips(game::SoundManager& sound);

}  // namespace scene
