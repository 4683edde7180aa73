// The player's score and the daily video bonus, with a fixed clock; and the date-time text the
// bonus stores.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "game/LocalDateTime.h"
#include "game/Player.h"
#include "support/HeadlessWorld.h"

namespace game {
namespace {

// Each test seeds the preference store, lets StartPlayer create a Player and run one frame, then
// checks the store, the player's score and the captured log. Seeding has to come before
// StartPlayer, because the start hook that reads the store runs within that frame. The clock is a
// replaceable function on the player, so a test picks the current time and day boundaries can be
// hit to the second. The tests at the end exercise LocalDateTime alone, whose text form is what
// the bonus saves under VAOpened.
const LocalDateTime kNow{2026, 3, 10, 8, 30, 0};

class PlayerStart : public ::testing::Test {
  protected:
    // Adds the player with the fixed clock and runs its start hook.
    Player* StartPlayer(int32_t sceneScore = 0, LocalDateTime now = kNow) {
        // Score and clock are set between AddComponent and the first frame, so they are in place
        // when the start hook runs.
        player = world.scene().CreateObject("Player")->AddComponent<Player>();
        player->score = sceneScore;
        player->clock = [now] { return now; };
        world.Frames(1);
        return player;
    }
    testsupport::HeadlessWorld world;
    // A reference into world, so it must stay declared after it: members are initialised in
    // declaration order.
    engine::Preferences& store = world.preferences;
    Player* player = nullptr;
};

TEST_F(PlayerStart, FirstRunStoresTheScoreAndStartsTheBonusClock) {
    engine::LogCapture log;
    StartPlayer();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store.GetInt("PlayerScore", -1), 0);
    EXPECT_EQ(store.GetString("IsPlayerScoreSet"), "True");
    EXPECT_EQ(store.GetString("VAOpened"), "2026-03-10 08:30:00");
    EXPECT_EQ(store.GetInt("VAIndex", -1), 2);
    EXPECT_EQ(log.Count("game: 0 whole days since the daily video bonus was reset"), 1u);
    EXPECT_FALSE(store.IsDirty());  // flushed to disk
}

TEST_F(PlayerStart, LaterRunLoadsTheSavedScore) {
    // With this flag set, the stored 40 wins over the 7 placed on the component; without it, the
    // component's score is written to the store instead.
    store.SetString("IsPlayerScoreSet", "True");
    store.SetInt("PlayerScore", 40);
    StartPlayer(7);
    EXPECT_EQ(player->score, 40);
    EXPECT_EQ(player->GetPlayerScore(), 40);
}

struct BonusCase {
    const char* name;
    std::string storedOpened;
    bool resets;
    LocalDateTime now = kNow;
};

class DailyBonus : public PlayerStart, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DailyBonus, ResetsOnlyAfterAWholeDay) {
    store.SetString("IsPlayerScoreSet", "True");
    store.SetString("VAOpened", GetParam().storedOpened);
    // Seeded with 0 because a reset writes 2, so the index shows which branch the start hook took.
    store.SetInt("VAIndex", 0);
    StartPlayer(0, GetParam().now);
    if (GetParam().resets) {
        EXPECT_EQ(store.GetString("VAOpened"), GetParam().now.ToText());
        EXPECT_EQ(store.GetInt("VAIndex", -1), 2);
    } else {
        EXPECT_EQ(store.GetString("VAOpened"), GetParam().storedOpened);
        EXPECT_EQ(store.GetInt("VAIndex", -1), 0);
    }
}

// The limit is 86400 seconds, inclusive. Against 2026-03-10 08:30:00, a stored 2026-03-09 08:30:01
// is 86399 seconds old and stays, while 08:30:00 is exactly a day old and resets. The New Year
// pair repeats this with the year changing in between, and a stored time ahead of the clock is
// kept. The names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Game, DailyBonus,
    ::testing::Values(
        BonusCase{"OneSecondShortOfADay", kNow.PlusSeconds(-86399).ToText(), false},
        BonusCase{"ExactlyADay", kNow.PlusSeconds(-86400).ToText(), true},
        BonusCase{"Weeks", "2026-02-01 23:00:00", true},
        BonusCase{"AcrossTheNewYear", "2025-12-31 09:00:00", true, {2026, 1, 1, 9, 0, 0}},
        BonusCase{
            "ShortOfADayAcrossTheNewYear", "2025-12-31 09:00:01", false, {2026, 1, 1, 9, 0, 0}},
        BonusCase{"InTheFuture", kNow.PlusSeconds(3600).ToText(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerStart, AnUnreadableStoredTimeIsRewrittenWithAWarning) {
    store.SetString("IsPlayerScoreSet", "True");
    store.SetString("VAOpened", "last tuesday");
    store.SetInt("VAIndex", 0);
    // The capture has to exist before StartPlayer, since both messages are logged during the start
    // hook.
    engine::LogCapture log;
    StartPlayer();
    EXPECT_EQ(store.GetString("VAOpened"), kNow.ToText());
    EXPECT_EQ(store.GetInt("VAIndex", -1), 2);
    EXPECT_EQ(log.Count("'last tuesday' is not a date and time"), 1u);
    // The unreadable time is replaced by the current one, so the day count is 0 even though the
    // index is reset.
    EXPECT_EQ(log.Count("game: 0 whole days"), 1u);
}

TEST_F(PlayerStart, DeductingCoinsNeedsEnoughScore) {
    StartPlayer(10);
    // Asking for 11 out of 10 is refused and changes neither the field nor the store; asking for
    // exactly 10 is allowed and leaves 0.
    EXPECT_FALSE(player->DeductPlayerCoins(11));
    EXPECT_EQ(player->score, 10);
    EXPECT_EQ(store.GetInt("PlayerScore", -1), 10);
    EXPECT_TRUE(player->DeductPlayerCoins(10));
    EXPECT_EQ(player->score, 0);
    EXPECT_EQ(store.GetInt("PlayerScore", -1), 0);
    player->UpdatePlayerScore(5);
    player->UpdatePlayerScore(3);
    EXPECT_EQ(player->GetPlayerScore(), 8);
}

TEST(LocalDateTime, TextReadsBackToTheSameSecond) {
    for (const LocalDateTime& t : {LocalDateTime{2024, 2, 29, 23, 59, 59},
                                   LocalDateTime{1999, 12, 31, 0, 0, 0}, LocalDateTime::Now()}) {
        std::optional<LocalDateTime> back = LocalDateTime::Parse(t.ToText());
        // ASSERT rather than EXPECT: it leaves the test before an empty optional is dereferenced
        // below.
        ASSERT_TRUE(back) << t.ToText();
        EXPECT_EQ(*back, t);
    }
    // 2026 is not a leap year, so a day after 28 February is 1 March.
    EXPECT_EQ(LocalDateTime({2026, 2, 28, 12, 0, 0}).PlusSeconds(86400).ToText(),
              "2026-03-01 12:00:00");
}

// Shape and calendar are both checked: 2025-02-29 and 2026-04-31 have the right form but do not
// exist, hour 24 and minute 60 are out of range, and a leading space or a stray last letter fails
// because the whole text must match.
TEST(LocalDateTime, AnythingButTheTextFormWithARealDateIsRejected) {
    for (const char* text : {"", "2026-03-10", "2026-03-10 08:30", "2026/03/10 08:30:00",
                             "2026-03-10T08:30:00", "2025-02-29 08:30:00", "2026-13-01 00:00:00",
                             "2026-04-31 00:00:00", "2026-03-10 24:00:00", "2026-03-10 08:60:00",
                             "2026-03-10 08:30:0x", " 2026-03-10 08:30:00"})
        EXPECT_FALSE(LocalDateTime::Parse(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace game
