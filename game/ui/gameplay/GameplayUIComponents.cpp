/*
 * Ties the component names used in templates to their C++ types and lets templates set the grid
 * and spin values.
 */
#include "game/ui/gameplay/GameplayUIComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/gameplay/BeatButton.h"
#include "game/ui/gameplay/PaletteGridLayout.h"
#include "game/ui/gameplay/UISpin.h"

namespace game {

void RegisterGameplayUIComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIGameplay>("UIGameplay");
    registry.Register<BeatButton>("BeatButton");
    // The field names are text keys: renaming one here means renaming it in the templates that set
    // it.
    registry.Register<PaletteGridLayout>("PaletteGridLayout")
        .Field("columns", &PaletteGridLayout::columns)
        .Field("cellSize", &PaletteGridLayout::cellSize)
        .Field("spacing", &PaletteGridLayout::spacing);
    registry.Register<UISpin>("UISpin").Field("degreesPerSecond", &UISpin::degreesPerSecond);
}

}  // namespace game
