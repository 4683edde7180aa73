// Plays the game's music and sound effects, one operation per sound. Reached through
// SoundManager::Instance() (see Singleton).
//
// Two sources: the main one (the AudioSource on this component's object) carries the music and
// every one-shot effect; `inGameLoopAudioSource` carries one looping cooking noise at a time,
// so a sizzle runs under the music and stops on its own. A one-shot never replaces the main
// source's clip: it overlaps the music and other one-shots. Mute affects the main source only;
// the loop source stays audible. Nothing is stored: the mute state lasts for the run.
//
// Start hook: sets the menu music (isMultipleSounds) or the game music as the main clip and
// starts the main source unless it already plays.
// An empty clip makes its operation do nothing (the loop operations still stop the loop first);
// a missing main or loop source is one warning line at start and its operations do nothing.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/Singleton.h"

namespace game {

class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr std::string_view kTypeName = "SoundManager";
    using Clip = std::shared_ptr<engine::AudioClip>;

    engine::Ref<engine::AudioSource> inGameLoopAudioSource;
    bool isMultipleSounds = false;
    bool isSound = true;

    Clip buttonClickSound, saltSound, eatingSound, waterSound, sparkleSound, itemPlaceSound,
        burningFireSound, toasterSound, sizzlingSound, blenderSound, menuBGSound, gameBGSound,
        endGameBGSound;
    // The soft answer to a tap that cannot do anything yet (a step not yet due, a locked item
    // with no video, a tap beside the item window).
    Clip notNowSound;
    // The eaten plate's fanfare, as long as its burst (about three seconds).
    Clip celebrationSound;

    // Set the main source's clip (they do not start it).
    void PlayMenuBackgroundSound() { SetMainClip(menuBGSound); }
    void PlayBackgroundSound() { SetMainClip(gameBGSound); }
    void PlayEndGameSound() { SetMainClip(endGameBGSound); }

    // Loop source: stop the running noise, then play this one from its start.
    void PlaySizzlingSound() { PlayLoop(sizzlingSound); }
    void PlayBlenderSound() { PlayLoop(blenderSound); }
    void StopInGameLoop();

    // One-shots on the main source.
    void PlayButtonClickSound() { PlayOneShot(buttonClickSound); }
    void PlaySaltSound() { PlayOneShot(saltSound); }
    void PlayToasterClickSound() { PlayOneShot(toasterSound); }
    void PlayEatingSound() { PlayOneShot(eatingSound); }
    void PlayItemPlaceSound() { PlayOneShot(itemPlaceSound); }
    void PlayWaterSound() { PlayOneShot(waterSound); }
    void PlaySparkleSound() { PlayOneShot(sparkleSound); }
    void PlayBurningFireSound() { PlayOneShot(burningFireSound); }
    void PlayNotNowSound() { PlayOneShot(notNowSound); }
    void PlayCelebrationSound() { PlayOneShot(celebrationSound); }

    void PlayMuteSound();
    void PlayUnMuteSound();

    engine::AudioSource* MainSource() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SetMainClip(const Clip& clip);
    void PlayLoop(const Clip& clip);
    void PlayOneShot(const Clip& clip);
};

}  // namespace game
