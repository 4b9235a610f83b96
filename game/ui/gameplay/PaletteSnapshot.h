// The automation snapshot's "palette": one entry per beat of the selected theme, in palette order -
// {"id", "shown" (the button is visible), "off" (in use or being dragged), "ads" (locked behind a
// rewarded video), "screen" [x, y] (where a touch reaches the button, screen pixels, origin
// bottom-left)}. Left out until the gameplay screen exists.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

class UIGameplay;

nlohmann::json PaletteSnapshot(const UIGameplay& screen);
// Adds "palette" to `snapshot` when the game has a gameplay screen.
void AddPaletteSnapshot(nlohmann::json& snapshot);

}  // namespace game
