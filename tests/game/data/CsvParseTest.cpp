/*
 * Pins the rules of the CSV text parser: where cells and rows end, what quotes and backslashes do,
 * and which text line each row reports. The dialect table runs its texts through Parse, which goes
 * through Cells, so a comparison sees cell contents only. Line numbers and the error for an
 * unclosed quote need the raw result or the exception, so those tests call ParseCSV directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/CSVSerializer.h"

namespace game {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Drops the line number each CsvRow carries, so expected tables can be written as plain nested
// strings.
Table Cells(const CsvRows& rows) {
    Table out;
    for (const CsvRow& row : rows) out.push_back(row.cells);
    return out;
}

Table Parse(std::string_view text, char separator = ',') {
    return Cells(CSVSerializer::ParseCSV(text, "t", separator));
}

TEST(CsvParse, DialectCases) {
    struct Case {
        const char* name;
        std::string_view text;
        Table rows;
    };
    const Case cases[] = {
        {"trailing empty cell dropped", "a,b,\n", {{"a", "b"}}},
        {"empty middle cell kept", "a,,b", {{"a", "", "b"}}},
        {"a lone comma is one empty cell", ",\n", {{""}}},
        {"separator after closing quote consumed", "\"x\",y", {{"x", "y"}}},
        {"text after closing quote starts a cell", "\"x\"y,z", {{"x", "y", "z"}}},
        {"quoted empty cell at line end kept", "a,\"\"\nb", {{"a", ""}, {"b"}}},
        {"doubled quote", "\"a\"\"b\"", {{"a\"b"}}},
        {"backslash quote", "\"a\\\"b\"", {{"a\"b"}}},
        {"backslash n", "\"a\\nb\"", {{"a\nb"}}},
        {"other backslashes stay", "\"a\\tb\",c\\d", {{"a\\tb", "c\\d"}}},
        {"line break inside quotes stays", "\"a\nb\",c\nd", {{"a\nb", "c"}, {"d"}}},
        {"CR LF inside quotes stays", "\"a\r\nb\"", {{"a\r\nb"}}},
        {"quote opens mid-cell", "ab\"c,d\"e", {{"abc,d", "e"}}},
        {"cells are not trimmed", " a , b ", {{" a ", " b "}}},
        {"blank lines give no row", "a\n\n\r\n\nb\n\n", {{"a"}, {"b"}}},
        {"CR LF ends one row", "h1,h2\r\nx,y\r\n", {{"h1", "h2"}, {"x", "y"}}},
        {"a lone CR ends a row", "a\rb", {{"a"}, {"b"}}},
        {"no final line break", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"UTF-8 passes through", "é,音楽\n", {{"é", "音楽"}}},
        {"only line breaks", "\r\n\n", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.text), c.rows);
    }
}

TEST(CsvParse, CrLfAndLfGiveTheSameRows) {
    const std::string lf = "id,name\n\"q,1\",\"\"\n\nz,\n";
    std::string crlf;
    // Only line ends are rewritten here; a line break inside quotes would keep its bytes and make
    // the two results differ, which is why the sample has none.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Parse(lf), Parse(crlf));
}

TEST(CsvParse, OtherSeparators) {
    EXPECT_EQ(Parse("a;b,c;\"d;e\";f", ';'), (Table{{"a", "b,c", "d;e", "f"}}));
}

TEST(CsvParse, RowsRememberTheTextLineTheyStartOn) {
    const CsvRows rows = CSVSerializer::ParseCSV("h\n\n\"two\nlines\"\r\nnext\r\rlast", "t");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[2].line, 5);
    EXPECT_EQ(rows[3].line, 7);
}

TEST(CsvParse, AnUnclosedQuoteIsAnErrorNamingWhereItOpened) {
    try {
        CSVSerializer::ParseCSV("id,name\nb1,\"runaway\nb2,x\n", "dataBeats");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file, "dataBeats");
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.column, 2);
        EXPECT_STREQ(
            e.what(),
            "dataBeats:2:2: cell 'runaway\\nb2,x\\n': the quote opened on text line 2 is never closed");
    }
}

}  // namespace
}  // namespace game
