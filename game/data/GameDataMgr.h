// GameDataMgr: the read-only content catalogue - beats, beat themes, audition levels with their steps,
// stage backgrounds and snake levels. Built by the root, it reads every table at once, synchronously,
// from the packaged resources (in this order: "dataBeats", "dataMode", "dataAudition" with each
// level's step table, "dataBackground", "dataMapSnake") and never changes them afterwards.
//
// Any content fault - a missing or malformed table, a bad cell, a repeated key, a table without its
// key column, a theme whose loop step is not positive - throws engine::ContentError naming the
// resource, row, column and text; the root stops start-up on it, so the game never runs on a
// partial catalogue. Singer templates are not loaded here but per theme (EnterTheme): a beat's
// guyPrefab is null until its theme is entered, and stays null (with a log line) when its
// prefabPath names no template.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "game/core/BackgroundType.h"
#include "game/core/BeatMode.h"
#include "game/data/DataBackground.h"
#include "game/data/DataBeat.h"
#include "game/data/DataLevelSnake.h"
#include "game/data/DataMiniGameAudition.h"
#include "game/data/DataMode.h"
#include "game/data/OrderedDict.h"
#include "game/data/ThemeContent.h"

namespace game {

class GameMgr;

class GameDataMgr {
  public:
    static constexpr const char* kBeatsTable = "dataBeats";
    static constexpr const char* kModesTable = "dataMode";
    static constexpr const char* kAuditionTable = "dataAudition";
    static constexpr const char* kBackgroundsTable = "dataBackground";
    static constexpr const char* kSnakeTable = "dataMapSnake";

    // Runs Init at once.
    explicit GameDataMgr(GameMgr* gameMgr);

    void Init();

    // The loop step length of the theme the player selected (GeneralVariables::beatModeSelected).
    // Throws engine::ContentError when "dataMode" has no row for that theme.
    float GetTimeLoopMode() const;

    // The one entry point to a theme's content: loads the singer templates (clips, skeleton art)
    // of `mode` and releases those of the theme it replaces. Called whenever a stage or a mini-game
    // using that theme's singers is entered; cheap when the theme is already loaded.
    void EnterTheme(BeatMode mode) { themeContent.Enter(*this, mode); }
    std::optional<BeatMode> loadedTheme() const { return themeContent.loaded(); }

    GameMgr* gameMgr;
    OrderedDict<std::string, DataBeat> dictDataBeat;
    // Beat ids of each theme in file order; a theme without beats has no entry.
    OrderedDict<BeatMode, std::vector<std::string>> dictModePlayBeats;
    OrderedDict<BeatMode, DataMode> dictDataMode;
    std::vector<DataMiniGameAudition> dataAuditionMode;
    OrderedDict<BackgroundType, DataBackground> dictDataBgs;
    std::vector<DataLevelSnake> dataLevelsSnake;

  private:
    ThemeContent themeContent;

    void ReadBeats();
    void ReadModes();
    void ReadAuditions();
    void ReadBackgrounds();
    void ReadSnakeLevels();
};

}  // namespace game
