/*
 * Fills the content catalogue from the packaged CSV tables. Each read step loads the rows of its
 * table, converts them to records and stores these in a dictionary or a vector; keyed tables are
 * first checked for their key column and then for repeated keys. The rows are kept beside the
 * records while checks run, because the error helpers need them to name the faulty cell. Faults
 * travel up as exceptions through Init and the constructor, and nothing here catches them.
 */
#include "game/data/GameDataMgr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/EnumText.h"
#include "game/core/GeneralVariables.h"
#include "game/data/CSVSerializer.h"

namespace game {
namespace {

// A content table's rows; a table absent from the packaged resources is a fault, not an empty table.
CsvRows LoadRows(const std::string& resource) {
    std::optional<std::string> text = engine::Resources::Instance().LoadText(resource);
    if (!text)
        throw engine::ContentError::InFile(resource,
                                           "the content table is missing from the packaged resources");
    return CSVSerializer::ParseCSV(*text, resource);
}

// A keyed table must name its key column; without it every row would share the default key.
void RequireColumn(const std::string& resource, const CsvRows& rows, std::string_view field) {
    // Checked on the rows because the records no longer show the difference: a missing column and
    // an empty cell both leave the member at its default.
    if (!CSVSerializer::BuildColumnTable(rows, resource).count(field))
        throw CSVSerializer::CellError(resource, rows, 0, -1,
                                       "the table has no '" + std::string(field) + "' column");
}

// Adds records[i] under its key; a key met before is a fault naming both rows.
template <class K, class V, class Record>
void AddUnique(OrderedDict<K, V>& dict, V value, const std::vector<Record>& records, size_t i, K Record::*key,
               std::string_view field, const std::string& resource, const CsvRows& rows) {
    // The key is taken from the records and not from `value`, which is moved into the dictionary
    // on the next line.
    const K& k = records[i].*key;
    if (dict.TryAdd(k, std::move(value))) return;
    // The search needs no bound: the dictionary holds only keys of earlier records from this same
    // vector, so a match exists before index i. Record 0 stands in row 2, below the header, hence
    // the + 2 in the message.
    size_t first = 0;
    while (!(records[first].*key == k)) ++first;
    throw CSVSerializer::FieldError(
        resource, rows, i, field,
        "repeats the " + std::string(field) + " of row " + std::to_string(first + 2));
}

}  // namespace

// Init runs after all members are constructed; if it throws, no GameDataMgr comes into being.
GameDataMgr::GameDataMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    Init();
}

void GameDataMgr::Init() {
    // Leaves the theme while the beat records still exist, since it is handed this object and the
    // dictionaries are emptied next. The clearing lets Init run again: leftover keys would make
    // every row look like a repeat.
    themeContent.Leave(*this);
    dictModePlayBeats.Clear();
    dictDataBeat.Clear();
    dictDataMode.Clear();
    dataAuditionMode.clear();
    dictDataBgs.Clear();
    dataLevelsSnake.clear();
    ReadBeats();
    ReadModes();
    ReadAuditions();
    ReadBackgrounds();
    ReadSnakeLevels();
}

void GameDataMgr::ReadBeats() {
    const std::string resource = kBeatsTable;
    const CsvRows rows = LoadRows(resource);
    RequireColumn(resource, rows, "id");
    std::vector<DataBeat> beats = CSVSerializer::CreateArray<DataBeat>(rows, resource);
    for (size_t i = 0; i < beats.size(); ++i) {
        const DataBeat& beat = beats[i];
        AddUnique(dictDataBeat, beat, beats, i, &DataBeat::id, "id", resource, rows);
        // Comes after AddUnique, so a repeated id throws before it can enter a theme's list. The
        // list is created by the first beat of its theme.
        dictModePlayBeats.GetOrAdd(beat.modeType).push_back(beat.id);
    }
}

void GameDataMgr::ReadModes() {
    const std::string resource = kModesTable;
    const CsvRows rows = LoadRows(resource);
    RequireColumn(resource, rows, "mode");
    const std::vector<DataMode> modes = CSVSerializer::CreateArray<DataMode>(rows, resource);
    for (size_t i = 0; i < modes.size(); ++i) {
        // Logged before the checks, so when a row is refused, its theme is the last one in the
        // log.
        engine::log::Info("GAMEDATA: " + EnumToString(modes[i].mode));
        // A step of zero would make the loop clock fire without end.
        if (!(modes[i].timeLoop > 0))
            throw CSVSerializer::FieldError(resource, rows, i, "timeLoop",
                                            "the loop step must be a positive number of seconds");
        // Reached only with a positive loop step, which is what GetTimeLoopMode relies on.
        AddUnique(dictDataMode, modes[i], modes, i, &DataMode::mode, "mode", resource, rows);
    }
}

// Levels have no key column: several may share a mode and difficulty, and the position in the
// vector identifies them.
void GameDataMgr::ReadAuditions() {
    const std::string resource = kAuditionTable;
    const CsvRows rows = LoadRows(resource);
    dataAuditionMode = CSVSerializer::CreateArray<DataMiniGameAudition>(rows, resource);
    for (size_t i = 0; i < dataAuditionMode.size(); ++i) {
        DataMiniGameAudition& level = dataAuditionMode[i];
        // Stays empty both for an empty path and for a path without a resource, so one check
        // covers the two cases.
        std::optional<std::string> steps;
        if (!level.dataLevelPath.empty()) steps = engine::Resources::Instance().LoadText(level.dataLevelPath);
        if (!steps)
            throw CSVSerializer::FieldError(resource, rows, i, "dataLevelPath",
                                            "no step table at this path in the packaged resources");
        // Passes the step table's own path as the resource name, so a bad cell in it is reported
        // against that table and not against "dataAudition".
        level.dataLevel = CSVSerializer::Deserialize<DataLevelAudition>(*steps, level.dataLevelPath);
    }
}

void GameDataMgr::ReadBackgrounds() {
    const std::string resource = kBackgroundsTable;
    const CsvRows rows = LoadRows(resource);
    RequireColumn(resource, rows, "type");
    const std::vector<DataBackground> backgrounds =
        CSVSerializer::CreateArray<DataBackground>(rows, resource);
    for (size_t i = 0; i < backgrounds.size(); ++i)
        AddUnique(dictDataBgs, backgrounds[i], backgrounds, i, &DataBackground::type, "type", resource, rows);
}

void GameDataMgr::ReadSnakeLevels() {
    const std::string resource = kSnakeTable;
    // The rows can be a temporary here, as no check after the conversion needs them to name a
    // cell.
    dataLevelsSnake = CSVSerializer::CreateArray<DataLevelSnake>(LoadRows(resource), resource);
}

// Looks the selection up on every call, so a change of theme takes effect at the next one. A
// missing row throws because DataMode's default step of 0 is no usable loop length.
float GameDataMgr::GetTimeLoopMode() const {
    const BeatMode mode = GeneralVariables::beatModeSelected;
    if (const DataMode* data = dictDataMode.Find(mode)) return data->timeLoop;
    throw engine::ContentError::InFile(kModesTable,
                                       "no row for the selected mode '" + EnumToString(mode) + "'");
}

}  // namespace game
