// CSVSerializer: reads a comma-separated content table into records. The first row names the
// columns; every later row becomes one record whose fields are matched to the columns by name
// (CsvField), so the column order is free, extra columns are ignored and missing ones leave the
// record's defaults. Stateless; every fault is an engine::ContentError naming the resource, the
// 1-based row and column (the header is row 1) and the offending text.
//
// Dialect (ParseCSV):
// - CR, LF or CR LF end a row; blank lines give no row; an unquoted empty cell at the very end of a
//   line is dropped ("a,b," is two cells, "a,,b" three, "," one empty cell).
// - A double quote opens a quoted part, also mid-cell ("ab"cd"" gives abcd). Inside: \" and "" give
//   a quote, \n a line feed, a real line break stays in the cell, any other backslash stays. The
//   closing quote ends the cell; a separator right after it is consumed, anything else starts the
//   next cell ("x"y,z gives x, y, z).
// - Cells are never trimmed; there are no comment lines.
// - A quote still open at the end of the text is an error: it would swallow every later row.
//
// Columns (BuildColumnTable): each header registers its exact text, then its folded form (ASCII
// letters lowered, digits kept, everything else dropped) unless already taken. A repeated exact key
// is an error. So Id, ID and i_d reach a field `id`, while only iconPath reaches `iconPath`.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentError.h"
#include "game/data/CsvField.h"

namespace game {

struct CsvRow {
    std::vector<std::string> cells;
    int line = 0;  // 1-based line of the text where the row begins
};
using CsvRows = std::vector<CsvRow>;
// Exact or folded header text to its 0-based column.
using CsvColumnTable = std::map<std::string, int, std::less<>>;

class CSVSerializer {
  public:
    static CsvRows ParseCSV(std::string_view text, std::string_view resource, char separator = ',');

    template <CsvRecord T>
    static std::vector<T> Deserialize(std::string_view text, std::string_view resource) {
        return CreateArray<T>(ParseCSV(text, resource), resource);
    }
    template <CsvRecord T>
    static std::vector<T> Deserialize(const CsvRows& rows, std::string_view resource) {
        return CreateArray<T>(rows, resource);
    }

    // One record spread over the rows: the cell at id_col names a field, the cell at value_col is
    // its value. Fields that no row names are logged as "Miss <field>".
    template <CsvRecord T>
    static T DeserializeIdValue(std::string_view text, std::string_view resource, int id_col = 0,
                                int value_col = 1) {
        return CreateIdValue<T>(ParseCSV(text, resource), resource, id_col, value_col);
    }
    template <CsvRecord T>
    static T DeserializeIdValue(const CsvRows& rows, std::string_view resource, int id_col = 0,
                                int value_col = 1) {
        return CreateIdValue<T>(rows, resource, id_col, value_col);
    }

    // One record per row after the header, in text order. No header row is an error.
    template <CsvRecord T>
    static std::vector<T> CreateArray(const CsvRows& rows, std::string_view resource);
    // Row rows[rowIndex] as a fresh record: fields in declaration order, each from its column when
    // the row has a cell there.
    template <CsvRecord T>
    static T Create(const CsvRows& rows, size_t rowIndex, const CsvColumnTable& table,
                    std::string_view resource);
    // An empty cell keeps the field's default; otherwise the converted cell. Throws CsvCellError.
    template <CsvRecord T>
    static void SetValue(T& record, const CsvField<T>& field, std::string_view value);
    template <CsvRecord T>
    static T CreateIdValue(const CsvRows& rows, std::string_view resource, int id_col, int val_col);

    // From rows[0]; throws when a key repeats.
    static CsvColumnTable BuildColumnTable(const CsvRows& rows, std::string_view resource);
    static std::string FoldHeader(std::string_view header);

    // The error at rows[rowIndex], 0-based `column` (-1: no such column), quoting that cell.
    static engine::ContentError CellError(std::string_view resource, const CsvRows& rows, size_t rowIndex,
                                          int column, std::string_view problem);
    // For checks after the read (repeated keys, values out of range): the error at record
    // `recordIndex`'s cell of `fieldName`.
    static engine::ContentError FieldError(std::string_view resource, const CsvRows& rows, size_t recordIndex,
                                           std::string_view fieldName, std::string_view problem);

  private:
    static void RequireHeader(const CsvRows& rows, std::string_view resource);
    static void LogMissingField(std::string_view name);
};

template <CsvRecord T>
std::vector<T> CSVSerializer::CreateArray(const CsvRows& rows, std::string_view resource) {
    RequireHeader(rows, resource);
    const CsvColumnTable table = BuildColumnTable(rows, resource);
    for (const CsvField<T>& field : T::CsvFields()) {
        if (field.store) continue;
        if (auto it = table.find(field.name); it != table.end())
            throw CellError(
                resource, rows, 0, it->second,
                "names the field '" + std::string(field.name) + "', which is not read from a table");
    }
    std::vector<T> records;
    records.reserve(rows.size() - 1);
    for (size_t r = 1; r < rows.size(); ++r) records.push_back(Create<T>(rows, r, table, resource));
    return records;
}

template <CsvRecord T>
T CSVSerializer::Create(const CsvRows& rows, size_t rowIndex, const CsvColumnTable& table,
                        std::string_view resource) {
    T record{};
    const std::vector<std::string>& cells = rows[rowIndex].cells;
    for (const CsvField<T>& field : T::CsvFields()) {
        if (!field.store) continue;
        auto it = table.find(field.name);
        if (it == table.end() || it->second >= static_cast<int>(cells.size())) continue;
        try {
            SetValue(record, field, cells[static_cast<size_t>(it->second)]);
        } catch (const CsvCellError& e) {
            throw CellError(resource, rows, rowIndex, it->second, e.what());
        }
    }
    return record;
}

template <CsvRecord T>
void CSVSerializer::SetValue(T& record, const CsvField<T>& field, std::string_view value) {
    if (value.empty()) return;
    if (!field.store)
        throw CsvCellError("the field '" + std::string(field.name) + "' is not read from a table");
    field.store(record, value);
}

template <CsvRecord T>
T CSVSerializer::CreateIdValue(const CsvRows& rows, std::string_view resource, int id_col, int val_col) {
    RequireHeader(rows, resource);
    std::map<std::string, size_t, std::less<>> ids;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& cells = rows[r].cells;
        if (id_col < 0 || id_col >= static_cast<int>(cells.size()))
            throw CellError(resource, rows, r, id_col, "the row does not reach the id column");
        std::string_view id = cells[static_cast<size_t>(id_col)];
        if (id.empty()) continue;
        while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
        if (auto [it, added] = ids.emplace(std::string(id), r); !added)
            throw CellError(resource, rows, r, id_col,
                            "repeats the id of row " + std::to_string(it->second + 1));
    }
    T record{};
    for (const CsvField<T>& field : T::CsvFields()) {
        auto it = ids.find(field.name);
        if (it == ids.end()) {
            LogMissingField(field.name);
            continue;
        }
        const size_t r = it->second;
        if (!field.store)
            throw CellError(
                resource, rows, r, id_col,
                "names the field '" + std::string(field.name) + "', which is not read from a table");
        if (val_col < 0 || val_col >= static_cast<int>(rows[r].cells.size())) continue;
        try {
            SetValue(record, field, rows[r].cells[static_cast<size_t>(val_col)]);
        } catch (const CsvCellError& e) {
            throw CellError(resource, rows, r, val_col, e.what());
        }
    }
    return record;
}

}  // namespace game
