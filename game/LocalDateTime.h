// A local calendar date and wall-clock time, precise to the second, with the one text form the
// game stores: "YYYY-MM-DD HH:MM:SS" (for example "2026-03-09 07:05:00").
//
// Differences are wall-clock differences (as a calendar shows them): a daylight-saving change
// between two readings does not shift them. Parse accepts exactly the text form with a real
// date (leap years included) and a time from 00:00:00 to 23:59:59; anything else is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    // The system clock read as local time.
    static LocalDateTime Now();
    static std::optional<LocalDateTime> Parse(std::string_view text);
    std::string ToText() const;

    // Seconds since 1970-01-01 00:00:00 of the same calendar, ignoring time zones.
    int64_t CalendarSeconds() const;
    static LocalDateTime FromCalendarSeconds(int64_t seconds);
    LocalDateTime PlusSeconds(int64_t seconds) const {
        return FromCalendarSeconds(CalendarSeconds() + seconds);
    }
    // Whole days from `earlier` to this, truncated toward zero (negative when `earlier` is later).
    int64_t WholeDaysSince(const LocalDateTime& earlier) const {
        return (CalendarSeconds() - earlier.CalendarSeconds()) / 86400;
    }

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace game
