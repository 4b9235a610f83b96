// libFuzzer target for the CSV reader: arbitrary bytes go through ParseCSV and the array and id/value
// readers of every content record type, plus a record holding every cell kind. A content fault must
// come out as engine::ContentError naming the resource; anything else escaping (a CsvCellError, a
// crash, a sanitizer report) or a broken invariant of the rows is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "game/data/CSVSerializer.h"
#include "game/data/DataBackground.h"
#include "game/data/DataBeat.h"
#include "game/data/DataLevelAudition.h"
#include "game/data/DataLevelSnake.h"
#include "game/data/DataMiniGameAudition.h"
#include "game/data/DataMode.h"

namespace {

using namespace game;

// Handed to every reader as the resource name, so that CheckError can recognise it in the errors.
constexpr std::string_view kResource = "fuzz";

// A record with one field for each kind of cell the tables support, lists and enums included, so
// that one type reaches all the cell parsers.
struct EveryKind {
    std::string text;
    int16_t i16 = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    float f = 0;
    bool b = false;
    BeatMode mode = BeatMode::Gym;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<BackgroundType> backgrounds;
    // A raw pointer has no text form; it is listed through CsvNotACell so that this kind of table
    // entry is exercised too.
    const void* notACell = nullptr;

    static const CsvFieldTable<EveryKind>& CsvFields() {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const CsvFieldTable<EveryKind> fields = {
            CsvCell("text", &EveryKind::text),
            CsvCell("i16", &EveryKind::i16),
            CsvCell("i32", &EveryKind::i32),
            CsvCell("i64", &EveryKind::i64),
            CsvCell("f", &EveryKind::f),
            CsvCell("b", &EveryKind::b),
            CsvCell("mode", &EveryKind::mode),
            CsvCell("ints", &EveryKind::ints),
            CsvCell("floats", &EveryKind::floats),
            CsvCell("texts", &EveryKind::texts),
            CsvCell("bgs", &EveryKind::backgrounds),
            CsvNotACell<EveryKind>("notACell"),
        };
        return fields;
    }
};

// Aborts instead of throwing, so no catch block below can swallow a broken check.
void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckError(const engine::ContentError& e) {
    Check(e.file == kResource);
    // On a message shorter than the name, substr returns what there is and the comparison fails
    // without throwing.
    Check(std::string_view(e.what()).substr(0, kResource.size()) == kResource);
    Check(e.line >= 0 && e.column >= 0);
}

void CheckRows(const CsvRows& rows) {
    int lastLine = 0;
    for (const CsvRow& row : rows) {
        Check(!row.cells.empty());
        // Line numbers start at 1 and strictly rise, but may skip: 1, 2, 5 passes while 1, 1
        // aborts.
        Check(row.line > lastLine);
        lastLine = row.line;
    }
}

template <class T>
void ReadArray(const CsvRows& rows) {
    try {
        const std::vector<T> records = CSVSerializer::Deserialize<T>(rows, kResource);
        // The first row is the header, so 4 rows make 3 records. An empty row list can never
        // satisfy this, so it has to end in a ContentError.
        Check(records.size() + 1 == rows.size());
    } catch (const engine::ContentError& e) {
        CheckError(e);
    }
}

template <class T>
void ReadIdValue(const CsvRows& rows, int idCol, int valueCol) {
    try {
        // The result is dropped: what counts here is that a failure comes out as a ContentError.
        CSVSerializer::DeserializeIdValue<T>(rows, kResource, idCol, valueCol);
    } catch (const engine::ContentError& e) {
        CheckError(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Discards log lines, which malformed input could otherwise produce on every run.
    engine::log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes are read once per separator; a parse error under the comma moves on to the
    // semicolon instead of ending the run.
    for (char separator : {',', ';'}) {
        CsvRows rows;
        try {
            rows = CSVSerializer::ParseCSV(text, kResource, separator);
        } catch (const engine::ContentError& e) {
            CheckError(e);
            continue;
        }
        CheckRows(rows);
        ReadArray<DataBeat>(rows);
        ReadArray<DataMode>(rows);
        ReadArray<DataMiniGameAudition>(rows);
        ReadArray<DataLevelAudition>(rows);
        ReadArray<DataBackground>(rows);
        ReadArray<DataLevelSnake>(rows);
        ReadArray<EveryKind>(rows);
        // Both column orders are tried, so input with a single column asks for a missing value
        // column here and a missing id column next.
        ReadIdValue<EveryKind>(rows, 0, 1);
        ReadIdValue<EveryKind>(rows, 1, 0);
        ReadIdValue<DataMode>(rows, 0, 2);
    }
    return 0;
}
