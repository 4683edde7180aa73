// The boot spread over frames: which runs each frame makes, against its deadline, the pieces
// that start a frame and the pieces that wait.
#include "app/BootPhase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Progress = BootPhase::Progress;
using Clock = scene::BootBudget::Clock;

struct PieceScript {
    std::string name;
    std::vector<Progress> runs;  // what each run answers; the last one repeats
    // True for a piece that must be the first run of its frame; it waits for the next frame if
    // another has run already.
    bool startsFrame = false;
};

struct PhaseCase {
    std::string name;
    std::vector<PieceScript> pieces;
    bool spent;                           // every frame's deadline already past
    std::vector<std::string> framesRuns;  // per frame, the pieces run, one letter a run
};

constexpr Progress D = Progress::Done, M = Progress::More, W = Progress::Waiting;

// Each piece appends its one-letter name when it runs, so a frame's string shows both the order
// and the number of runs: "aaabc" is three runs of a, then b and c.
TEST(BootPhase, RunsPiecesInOrderWithinEachFramesDeadline) {
    const PhaseCase cases[] = {
        {"one run a frame once the deadline is past",
         {{"a", {M, D}}, {"b", {D}}, {"c", {D}}},
         true,
         {"a", "a", "b", "c"}},
        {"every piece in one frame while the deadline lasts",
         {{"a", {M, M, D}}, {"b", {D}}, {"c", {D}}},
         false,
         {"aaabc"}},
        {"a piece that starts a frame waits for the next one",
         {{"a", {D}}, {"b", {D}, true}, {"c", {D}}},
         false,
         {"a", "bc"}},
        {"a piece that starts a frame runs at once as a frame's first",
         {{"a", {D}, true}, {"b", {D}}},
         false,
         {"ab"}},
        {"a waiting piece ends the frame and is asked again the next",
         {{"a", {D}}, {"b", {W, W, D}}, {"c", {D}}},
         false,
         {"ab", "b", "bc"}},
    };
    // In the last case b answers Waiting twice: frame one runs a and b, frame two only b, and
    // frame three gets Done from b and goes on to c, giving "ab", "b", "bc".
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        BootPhase boot;
        std::string runs;
        std::vector<size_t> answered(c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i)
            boot.Add(
                c.pieces[i].name,
                [&c, &runs, &answered, i](const scene::BootBudget&) {
                    runs += c.pieces[i].name;
                    const std::vector<Progress>& script = c.pieces[i].runs;
                    // The index stops at the last entry: {M, D} answers More, then Done for any
                    // later run. Every script needs at least one entry, or size() - 1 would wrap
                    // round.
                    return script[std::min(answered[i]++, script.size() - 1)];
                },
                c.pieces[i].startsFrame);
        std::vector<std::string> frames;
        // The cap makes a boot that never finishes fail the comparison instead of hanging the
        // test; the longest case here needs four frames.
        for (int frame = 0; frame < 20 && !boot.Done(); ++frame) {
            runs.clear();
            // The clock's epoch is a deadline long past, and an hour ahead is one no case can
            // reach, so the result does not depend on the machine's speed.
            const Clock::time_point deadline =
                c.spent ? Clock::time_point{} : Clock::now() + std::chrono::hours(1);
            const bool done = boot.RunFrame(deadline);
            EXPECT_EQ(done, boot.Done());
            frames.push_back(runs);
        }
        EXPECT_EQ(frames, c.framesRuns);
        EXPECT_TRUE(boot.Done());
        EXPECT_EQ(boot.Frames(), static_cast<int>(c.framesRuns.size()));
        // A finished boot runs nothing more.
        runs.clear();
        // Asking again after the end still answers true.
        EXPECT_TRUE(boot.RunFrame(Clock::now() + std::chrono::hours(1)));
        EXPECT_EQ(runs, "");
    }
}

TEST(BootPhase, SummaryNamesTheFramesAndTheLongestRuns) {
    BootPhase boot;
    boot.Add("quick", [](const scene::BootBudget&) { return Progress::Done; });
    // Spins for 20 milliseconds so that its run is clearly longer than that of "quick".
    boot.Add("slow", [](const scene::BootBudget&) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(20);
        while (Clock::now() < until) {
        }
        return Progress::Done;
    });
    // With the deadline already past each frame makes one run, so two pieces take exactly two
    // frames.
    while (!boot.RunFrame(Clock::time_point{})) {
    }
    const std::string summary = boot.Summary();
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(summary.rfind("2 frames, ", 0), 0u) << summary;
    // "quick" must round to 0, while the time of "slow" varies and is left out of the expected
    // text.
    EXPECT_NE(summary.find("(quick 0, slow "), std::string::npos) << summary;
    EXPECT_NE(summary.find("longest runs: slow "), std::string::npos) << summary;
}

}  // namespace
}  // namespace app
