/*
 * Checks reading a table with one field per row into a struct: the id cell picks the field and the
 * value cell fills it. Tuning supplies the field table, ErrorOf turns a ContentError into text,
 * and the tests cover defaults, logged gaps, other column positions and the exact fault messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/data/CSVSerializer.h"

namespace game {
namespace {

struct Tuning {
    int32_t lives = 3;
    float speed = 0;
    std::string title;
    bool hard = false;
    // Listed as not a cell: a table without it logs Miss cache, while a row naming it is a fault.
    const void* cache = nullptr;

    static const CsvFieldTable<Tuning>& CsvFields() {
        static const CsvFieldTable<Tuning> fields = {
            CsvCell("lives", &Tuning::lives), CsvCell("speed", &Tuning::speed),
            CsvCell("title", &Tuning::title), CsvCell("hard", &Tuning::hard),
            CsvNotACell<Tuning>("cache"),
        };
        return fields;
    }
};

std::string ErrorOf(std::string_view text, int idCol = 0, int valueCol = 1) {
    try {
        CSVSerializer::DeserializeIdValue<Tuning>(text, "tuning", idCol, valueCol);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(CsvIdValue, FieldsComeFromTheirRowsAndMissingOnesAreLogged) {
    engine::log::Capture log;
    const Tuning t = CSVSerializer::DeserializeIdValue<Tuning>(
        "key,value\n"
        "speed  ,2.5\n"  // trailing spaces of the id are cut
        "title,\"Hello, world\"\n"
        "unknown,9\n"
        "hard\n"  // no value cell: the default stays
        ",ignored\n",
        "tuning");
    EXPECT_EQ(t.speed, 2.5f);
    EXPECT_EQ(t.title, "Hello, world");
    EXPECT_EQ(t.lives, 3);
    EXPECT_FALSE(t.hard);
    EXPECT_TRUE(log.Contains("Miss lives"));
    EXPECT_TRUE(log.Contains("Miss cache"));
    EXPECT_FALSE(log.Contains("Miss speed"));
    // The hard row exists without a value, so its default stays but it does not count as missing;
    // lives has no row at all.
    EXPECT_FALSE(log.Contains("Miss hard"));
}

TEST(CsvIdValue, OtherColumnsCanHoldTheIdAndTheValue) {
    engine::log::Capture quiet;
    // Column numbers count from 0: id 2 and value 0 make the row 7,x,lives set lives to 7.
    const Tuning t = CSVSerializer::DeserializeIdValue<Tuning>("v,note,k\n7,x,lives\n", "tuning", 2, 0);
    EXPECT_EQ(t.lives, 7);
}

TEST(CsvIdValue, Faults) {
    engine::log::Capture quiet;
    // Ids are compared after trimming, so lives with a trailing space repeats row 2. Positions in
    // messages count from 1 with the header as row 1, hence 3:1.
    EXPECT_EQ(ErrorOf("k,v\nlives,1\nlives ,2\n"),
              "tuning:3:1: column 'k', cell 'lives ': repeats the id of row 2");
    EXPECT_EQ(ErrorOf("k,v,id\nlives,1,a\nspeed,2\n", 2, 1),
              "tuning:3:3: column 'id', no cell: the row does not reach the id column");
    EXPECT_EQ(ErrorOf("k,v\nlives,many\n"),
              "tuning:2:2: column 'v', cell 'many': not a 32-bit integer: only decimal digits and a sign are "
              "allowed");
    EXPECT_EQ(
        ErrorOf("k,v\ncache,1\n"),
        "tuning:2:1: column 'k', cell 'cache': names the field 'cache', which is not read from a table");
    EXPECT_EQ(ErrorOf(""), "tuning: no header row: the table is empty");
}

}  // namespace
}  // namespace game
