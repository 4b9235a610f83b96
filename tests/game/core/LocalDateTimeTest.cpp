/*
 * Checks the text form of LocalDateTime in both directions: formatting and parsing back gives the
 * same value, and the parser rejects texts that are incomplete, not zero-padded or name no real
 * date and time.
 */
#include <gtest/gtest.h>

#include "game/core/LocalDateTime.h"

namespace game {
namespace {

TEST(LocalDateTime, TextFormRoundTripsToTheSecond) {
    const LocalDateTime cases[] = {
        LocalDateTimeMin(),
        MakeLocalDateTime(2024, 2, 29, 23, 59, 58),
        MakeLocalDateTime(1999, 12, 31, 0, 0, 1),
        MakeLocalDateTime(9999, 12, 31, 23, 59, 59),
    };
    for (LocalDateTime value : cases) {
        const std::string text = FormatLocalDateTime(value);
        SCOPED_TRACE(text);
        ASSERT_EQ(ParseLocalDateTime(text), value);
    }
    EXPECT_EQ(FormatLocalDateTime(LocalDateTimeMin()), "0001-01-01 00:00:00");
    EXPECT_EQ(FormatLocalDateTime(MakeLocalDateTime(2024, 3, 1, 7, 5, 9)), "2024-03-01 07:05:09");
}

TEST(LocalDateTime, RejectsEverythingButTheExactForm) {
    // Covers form as well as range. 2023-02-29 must fail although 2024-02-29 round-trips above,
    // because only 2024 is a leap year.
    const char* bad[] = {
        "",
        "2024-03-01",
        "2024-03-01T07:05:09",
        "2024-3-01 07:05:09",
        "2024-02-30 07:05:09",  // no such day
        "2023-02-29 00:00:00",
        "2024-13-01 00:00:00",
        "2024-03-01 24:00:00",
        "2024-03-01 07:60:00",
        "0000-01-01 00:00:00",
        "2024-03-01 07:05:09 ",
        "+024-03-01 07:05:09",
    };
    for (const char* text : bad) EXPECT_FALSE(ParseLocalDateTime(text).has_value()) << text;
}

}  // namespace
}  // namespace game
