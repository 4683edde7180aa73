// The sound manager on the recording audio backend: music at start, the loop source, one-shots
// over the music, and mute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestFiles.h"
#include "game/SoundManager.h"
#include "support/HeadlessWorld.h"

namespace game {
namespace {

using Kind = engine::AudioEvent::Kind;

// Checks SoundManager through the events that the recording audio backend keeps for each source.
// The first test builds the object by hand to see which music starts; the others share a fixture
// with a second source for loop sounds. Each test sets its clips before running one frame, because
// the music starts in that frame. Most then clear the events, so that only the calls under test
// are compared.
TEST(SoundManager, StartPlaysTheMenuOrTheGameMusicOnTheMainSource) {
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu music" : "game music");
        testsupport::HeadlessWorld run;
        engine::GameObject* object = run.scene().CreateObject("SoundManager");
        auto* source = object->AddComponent<engine::AudioSource>();
        auto* manager = object->AddComponent<SoundManager>();
        manager->isMultipleSounds = menu;
        // Both clips share the same samples, so the name given at loading is what tells them apart
        // below.
        std::vector<uint8_t> wav = engine::testing::MakeWavSeconds(2);
        manager->menuBGSound = run.audio.LoadClipFromMemory("menu", wav);
        manager->gameBGSound = run.audio.LoadClipFromMemory("game", wav);
        run.Frames(1);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->Clip()->Name(), menu ? "menu" : "game");
        // Nothing in this test asks for the object to be kept, so the manager must have done it.
        EXPECT_TRUE(object->SurvivesSceneChanges());
    }
}

// Puts the manager beside the main source and hands it the loop source on a second object. No salt
// clip is set and isMultipleSounds keeps its default, which the one-shot test relies on. The
// component pointers do not own anything: the objects belong to the world's scene.
class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* object = world.scene().CreateObject("SoundManager");
        main = object->AddComponent<engine::AudioSource>();
        main->SetLoop(true);
        loop = world.scene().CreateObject("Loop", object)->AddComponent<engine::AudioSource>();
        loop->SetLoop(true);
        sound = object->AddComponent<SoundManager>();
        sound->inGameLoopAudioSource = loop;
        // The music is much longer than the effects, so it is still playing when a test checks it.
        sound->menuBGSound = Clip("menu", 30);
        sound->gameBGSound = Clip("game", 30);
        sound->sizzlingSound = Clip("sizzle", 4);
        sound->blenderSound = Clip("blender", 4);
        sound->buttonClickSound = Clip("click", 0.2);
        sound->eatingSound = Clip("eat", 0.5);
    }
    SoundManager::Clip Clip(const std::string& name, double seconds) {
        std::vector<uint8_t> wav = engine::testing::MakeWavSeconds(seconds);
        return world.audio.LoadClipFromMemory(name, wav);
    }
    // "kind clip" for every event of one source since the last Clear.
    std::vector<std::string> EventsOf(const engine::AudioSource* source) {
        std::vector<std::string> out;
        // The backend keeps the events of all sources in one list, so they are picked out by
        // source id, in the order they happened.
        for (const engine::AudioEvent& e : world.recording().Events())
            if (e.source == source->SourceId())
                out.push_back(std::string(engine::ToString(e.kind)) + " " + e.clip);
        return out;
    }
    void Clear() { world.recording().ClearEvents(); }

    testsupport::HeadlessWorld world;
    engine::AudioSource* main = nullptr;
    engine::AudioSource* loop = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(Sounds, ALoopSoundRestartsAndReplacesTheRunningOne) {
    world.Frames(1);
    Clear();
    sound->PlaySizzlingSound();
    sound->PlaySizzlingSound();
    sound->PlayBlenderSound();
    // The first play finds nothing to stop. Each later call adds a stop and a play, even for the
    // same clip: 1 + 2 + 2 = 5 events.
    EXPECT_EQ(EventsOf(loop), (std::vector<std::string>{"play sizzle", "stop sizzle", "play sizzle",
                                                        "stop sizzle", "play blender"}));
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_TRUE(main->IsPlaying());  // the music runs on underneath
    sound->StopInGameLoop();
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Sounds, AnEmptyLoopClipStopsTheLoopAndPlaysNothing) {
    world.Frames(1);
    sound->PlayBlenderSound();
    // Cleared while the blender is running, so the next call has a loop to stop but nothing to
    // start.
    sound->sizzlingSound = nullptr;
    Clear();
    sound->PlaySizzlingSound();
    EXPECT_EQ(EventsOf(loop), std::vector<std::string>{"stop blender"});
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Sounds, OneShotsOverlapTheMusicWithoutReplacingIt) {
    world.Frames(1);
    Clear();
    sound->PlayButtonClickSound();
    sound->PlayEatingSound();
    sound->PlaySaltSound();  // no clip: nothing
    // No play or stop appears between the one-shots, so the music was never restarted.
    EXPECT_EQ(EventsOf(main), (std::vector<std::string>{"one-shot click", "one-shot eat"}));
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_EQ(main->Clip()->Name(), "game");  // isMultipleSounds is off
    // No frame has run since the one-shots began, so even the 0.2 second click still holds its
    // voice. The idle loop source holds none.
    EXPECT_EQ(world.audio.VoiceCount(), 3u);  // music, click, eat
}

TEST_F(Sounds, MuteSilencesTheMainSourceOnlyUntilUnmuted) {
    world.Frames(1);
    sound->PlaySizzlingSound();
    // Drops the sizzle's play event, leaving the mute and the one-shot as the two events indexed
    // below.
    Clear();
    sound->PlayMuteSound();
    EXPECT_FALSE(sound->isSound);
    sound->PlayButtonClickSound();
    const std::vector<engine::AudioEvent>& events = world.recording().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Mute);
    EXPECT_EQ(events[0].source, main->SourceId());
    // A muted one-shot is still issued and recorded, only marked as muted, not skipped.
    EXPECT_EQ(events[1].kind, Kind::OneShot);
    EXPECT_TRUE(events[1].muted);
    // The mute applies to the main source alone, so the sizzle goes on sounding.
    EXPECT_FALSE(loop->Mute());
    EXPECT_TRUE(loop->IsPlaying());

    sound->PlayUnMuteSound();
    EXPECT_TRUE(sound->isSound);
    EXPECT_FALSE(main->Mute());
    EXPECT_EQ(world.recording().Events().back().kind, Kind::Unmute);
}

}  // namespace
}  // namespace game
