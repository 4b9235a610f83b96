// The game's sections of the automation snapshot: shared selections and flags, stored settings,
// remote values in force, shown panels and toasts.
#pragma once

namespace engine {
class Runtime;
}

namespace sdk {
class SimulatedAds;
}

namespace game {

// The ad networks once the root's ads manager runs on them; null before.
sdk::SimulatedAds* RootAds();

void AddGameSnapshotSections(engine::Runtime& runtime);

}  // namespace game
