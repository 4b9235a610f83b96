/*
 * Builds a JSON picture of the stage on demand. The callback registered with the runtime finds the
 * current stage through the root, has its slots, cycles and loop progress collected, and adds
 * which slot is selected. Slot indexes are positions in the list made for that one snapshot, so
 * they aren't lasting identifiers.
 */
#include "game/stage/StageSnapshot.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"

namespace game {

namespace {

nlohmann::json ScreenPoint(const SlotBeatController& slot) {
    engine::Vec3 world = slot.transform().position();
    // The collider's centre may lie away from the object's position, so it is preferred when there
    // is one; the depth still comes from the transform.
    if (auto* collider = slot.gameObject()->GetComponent<engine::Collider2D>()) {
        const engine::Vec2 c = collider->worldCenter();
        world = {c.x, c.y, world.z};
    }
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the point is [0, 0], which keeps the field a pair of numbers.
    if (!camera) return nlohmann::json::array({0, 0});
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    return nlohmann::json::array({screen.x, screen.y});
}

nlohmann::json SlotSnapshot(int index, const SlotBeatController& slot) {
    // The clip position is read only from a filled slot with a source; otherwise audioTime is 0.
    const bool sounding = !slot.isEmpty && slot.soundBeat;
    return {{"index", index},
            {"id", slot.id},
            {"isEmpty", slot.isEmpty},
            {"isLock", slot.isLock},
            {"IsPausing", slot.IsPausing},
            {"IsPauseOthers", slot.IsPauseOthers},
            {"cycleLoop", slot.cycleLoop},
            {"currentIndexSound", slot.currentIndexSound},
            {"audioTime", sounding ? slot.soundBeat->time() : 0.0f},
            {"screen", ScreenPoint(slot)}};
}

// The index of the slot whose menu is open, among the slots the snapshot lists; null when none.
nlohmann::json SlotSelectedIndex(const GameplayMgr& stage) {
    const SlotBeatController* selected = GeneralVariables::slotSelected;
    if (!selected) return nullptr;
    // The selected pointer is only compared, never dereferenced. A selection outside the Basic
    // slots, as when audition slots are listed, gives null.
    const std::vector<SlotBeatController*> slots = stage.BasicSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == selected) return static_cast<int>(i);
    return nullptr;
}

}  // namespace

nlohmann::json StageSnapshot(const GameplayMgr& stage) {
    // The Basic slots while a Basic stage stands, else the audition slots in play.
    std::vector<SlotBeatController*> slots = stage.BasicSlots();
    // Inactive audition slots are skipped before numbering: with the second of three inactive, the
    // third is listed as index 1.
    if (slots.empty())
        for (SlotBeatController* slot : stage.AuditionSlots())
            if (slot->gameObject()->activeInHierarchy()) slots.push_back(slot);
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < slots.size(); ++i) list.push_back(SlotSnapshot(static_cast<int>(i), *slots[i]));
    nlohmann::json cycles = nlohmann::json::array();
    // The map's keys are the cycle lengths; the timers themselves are not reported.
    for (const auto& [c, timer] : stage.dictTweenBeatLoop()) cycles.push_back(c);
    return {{"slots", list},
            {"cycles", cycles},
            {"longestCycleBeat", stage.longestCycleBeat()},
            {"loopProgress", stage.LoopProgress()}};
}

void AddStageSnapshotSection(engine::Runtime& runtime) {
    runtime.AddSnapshotSection([](nlohmann::json& s) {
        GameMgr* root = GameMgr::instance;
        // With no stage neither key is written, so a reader must accept that "stage" is missing.
        if (!root || !root->gameplayMgr) return;
        s["stage"] = StageSnapshot(*root->gameplayMgr);
        s["vars"]["slotSelected"] = SlotSelectedIndex(*root->gameplayMgr);
    });
}

}  // namespace game
