/*
 * Converts between calendar fields, a local time point in whole seconds and the fixed 19-character
 * text. MakeLocalDateTime is where the current time, the minimum and parsed text all become a time
 * point, and formatting takes one apart again. The values carry no time zone.
 */
#include "game/core/LocalDateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

using namespace std::chrono;

// Reads exactly `width` digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t width, int& out) {
    if (pos + width > text.size()) return false;
    // Checked before the conversion because from_chars would take a minus sign and would stop
    // quietly at the first non-digit, so "1x" would read as 1.
    for (size_t i = pos; i < pos + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + pos, text.data() + pos + width, out);
    return true;
}

}  // namespace

LocalDateTime LocalDateTimeMin() {
    return MakeLocalDateTime(1, 1, 1);
}

LocalDateTime MakeLocalDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    // A day past the month's end rolls over: 2023-02-30 becomes 2023-03-02. Hours, minutes and
    // seconds are plain additions, so hour 24 lands on the next day.
    const local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

LocalDateTime LocalDateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, not a buffer shared with other calls.
    localtime_r(&now, &local);
    return MakeLocalDateTime(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec);
}

std::string FormatLocalDateTime(LocalDateTime value) {
    // floor rounds towards the past, so a moment before 1970 keeps its own day: one second before
    // the epoch gives 1969-12-31 and 23:59:59.
    const auto date = floor<days>(value);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> clock{value - date};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Year 0 passes ok(), so it is refused separately. The clock fields need their own limits
    // because MakeLocalDateTime would carry 24:00:00 over into the next day.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return MakeLocalDateTime(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, s);
}

}  // namespace game
