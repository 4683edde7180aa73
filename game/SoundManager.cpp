/*
 * Drives two audio sources: music and one-shots go through the main one, looked up on the object
 * at each call, and cooking noises through the loop one. Choosing music merely sets a clip; Start
 * is where the main source is set playing.
 */
#include "game/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace game {

engine::AudioSource* SoundManager::MainSource() const {
    return gameObject()->GetComponent<engine::AudioSource>();
}

void SoundManager::Awake() {
    // Singleton sets this just for an instance it creates itself; one placed in a scene gets it
    // here.
    gameObject()->SetSurviveSceneChanges(true);
}

void SoundManager::Start() {
    if (!MainSource())
        engine::Log::Warning("game: '" + gameObject()->name +
                             "' has no audio source; music and effects stay silent");
    if (!inGameLoopAudioSource)
        engine::Log::Warning("game: no loop audio source is set; cooking noises stay silent");
    if (isMultipleSounds)
        PlayMenuBackgroundSound();
    else
        PlayBackgroundSound();
    // Comes after the clip is chosen, so that playback starts with the right music.
    if (engine::AudioSource* main = MainSource(); main && !main->IsPlaying()) main->Play();
}

void SoundManager::StopInGameLoop() {
    if (engine::AudioSource* loop = inGameLoopAudioSource.Get()) loop->Stop();
}

void SoundManager::PlayMuteSound() {
    // Recorded even when there is no main source to mute.
    isSound = false;
    if (engine::AudioSource* main = MainSource()) main->SetMute(true);
}

void SoundManager::PlayUnMuteSound() {
    isSound = true;
    if (engine::AudioSource* main = MainSource()) main->SetMute(false);
}

void SoundManager::SetMainClip(const Clip& clip) {
    if (!clip) return;
    if (engine::AudioSource* main = MainSource()) main->SetClip(clip);
}

void SoundManager::PlayLoop(const Clip& clip) {
    // Stops before the clip test, so an empty clip silences the old noise instead of leaving it
    // running.
    StopInGameLoop();
    if (!clip) return;
    if (engine::AudioSource* loop = inGameLoopAudioSource.Get()) {
        loop->SetClip(clip);
        loop->Play();
    }
}

void SoundManager::PlayOneShot(const Clip& clip) {
    if (!clip) return;
    if (engine::AudioSource* main = MainSource()) main->PlayOneShot(clip);
}

}  // namespace game
