/*
 * Converts between the live Basic stage and a MixStage, in which a beat is stored as its index in
 * the theme's beat list. Capture looks up each slot's beat id in that list, and Apply turns the
 * index back into an id, so a code depends on the order of the list. Check must pass on a decoded
 * mix before Apply, which indexes the list without testing the upper bound. Pauses and solos
 * travel as game events, so the stage has to be listening when Apply runs.
 */
#include "game/song/StageMix.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/core/EnumText.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/song/MixCode.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {

const std::vector<std::string>* ThemeBeats(BeatMode theme) {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->gameDataMgr) return nullptr;
    return root->gameDataMgr->dictModePlayBeats.Find(theme);
}

// Themes are compared by their text name. Without a remote config no theme counts as switched off.
bool IsThemeSwitchedOff(BeatMode theme) {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->remoteConfigMgr) return false;
    const auto off = root->remoteConfigMgr->OffModesByRemote();
    return std::find(off.begin(), off.end(), EnumToString(theme)) != off.end();
}

bool IsBeatLockedHere(const std::string& id) {
    GameMgr* root = GameMgr::instance;
    const UIGameplay* screen = root && root->uiMgr ? root->uiMgr->uiGameplay : nullptr;
    if (!screen) return false;
    return std::find(screen->beatsLock.begin(), screen->beatsLock.end(), id) != screen->beatsLock.end();
}

// The mode alone is not enough: the gameplay screen must be active too.
bool InBasicGame() {
    GameMgr* root = GameMgr::instance;
    return root && root->popupMgr && GeneralVariables::gameMode == GameMode::Basic &&
           root->popupMgr->CheckPopupActive(UIName::UIGameplay);
}

}  // namespace

std::optional<MixStage> StageMix::Capture(const GameplayMgr& stage) {
    if (!InBasicGame()) return std::nullopt;
    MixStage mix{GeneralVariables::beatModeSelected, GeneralVariables::backgroundSelected, {}};
    const std::vector<std::string>* beats = ThemeBeats(mix.theme);
    for (const SlotBeatController* slot : stage.BasicSlots()) {
        MixSlotState s;
        s.locked = slot->isLock;
        if (!slot->isEmpty && beats) {
            const auto it = std::find(beats->begin(), beats->end(), slot->id);
            // A beat that is not in the theme's list leaves the slot's beat, pause and solo at
            // their defaults. The slot is still pushed, so later slots keep their positions.
            if (it != beats->end()) {
                s.beat = static_cast<int>(it - beats->begin());
                s.paused = slot->IsPausing;
                s.solo = slot->IsPauseOthers;
            }
        }
        mix.slots.push_back(s);
        if (static_cast<int>(mix.slots.size()) == MixCode::kMaxSlots) break;
    }
    return mix;
}

std::string StageMix::CurrentCode() {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->gameplayMgr) return {};
    const auto mix = Capture(*root->gameplayMgr);
    return mix ? MixCode::Encode(*mix) : std::string();
}

// Counts the anchors in the rows, not the slots built from them, so Check gives the right number
// before a game has created its slots. Two rows of four anchors give 8.
int StageMix::BasicSlotCount(const GameplayMgr& stage) {
    if (!stage.trContainSlots) return 0;
    int count = 0;
    for (int r = 0; r < stage.trContainSlots->childCount(); ++r)
        count += stage.trContainSlots->GetChild(r)->childCount();
    return count;
}

bool StageMix::Check(const MixStage& mix, const GameplayMgr& stage, std::string* error) {
    auto refuse = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::vector<std::string>* beats = ThemeBeats(mix.theme);
    if (!beats || beats->empty() || IsThemeSwitchedOff(mix.theme))
        return refuse("The theme " + EnumToString(mix.theme) + " of this mix code is not available here.");
    if (static_cast<int>(mix.slots.size()) > BasicSlotCount(stage))
        return refuse("This mix code has more singers than this stage.");
    for (const MixSlotState& s : mix.slots)
        if (s.beat >= static_cast<int>(beats->size()))
            return refuse("This mix code uses a beat the theme " + EnumToString(mix.theme) +
                          " does not have here.");
    return true;
}

StageMix::Applied StageMix::Apply(const MixStage& mix, GameplayMgr& stage) {
    Applied applied;
    const std::vector<std::string>* beats = ThemeBeats(mix.theme);
    if (!beats) return applied;
    const std::vector<SlotBeatController*> slots = stage.BasicSlots();
    // Runs parallel to mix.slots; null means that nothing was placed there, so the pause and solo
    // passes below skip it.
    std::vector<SlotBeatController*> filled(mix.slots.size(), nullptr);
    for (size_t i = 0; i < mix.slots.size() && i < slots.size(); ++i) {
        const MixSlotState& s = mix.slots[i];
        if (s.beat < 0) continue;
        const std::string& id = (*beats)[static_cast<size_t>(s.beat)];
        // The lock test comes before RemoveBeat, so a beat that is left out does not clear what
        // the slot holds.
        if (slots[i]->isLock || IsBeatLockedHere(id)) {
            ++applied.lockedLeftOut;
            continue;
        }
        if (!slots[i]->isEmpty) slots[i]->RemoveBeat();
        // No ad rides on a code: the drop rule only restamps its interval.
        slots[i]->ApplyBeat(id, false);
        filled[i] = slots[i];
        ++applied.beats;
    }
    GameMgr* root = GameMgr::instance;
    GameEvents* events = root ? root->gameEvents.get() : nullptr;
    if (!events) return applied;
    // Solos go first because their handler pauses the other filled slots. The pause pass then
    // skips slots that already report IsPausing.
    for (size_t i = 0; i < filled.size(); ++i)
        if (filled[i] && mix.slots[i].solo) events->onPauseOtherBeats.Raise(filled[i]);
    for (size_t i = 0; i < filled.size(); ++i)
        if (filled[i] && mix.slots[i].paused && !filled[i]->IsPausing) events->onPauseBeat.Raise(filled[i]);
    return applied;
}

}  // namespace game
