/*
 * Ties type and field names, as strings, to the component classes and member pointers behind them,
 * so that templates can create the components and set those fields. The strings are separate from
 * the C++ names: renaming a member doesn't rename its key.
 */
#include "game/stage/StageComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/scenes/LoadingMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/stage/SlotConfig.h"

namespace game {

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<SlotConfig>("SlotConfig")
        .Field("frequenceSounds", &SlotConfig::frequenceSounds)
        .Field("cycleLoop", &SlotConfig::cycleLoop)
        .Field("isReplayAnimNextStep", &SlotConfig::isReplayAnimNextStep);
    // Only the animation speed is exposed; members such as isEmpty and currentIndexSound are state
    // that changes during play.
    registry.Register<SlotBeatController>("SlotBeatController")
        .Field("defSpeedAnim", &SlotBeatController::defSpeedAnim);
    registry.Register<GameplayMgr>("GameplayMgr").Field("minDistance2Slot", &GameplayMgr::minDistance2Slot);
    registry.Register<LoadingMgr>("LoadingMgr").Field("timeFakeLoading", &LoadingMgr::timeFakeLoading);
}

}  // namespace game
