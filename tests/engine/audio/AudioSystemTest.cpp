// The audio system on the recording backend: what sources record, simulated playback, clip
// loading failures and the choice of backend.
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "AudioTestFiles.h"
#include "engine/audio/AudioBackendRecording.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/base/Log.h"
#include "support/Frames.h"

namespace engine {
namespace {

using Kind = AudioEvent::Kind;
using testing::MakeWavSeconds;
using testing::ScopedEnv;

using testsupport::kFrame;

// kind, source, clip, loop, muted: what a test compares; the volume is checked where it matters.
using Summary = std::tuple<Kind, uint32_t, std::string, bool, bool>;

// Volume and frame number are dropped here, so a test that cares about them has to look at the
// event itself.
std::vector<Summary> Summarize(const std::vector<AudioEvent>& events) {
    std::vector<Summary> result;
    for (const auto& e : events) result.emplace_back(e.kind, e.source, e.clip, e.loop, e.muted);
    return result;
}

std::string Describe(const std::vector<AudioEvent>& events) {
    std::string text;
    for (const auto& e : events) text += ToString(e) + "\n";
    return text;
}

// The members depend on their declaration order: the environment variable must be set before
// Create runs, and the record and the clips need the system. Destruction runs in reverse, so the
// variable is restored last. The frame counts in the tests take kFrame as a sixtieth of a second,
// which makes "music" 120 frames long and "pop" 30.
class AudioSystemTest : public ::testing::Test {
  protected:
    ScopedEnv silent{"BREAKFAST_AUDIO", "none"};
    std::unique_ptr<AudioSystem> audio = AudioSystem::Create(true);
    AudioBackendRecording& record = *audio->Recording();
    std::shared_ptr<AudioClip> music = audio->LoadClipFromMemory("music", MakeWavSeconds(2.0));
    std::shared_ptr<AudioClip> pop = audio->LoadClipFromMemory("pop", MakeWavSeconds(0.5));

    // The counter goes up before each call, so the first advance is frame 1, and it carries on
    // across calls within a test.
    void AdvanceFrames(int frames) {
        for (int i = 0; i < frames; ++i) audio->Advance(kFrame, ++frame);
    }
    int64_t frame = 0;
};

TEST_F(AudioSystemTest, RecordsPlaysOneShotsMutesAndThePause) {
    ASSERT_TRUE(music && pop);
    AudioSourceState background;  // the current system's
    AudioSourceState effects;
    const uint32_t bg = background.Id(), fx = effects.Id();

    background.SetClip(music);
    background.SetLoop(true);
    background.Play();
    effects.PlayOneShot(pop);
    effects.PlayOneShot(pop, 0.5f);  // overlaps the first
    AdvanceFrames(1);
    effects.SetMute(true);
    effects.PlayOneShot(pop);
    background.PlayOneShot(pop);  // the mute is the effects source's alone
    audio->SetPaused(true);
    // Two seconds, four times the length of "pop": if the pause did not hold the voices, the
    // one-shots would end here.
    AdvanceFrames(120);
    EXPECT_TRUE(background.IsPlaying());  // paused voices still play
    audio->SetPaused(false);
    effects.SetMute(false);

    // Pause and Resume belong to the whole system, hence source 0 and no clip. The one-shot played
    // after SetMute is recorded as already muted.
    const std::vector<Summary> expected = {
        {Kind::Play, bg, "music", true, false},   {Kind::OneShot, fx, "pop", false, false},
        {Kind::OneShot, fx, "pop", false, false}, {Kind::Mute, fx, "pop", false, true},
        {Kind::OneShot, fx, "pop", false, true},  {Kind::OneShot, bg, "pop", false, false},
        {Kind::Pause, 0, "", false, false},       {Kind::Resume, 0, "", false, false},
        {Kind::Unmute, fx, "pop", false, false},
    };
    EXPECT_EQ(Summarize(record.Events()), expected) << Describe(record.Events());
    // The EXPECT above lets the test go on after a mismatch, so the size is checked before events
    // are read by index.
    ASSERT_EQ(record.Events().size(), expected.size());
    EXPECT_FLOAT_EQ(record.Events()[2].volume, 0.5f);
    EXPECT_EQ(record.Events()[3].frame, 1);
    // Frames keep counting during a pause: 1 before it plus 120 in it.
    EXPECT_EQ(record.Events()[7].frame, 121);
    // Four one-shots of half a second went on during the pause; nothing has ended.
    EXPECT_TRUE(record.EventsOf(Kind::Ended).empty());
    // The looping music and four one-shots, three from the effects source and one from the
    // background.
    EXPECT_EQ(audio->VoiceCount(), 5u);
}

TEST_F(AudioSystemTest, ANonLoopingClipEndsWhenItsLengthHasPlayed) {
    AudioSourceState once, looping;
    once.SetClip(music);
    looping.SetClip(music);
    looping.SetLoop(true);
    once.Play();
    looping.Play();
    once.PlayOneShot(pop);

    // 29 frames are about 0.483 s, just short of the half second. The end must fall exactly on the
    // 30th, so adding up frame times must not come out late through rounding.
    AdvanceFrames(29);
    EXPECT_TRUE(record.EventsOf(Kind::Ended).empty());
    AdvanceFrames(1);  // half a second: the one-shot is over, the clip is not
    EXPECT_EQ(Summarize(record.EventsOf(Kind::Ended)),
              (std::vector<Summary>{{Kind::Ended, once.Id(), "pop", false, false}}));
    EXPECT_TRUE(once.IsPlaying());

    // 30 + 89 = 119 frames, one short of the clip's two seconds.
    AdvanceFrames(89);
    EXPECT_TRUE(once.IsPlaying());
    AdvanceFrames(1);  // two seconds
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(record.EventsOf(Kind::Ended).back().frame, 120);
    // Ten more seconds, five times the clip's length, leave only the looping voice.
    AdvanceFrames(600);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 1u);
}

TEST_F(AudioSystemTest, StopEndsTheClipAndTheSourcesOneShotsOnly) {
    AudioSourceState a, b;
    a.SetClip(music);
    a.Play();
    a.PlayOneShot(pop);
    b.PlayOneShot(pop);
    // Drops the three play events so that only what Stop records is compared; the voices
    // themselves play on.
    record.ClearEvents();

    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 1u);  // b's one-shot plays on
    // The one-shot of the stopped source ends without an event of its own.
    EXPECT_EQ(Summarize(record.Events()),
              (std::vector<Summary>{{Kind::Stop, a.Id(), "music", false, false}}));
    a.Stop();  // nothing left to stop: nothing recorded
    EXPECT_EQ(record.Events().size(), 1u);
}

TEST_F(AudioSystemTest, PlayRestartsTheClipAndTheLoopFlagIsReadThen) {
    AudioSourceState source;
    source.SetClip(pop);
    source.Play();
    // 20 of the clip's 30 frames, so it is still playing and the second Play has to stop it first.
    AdvanceFrames(20);
    // Setting the flag records nothing and leaves the running voice alone: its Stop event below
    // still says it does not loop.
    source.SetLoop(true);
    source.Play();
    // Four lengths of the clip; without the loop an Ended event would follow at the 30th frame.
    AdvanceFrames(120);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Summarize(record.Events()), (std::vector<Summary>{
                                              {Kind::Play, source.Id(), "pop", false, false},
                                              {Kind::Stop, source.Id(), "pop", false, false},
                                              {Kind::Play, source.Id(), "pop", true, false},
                                          }));
}

TEST_F(AudioSystemTest, MissingOrDamagedClipLoadsAsNullAndPlaysAsNothing) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto garbage = dir / "garbage.wav";
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // LoadClip reads them. The RIFF and WAVE marks are in place, but no chunk follows them.
    std::ofstream(garbage) << "RIFF1234WAVEnot really";
    const auto truncated = dir / "truncated.ogg";
    std::ofstream(truncated) << "OggS";

    for (const auto& path : {dir / "missing.wav", garbage, truncated}) {
        SCOPED_TRACE(path.string());
        // A new capture for each path, so the count of one warning holds for each file separately.
        LogCapture log;
        EXPECT_EQ(audio->LoadClip(path.string()), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(path.string()));
    }
    std::filesystem::remove_all(dir);

    AudioSourceState source;
    source.SetClip(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(record.Events().empty());
}

TEST_F(AudioSystemTest, AClipFileLoadsWithItsNameAndLength) {
    const auto path =
        std::filesystem::temp_directory_path() / ("Crunch-" + std::to_string(::getpid()) + ".wav");
    const auto bytes = MakeWavSeconds(0.75);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const auto clip = audio->LoadClip(path.string());
    // Removed before the ASSERT, which would leave the test at once on failure and the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), path.stem().string());
    // 0.75 s at 8000 Hz is exactly 6000 frames, so the length has no rounding to allow for.
    EXPECT_DOUBLE_EQ(clip->Length(), 0.75);
}

TEST_F(AudioSystemTest, SourcesAndClipsOutlivingTheirSystemGoQuiet) {
    AudioSourceState source;
    source.SetClip(music);
    source.Play();
    // From here on `record` refers to a backend that went with its system and must not be used.
    audio.reset();
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    EXPECT_EQ(source.System(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.SetMute(true);
    EXPECT_EQ(music->Name(), "music");  // the clip keeps its name and length
}

TEST_F(AudioSystemTest, AClipOfAnotherSystemIsRefused) {
    // Both systems are alive at once. The source is bound to this one explicitly, while the clip
    // was loaded by the fixture's.
    auto other = std::make_unique<AudioSystem>(std::make_unique<AudioBackendRecording>());
    AudioSourceState source(other.get());
    LogCapture log;
    source.PlayOneShot(pop);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(other->Recording()->Events().empty());
}

TEST(AudioSystemCreate, NeverFailsAndWarnsOnceWhenFallingBackToSilence) {
    // A null value unsets the variable, so the outcome depends on whether the machine has a sound
    // device; the branches below accept either.
    ScopedEnv anyDevice{"BREAKFAST_AUDIO", nullptr};
    LogCapture log;
    auto audio = AudioSystem::Create(true);
    ASSERT_TRUE(audio);
    if (audio->IsHardware()) {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    } else {
        EXPECT_STREQ(audio->BackendName(), "recording");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
}

TEST(AudioSystemCreate, TheSwitchOrNoHardwareWishSelectsRecordingWithoutWarning) {
    struct Case {
        const char* env;
        bool preferHardware;
    };
    // The variable wins over a wish for hardware, and without the variable the wish alone decides.
    // Silence that was asked for is no fallback, so no warning is due.
    for (const Case c : {Case{"none", true}, Case{nullptr, false}}) {
        ScopedEnv env{"BREAKFAST_AUDIO", c.env};
        LogCapture log;
        auto audio = AudioSystem::Create(c.preferHardware);
        EXPECT_STREQ(audio->BackendName(), "recording");
        EXPECT_NE(audio->Recording(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        EXPECT_EQ(AudioSystem::Current(), audio.get());
    }
}

}  // namespace
}  // namespace engine
