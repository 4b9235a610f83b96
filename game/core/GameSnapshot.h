// The game's sections of the automation snapshot: shared selections and flags, stored settings,
// remote values in force, shown panels and toasts.
#pragma once

namespace engine {
class Runtime;
}

namespace game {

void AddGameSnapshotSections(engine::Runtime& runtime);

}  // namespace game
