// Gives the sound manager its clips: the sounds the build made from assets/sounds/ (one WAV per
// clip, "<data>/sounds/<name>.wav"; the browser build packs them as Ogg Vorbis, "<name>.ogg",
// and says so with BREAKFAST_SOUND_EXTENSION), loaded through the running engine's audio system.
// Without an audio system nothing is loaded; a missing file is one warning and leaves that clip
// empty (its sound operation then does nothing). The clips can be loaded one at a time (a boot that
// spreads its work over frames), in the same order as LoadSoundClips.
#pragma once

#include <cstddef>
#include <filesystem>

namespace game {
class SoundManager;
}

namespace scene {

std::filesystem::path SoundFolder();
void LoadSoundClips(game::SoundManager& sound);
size_t SoundClipCount();
// The clip at `index` (below SoundClipCount()).
void LoadSoundClip(game::SoundManager& sound, size_t index);

}  // namespace scene
