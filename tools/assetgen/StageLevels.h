// The levels of a theme's beats as the stage plays them together. Each beat is narrowed until it
// is safe in mono (StereoWidth.h), then brought to the
// loudness of its role (drums a little above the harmony so the groove carries, leads level with
// the band, never over it); then the whole theme is turned to one full-stage loudness shared by
// every theme, and down further only if any eight of its beats together could pass the ceiling
// or the full stage itself would reach the limiter.
#pragma once

#include "BeatSheet.h"
#include "SoundFigures.h"

namespace assetgen {

constexpr double kHarmonyLufs = -24.0;
constexpr double kFullStageLufs = -19.0;
// A beat whose peaks stand further than this over its loudness (a lone cowbell, a drum fill) is
// turned down, by at most kMaxCrestTrimLu, so its hits do not eat the stage's headroom.
constexpr double kMaxCrestDb = 16.0;
constexpr double kMaxCrestTrimLu = 2.0;
constexpr double kStackCeilingDb = -1.5;  // before the engine's limiter, with room for rounding
// The full stage the theme is levelled by keeps its own peaks under the limiter's knee.
constexpr double kFullStagePeakDb = -3.5;

double RoleOffsetLu(BeatRole role);

// Scales `clips` in place; returns the gain given to the whole theme (1 when no headroom was needed).
double LevelForStage(const BeatSheet& sheet, SheetClips& clips);

}  // namespace assetgen
