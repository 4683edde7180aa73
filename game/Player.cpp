/*
 * Keeps a working score in memory and mirrors it, with the daily bonus entries, in the preference
 * store. Start must load the score before anything changes it, since a later save writes the field
 * over the stored value. Without a store the score still changes in memory, and the bonus steps do
 * nothing.
 */
#include "game/Player.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"

namespace game {

namespace {
constexpr const char* kPlayerScoreKey = "PlayerScore";
constexpr const char* kScoreSetKey = "IsPlayerScoreSet";
constexpr int32_t kDailyVideoBonus = 2;
}  // namespace

engine::Preferences* Player::Store() const {
    return engine().services().preferences;
}

void Player::Start() {
    engine::Preferences* store = Store();
    if (!store) {
        engine::Log::Warning(
            "game: no preference store; the player's score and daily bonus are not kept");
        return;
    }
    // On a first run the field's present value becomes the stored score. The flag is written after
    // the score, so a run cut short between the two saves the score again at the next start.
    if (store->GetString(kScoreSetKey, "") != "True") {
        SavePlayerScore();
        store->SetString(kScoreSetKey, "True");
        store->Save();
    } else {
        score = store->GetInt(kPlayerScoreKey, 0);
    }
    // Runs before the bonus check so that a missing or unreadable date is already replaced by the
    // current time.
    initializeDailyVideoAdCount();
    IsBonusReady();
}

int32_t Player::GetPlayerScore() const {
    engine::Preferences* store = Store();
    return store ? store->GetInt(kPlayerScoreKey, 0) : 0;
}

void Player::SetPlayerScore(int32_t v) {
    score = v;
    SavePlayerScore();
}

void Player::UpdatePlayerScore(int32_t v) {
    score += v;
    SavePlayerScore();
}

void Player::SavePlayerScore() {
    engine::Preferences* store = Store();
    if (!store) return;
    store->SetInt(kPlayerScoreKey, score);
    store->Save();
}

bool Player::DeductPlayerCoins(int32_t v) {
    engine::Log::Info("game: player score before deducting " + std::to_string(v) +
                      " coins: " + std::to_string(score));
    // The 64-bit subtraction cannot overflow before the test. With a score of 5, taking 7 leaves
    // -2 and is refused; taking 5 leaves 0 and succeeds.
    const int64_t left = static_cast<int64_t>(score) - v;
    if (left < 0) return false;
    score = static_cast<int32_t>(left);
    SavePlayerScore();
    return true;
}

// A missing entry gives back `now` without storing it, so the caller counts zero days and grants
// no bonus.
LocalDateTime Player::LastOpened(const LocalDateTime& now) {
    engine::Preferences* store = Store();
    if (!store || !store->HasKey(GAME_LAST_OPENED)) return now;
    const std::string text = store->GetString(GAME_LAST_OPENED);
    if (std::optional<LocalDateTime> last = LocalDateTime::Parse(text)) return *last;
    engine::Log::Warning(std::string("game: stored \"") + GAME_LAST_OPENED + "\" value '" + text +
                         "' is not a date and time; the daily video bonus starts again from now");
    SaveTime(now);
    return now;
}

void Player::initializeDailyVideoAdCount() {
    engine::Preferences* store = Store();
    if (!store) return;
    const LocalDateTime now = Now();
    if (!store->HasKey(GAME_LAST_OPENED)) {
        SaveTime(now);
        return;
    }
    const std::string stored = store->GetString(GAME_LAST_OPENED);
    LastOpened(now);  // rewrites an unreadable entry
    // An entry that holds this very second is written again.
    if (stored == now.ToText()) SaveTime(now);
}

bool Player::IsBonusReady() {
    engine::Preferences* store = Store();
    if (!store) return false;
    const LocalDateTime now = Now();
    const LocalDateTime last = LastOpened(now);
    const int64_t days = now.WholeDaysSince(last);
    engine::Log::Info("game: " + std::to_string(days) +
                      " whole days since the daily video bonus was reset");
    // Opened Monday 10:00, Tuesday 09:00 counts 0 days and Tuesday 10:00 counts 1. A clock set
    // back behind the stored time also stops here.
    if (days < 1) return false;
    store->SetString(GAME_LAST_OPENED, now.ToText());
    store->SetInt(Video_Bonus_Index, kDailyVideoBonus);
    return true;
}

void Player::saveCurrentTime() {
    SaveTime(Now());
}

void Player::SaveTime(const LocalDateTime& now) {
    engine::Preferences* store = Store();
    if (!store) return;
    store->SetString(GAME_LAST_OPENED, now.ToText());
    store->SetInt(Video_Bonus_Index, kDailyVideoBonus);
    store->Save();
}

}  // namespace game
