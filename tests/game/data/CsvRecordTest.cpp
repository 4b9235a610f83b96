/*
 * Checks how CSV text becomes typed records: header names are matched to fields, cells are
 * converted by field type, and faults produce a message with their position. Sample is the record
 * type, and its CsvFields table tells the reader which columns it accepts. Read runs the whole
 * path from text to records; ErrorOf runs the same path but returns the message of a ContentError.
 * The case tables build a small text around a single cell, which isolates one conversion at a
 * time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/BeatMode.h"
#include "game/data/CSVSerializer.h"

namespace game {
namespace {

// A column reaches a member only through the member's entry in CsvFields, so a new member needs an
// entry there before a table can fill it.
struct Sample {
    std::string id;
    std::string iconPath;
    int32_t count = 0;
    float speed = 4.5f;  // a declared initial value an empty cell keeps
    bool locked = false;
    BeatMode mode = BeatMode::Gym;
    int16_t small = 0;
    int64_t big = 0;
    std::vector<int32_t> steps;
    std::vector<std::string> tags;
    // Not readable from a table: its CsvNotACell entry makes a column of this name an error, where
    // an unknown name such as extra is simply ignored.
    const void* loaded = nullptr;

    static const CsvFieldTable<Sample>& CsvFields() {
        static const CsvFieldTable<Sample> fields = {
            CsvCell("id", &Sample::id),         CsvCell("iconPath", &Sample::iconPath),
            CsvCell("count", &Sample::count),   CsvCell("speed", &Sample::speed),
            CsvCell("locked", &Sample::locked), CsvCell("mode", &Sample::mode),
            CsvCell("small", &Sample::small),   CsvCell("big", &Sample::big),
            CsvCell("steps", &Sample::steps),   CsvCell("tags", &Sample::tags),
            CsvNotACell<Sample>("loaded"),
        };
        return fields;
    }
};

std::vector<Sample> Read(std::string_view text) {
    return CSVSerializer::Deserialize<Sample>(text, "samples");
}

// Catches ContentError only, so an exception of another type still fails the test. Successful
// reading gives a fixed text, which lets a test state that a header is allowed.
std::string ErrorOf(std::string_view text) {
    try {
        Read(text);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(CsvRecords, OneRecordPerRowMatchedByColumnNameInAnyOrder) {
    const auto records = Read(
        "extra,mode,count,id,speed\n"
        "x,Ghost,3,b1,1.25\n"
        "\n"
        "y,Office,-7,b2,,surplus cell\n"
        "z\n");
    // Three rows follow the header; the blank line gives none. The second row has a sixth cell
    // under no header, which is ignored, and the third reaches only the column extra.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].id, "b1");
    EXPECT_EQ(records[0].mode, BeatMode::Ghost);
    EXPECT_EQ(records[0].count, 3);
    EXPECT_EQ(records[0].speed, 1.25f);
    EXPECT_EQ(records[1].id, "b2");
    EXPECT_EQ(records[1].count, -7);
    EXPECT_EQ(records[1].speed, 4.5f);  // empty cell: the declared initial value
    // A short row keeps the defaults of the fields it does not reach.
    EXPECT_EQ(records[2].id, "");
    EXPECT_EQ(records[2].mode, BeatMode::Gym);
    EXPECT_EQ(records[2].speed, 4.5f);

    EXPECT_TRUE(Read("id,count\n").empty());
    EXPECT_EQ(ErrorOf(""), "samples: no header row: the table is empty");
    EXPECT_EQ(ErrorOf("\r\n\n"), "samples: no header row: the table is empty");
}

TEST(CsvRecords, HeadersFoldOnlyForAllLowerCaseFieldNames) {
    struct Case {
        const char* header;
        bool fillsId;
        bool fillsIconPath;
    };
    // Folding ignores letter case, underscores and surrounding blanks, so i_d reaches id. A field
    // name with a capital is matched exactly: icon_path would fold to iconpath, which is not
    // iconPath, and the column is ignored.
    const Case cases[] = {
        {"Id", true, false},        {"ID", true, false},         {"i_d", true, false},
        {" id ", true, false},      {"iconPath", false, true},   {"iconpath", false, false},
        {"IconPath", false, false}, {"icon_path", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto records = Read(std::string(c.header) + "\nvalue\n");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, c.fillsId ? "value" : "");
        EXPECT_EQ(records[0].iconPath, c.fillsIconPath ? "value" : "");
    }
    // An earlier column keeps a folded key it holds.
    const auto records = Read("ID,id_x,Id\nfirst,,third\n");
    // ID folds to id and takes the field first. Id folds to the same key but finds it taken, so
    // third does not overwrite first, and this is not an error.
    EXPECT_EQ(records[0].id, "first");
}

TEST(CsvRecords, RepeatedHeaderKeysFail) {
    EXPECT_EQ(ErrorOf("count,id,count\n1,a,2\n"),
              "samples:1:3: header 'count': the column name is already taken by column 1 ('count')");
    // id is taken by folding Id; the exact header id then repeats it.
    EXPECT_EQ(ErrorOf("Id,a,b,id\n"),
              "samples:1:4: header 'id': the column name is already taken by column 1 ('Id')");
    // The other way round is allowed: the exact id comes first and Id only adds its own text.
    EXPECT_EQ(ErrorOf("id,Id\n"), "no error");
    EXPECT_EQ(ErrorOf("a,,,b\n"),
              "samples:1:3: header '': the column name is already taken by column 2 ('')");
}

TEST(CsvRecords, AColumnNamedAfterAFieldNotReadFromATableFails) {
    EXPECT_EQ(ErrorOf("id,loaded\n"),
              "samples:1:2: header 'loaded': names the field 'loaded', which is not read from a table");
}

TEST(CsvRecords, CellConversions) {
    struct Case {
        const char* column;
        const char* cell;  // as written in the file
        std::function<bool(const Sample&)> holds;
    };
    // The integer widths follow different rules. The 32-bit count takes only digits and a sign,
    // while the 16-bit and 64-bit fields also accept a decimal form and round it. 9007199254740993
    // is 2 to the power 53 plus 1, which a double cannot hold, so plain digits must reach the
    // 64-bit field without passing through one.
    const Case cases[] = {
        {"count", " 42 ", [](const Sample& s) { return s.count == 42; }},
        {"count", "+7", [](const Sample& s) { return s.count == 7; }},
        {"count", "-2147483648", [](const Sample& s) { return s.count == INT32_MIN; }},
        {"speed", "1.5", [](const Sample& s) { return s.speed == 1.5f; }},
        {"speed", " -2.25e1 ", [](const Sample& s) { return s.speed == -22.5f; }},
        {"speed", "\"1,000.5\"", [](const Sample& s) { return s.speed == 1000.5f; }},
        {"speed", "\"12,345,678\"", [](const Sample& s) { return s.speed == 12345678.0f; }},
        {"speed", ".5", [](const Sample& s) { return s.speed == 0.5f; }},
        {"speed", "5.", [](const Sample& s) { return s.speed == 5.0f; }},
        {"speed", "0.1", [](const Sample& s) { return s.speed == 0.1f; }},  // correctly rounded
        {"locked", "True", [](const Sample& s) { return s.locked; }},
        {"locked", " tRUE ", [](const Sample& s) { return s.locked; }},
        {"locked", "FALSE", [](const Sample& s) { return !s.locked; }},
        {"mode", "Ghost", [](const Sample& s) { return s.mode == BeatMode::Ghost; }},
        {"mode", " 2 ", [](const Sample& s) { return s.mode == BeatMode::Ghost; }},
        {"mode", "RatDance", [](const Sample& s) { return s.mode == BeatMode::RatDance; }},
        {"small", "12", [](const Sample& s) { return s.small == 12; }},
        {"small", "2.5", [](const Sample& s) { return s.small == 2; }},  // a half to the even neighbour
        {"small", "3.5", [](const Sample& s) { return s.small == 4; }},
        {"small", "-2.5", [](const Sample& s) { return s.small == -2; }},
        {"small", "2.51", [](const Sample& s) { return s.small == 3; }},
        {"small", "32767.4", [](const Sample& s) { return s.small == 32767; }},
        {"small", "-32768", [](const Sample& s) { return s.small == -32768; }},
        {"big", "9007199254740993", [](const Sample& s) { return s.big == 9007199254740993LL; }},
        {"big", "-9223372036854775808", [](const Sample& s) { return s.big == INT64_MIN; }},
        {"big", "1.5e3", [](const Sample& s) { return s.big == 1500; }},
        {"big", "0.5", [](const Sample& s) { return s.big == 0; }},
        {"steps", "\"1, 2,3\"",
         [](const Sample& s) {
             return s.steps == std::vector<int32_t>{1, 2, 3};
         }},
        {"steps", "7", [](const Sample& s) { return s.steps == std::vector<int32_t>{7}; }},
        {"tags", "\"a,,b\"",
         [](const Sample& s) {
             return s.tags == std::vector<std::string>{"a", "", "b"};
         }},
        {"id", "\" spaced \"", [](const Sample& s) { return s.id == " spaced "; }},
    };
    for (const Case& c : cases) {
        // The filler column is called x because some cases fill id, and a second id header would
        // be rejected as repeated.
        const std::string text = std::string("x,") + c.column + "\nr," + c.cell + "\n";
        SCOPED_TRACE(text);
        const auto records = Read(text);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(c.holds(records[0]));
    }
}

TEST(CsvRecords, ConversionFaultsNameResourceRowColumnAndText) {
    struct Case {
        const char* column;
        const char* cell;
        const char* error;  // after "samples:2:2: column '<column>', cell "
    };
    // The 16-bit range is checked after rounding: 32767.4 becomes 32767 and fits, but 32767.5 is a
    // tie that goes to the even 32768 and is out of range. In a list each element is converted
    // alone, so a gap between two commas is an error for numbers, while a text list keeps it as an
    // empty element.
    const Case cases[] = {
        {"count", "12.5", "'12.5': not a 32-bit integer: a decimal point is not allowed"},
        {"count", "1e3", "'1e3': not a 32-bit integer: only decimal digits and a sign are allowed"},
        {"count", "2147483648", "'2147483648': not a 32-bit integer: out of range"},
        {"count", "+-1", "'+-1': not a 32-bit integer: only decimal digits and a sign are allowed"},
        {"count", " ", "' ': not a 32-bit integer: only blanks"},
        {"speed", "\"0,5\"",
         "'0,5': not a 32-bit float: ',' may only separate groups of three digits (the decimal point is "
         "'.')"},
        {"speed", "\"1,00\"",
         "'1,00': not a 32-bit float: ',' may only separate groups of three digits (the decimal point is "
         "'.')"},
        {"speed", "nan", "'nan': not a 32-bit float: no digits"},
        {"speed", "inf", "'inf': not a 32-bit float: no digits"},
        {"speed", "1e39", "'1e39': not a 32-bit float: out of range"},
        {"speed", "1.5f", "'1.5f': not a 32-bit float: unexpected 'f'"},
        {"speed", "1e", "'1e': not a 32-bit float: an exponent without digits"},
        {"speed", "0x10", "'0x10': not a 32-bit float: unexpected 'x'"},
        {"locked", "1", "'1': not a boolean (True or False)"},
        {"locked", "yes", "'yes': not a boolean (True or False)"},
        {"mode", "ghost",
         "'ghost': not a BeatMode name (Gym, Wedding, Ghost, SquidGame, Old, Office, Baby, Children, "
         "Student, "
         "RatDance; letter case counts)"},
        {"mode", "10",
         "'10': not a BeatMode value (0 Gym, 1 Wedding, 2 Ghost, 3 SquidGame, 4 Old, 5 Office, 6 Baby, 7 "
         "Children, "
         "8 Student, 9 RatDance)"},
        {"small", "32767.5", "'32767.5': not a 16-bit integer: out of range"},
        {"small", "\"1,000\"", "'1,000': not a 16-bit integer: only decimal digits and a sign are allowed"},
        {"steps", "\"1,,3\"", "'1,,3': element 2 (''): not a 32-bit integer: only blanks"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("id,") + c.column + "\nr," + c.cell + "\n";
        SCOPED_TRACE(text);
        // The tested cell is in the second column of the first data row, and the header counts as
        // row 1, hence 2:2 throughout.
        EXPECT_EQ(ErrorOf(text), std::string("samples:2:2: column '") + c.column + "', cell " + c.error);
    }
}

TEST(CsvRecords, FaultsAfterBlankLinesAlsoGiveTheTextLine) {
    EXPECT_EQ(
        ErrorOf("id,count\n\na,1\n\n\nb,x\n"),
        "samples:3:2: column 'count', cell 'x': not a 32-bit integer: only decimal digits and a sign are "
        "allowed (text line 6)");
}

TEST(CsvRecords, NumbersIgnoreTheProcessLocale) {
    const char* chosen = nullptr;
    // Installed locales and their spellings vary by system, so several are tried until setlocale
    // returns non-null; the test needs just one that writes a decimal comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const auto records = Read("speed,big\n1.5,2.5\n");
    // Restored before the assertions because ASSERT_EQ leaves the function when it fails, and the
    // process-wide locale would then stay changed for later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(records.size(), 1u);
    // A reader that followed the locale would stop at the dot and give 1.
    EXPECT_EQ(records[0].speed, 1.5f);
    EXPECT_EQ(records[0].big, 2);
}

}  // namespace
}  // namespace game
