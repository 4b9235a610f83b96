// ThemeContent: which theme's singers, clips and icons are in memory. The catalogue keeps the
// tables of every theme, but only the theme being played has its singer templates loaded (and
// with them its clips and skeleton art): Enter loads them and lets go of the theme it replaces,
// so a phone holds one theme at a time. The stage, and every mini-game that uses a theme's
// singers, call GameDataMgr::EnterTheme before spawning any of them.
#pragma once

#include <optional>

#include "game/core/BeatMode.h"

namespace game {

class GameDataMgr;

class ThemeContent {
  public:
    // Loads `mode`'s singer templates into the catalogue's beats (guyPrefab) and releases the
    // previous theme's: its pooled singers, its templates, and whatever nothing else holds. A beat
    // without a template is logged and keeps a null guyPrefab. Entering the loaded theme again
    // does nothing.
    void Enter(GameDataMgr& catalogue, BeatMode mode);
    // Releases the loaded theme, if any.
    void Leave(GameDataMgr& catalogue);

    std::optional<BeatMode> loaded() const { return loaded_; }

  private:
    void Load(GameDataMgr& catalogue, BeatMode mode);
    void Release(GameDataMgr& catalogue, BeatMode mode);

    std::optional<BeatMode> loaded_;
};

}  // namespace game
