// The player's persisted score (also the coin balance) and the daily video-bonus counter.
// A scene component; its start hook loads or first saves the score and runs the daily bonus
// steps; the other operations are part of its interface for screens that want them.
//
// Preference entries: "PlayerScore" (integer), "IsPlayerScoreSet" ("True" once saved),
// "VAOpened" (local date and time of the last bonus reset, LocalDateTime text) and "VAIndex"
// (set to 2 at each reset).
// The bonus resets when at least one whole day (24 hours of wall-clock time) has passed since
// "VAOpened". A stored "VAOpened" that is not a date and time is treated as absent: a warning
// line, and it is rewritten with the current time.
// `clock` gives the current local date and time; tests replace it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "game/LocalDateTime.h"

namespace engine {
class Preferences;
}

namespace game {

class Player : public engine::Component {
  public:
    static constexpr const char* GAME_LAST_OPENED = "VAOpened";
    static constexpr const char* Video_Bonus_Index = "VAIndex";

    int32_t score = 0;
    std::function<LocalDateTime()> clock = &LocalDateTime::Now;

    // The stored score (not the field).
    int32_t GetPlayerScore() const;
    void SetPlayerScore(int32_t v);
    void UpdatePlayerScore(int32_t v);
    // Writes the score and flushes the store to disk.
    void SavePlayerScore();
    // Takes v coins when the score covers them; false (nothing stored) otherwise.
    bool DeductPlayerCoins(int32_t v);

    void initializeDailyVideoAdCount();
    // True when a whole day has passed and the bonus was reset ("VAOpened" = now, "VAIndex" = 2).
    bool IsBonusReady();
    void saveCurrentTime();

  protected:
    void Start() override;

  private:
    LocalDateTime Now() const { return clock ? clock() : LocalDateTime::Now(); }
    // The preference store of this component's engine (none: nothing is kept).
    engine::Preferences* Store() const;
    // The stored "VAOpened"; `now` when absent; `now` after rewriting it when unreadable.
    LocalDateTime LastOpened(const LocalDateTime& now);
    void SaveTime(const LocalDateTime& now);
};

}  // namespace game
