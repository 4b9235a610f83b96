// LocalDateTime: a date and time on the device's local clock, to the second, with the one text form
// the game stores it in ("yyyy-MM-dd HH:mm:ss", invariant digits, e.g. "2024-03-01 23:59:00").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using LocalDateTime = std::chrono::local_seconds;

// The earliest representable moment, 0001-01-01 00:00:00: what a never-written date reads as.
LocalDateTime LocalDateTimeMin();

// Builds a moment from calendar fields; no range check beyond what the calendar types give.
LocalDateTime MakeLocalDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                int second = 0);

// The device's local time now.
LocalDateTime LocalDateTimeNow();

std::string FormatLocalDateTime(LocalDateTime value);
// Accepts exactly the form FormatLocalDateTime writes (a real calendar date, years 1 to 9999).
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

}  // namespace game
