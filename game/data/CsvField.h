// How a record type describes its fields to the CSV reader: a field table, in declaration order,
// of (name, store). CsvCell(name, &Record::member) fills the member from a cell by the member's kind
// (see CsvValue); CsvNotACell(name) marks a field the caller fills after the read (a loaded template,
// an array of records) - a column named after it is a content error.
//
// A record type opts in with `static const CsvFieldTable<Record>& CsvFields();`.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/data/CsvCellConvert.h"

namespace game {

template <class Record>
struct CsvField {
    std::string_view name;
    // Stores a converted non-empty cell; throws CsvCellError. Empty for a field no cell fills.
    std::function<void(Record&, std::string_view)> store;
};

template <class Record>
using CsvFieldTable = std::vector<CsvField<Record>>;

template <class Record, CsvCellKind Value>
CsvField<Record> CsvCell(std::string_view name, Value Record::*member) {
    return {name, [member](Record& record, std::string_view cell) {
                record.*member = CsvValue<Value>::Parse(cell);
            }};
}

template <class Record>
CsvField<Record> CsvNotACell(std::string_view name) {
    return {name, {}};
}

template <class T>
concept CsvRecord = std::default_initializable<T> && requires {
    { T::CsvFields() } -> std::same_as<const CsvFieldTable<T>&>;
};

}  // namespace game
