/*
 * Runs the stage: it finds the scene parts, builds and places the slots for the chosen mode, and
 * keeps the playing beats in step. Awake resolves the parts, Start subscribes to the event bus a
 * moment later, StartGame builds a game and QuitGame takes it down. Slots report added and removed
 * beats through events, which maintain slotsFilled, the list that the loop, pause and random-play
 * code share. The first beat on a silent stage starts the loop clock; later ones wait for a
 * boundary. LoopBeatHandle replays the beats of one cycle length and starts timers for lengths
 * that have none.
 */
#include "game/stage/GameplayMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/EnumText.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/stage/SlotBeatController.h"
#include "game/stage/StageAds.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

using VondelFramework::TransformExtension;

// The position in this table is cast to BackgroundType, so the order must match that enum, and the
// loop in FindSceneParts must cover the same eight entries.
constexpr const char* kBackgroundNames[] = {"Cemetery", "Beach",     "Disco",   "UnderSea",
                                            "Space",    "NightCity", "Karaoke", "Desert"};

void ReportFault(const engine::ContentError& fault) {
    engine::log::Error(std::string("GAME: ") + fault.what());
}

// The ad popups open from timer firings, where a throw would end the frame: a faulty template is
// reported instead.
void ShowAdPopup(PopupMgr& popups, UIName name) {
    try {
        popups.ShowPopup(name, CanvasType::CanvasPopupGeneral);
    } catch (const engine::ContentError& fault) {
        ReportFault(fault);
    }
}

// Returns the slots in child order, which is what slot indices elsewhere refer to. A child waiting
// for destruction is still listed under its parent, so it is skipped to keep a finished game's
// slots out of the result. Inactive children are included.
std::vector<SlotBeatController*> SlotsUnder(engine::Transform* parent) {
    std::vector<SlotBeatController*> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& child = parent->GetChild(i)->gameObject();
        if (child.destroyPending()) continue;
        if (auto* slot = child.GetComponent<SlotBeatController>()) out.push_back(slot);
    }
    return out;
}

void SetSortingOrder(SlotBeatController& slot, int order) {
    engine::GameObject* o = slot.gameObject();
    auto* group = o->GetComponent<engine::SortingGroup>();
    if (!group) group = o->AddComponent<engine::SortingGroup>();
    group->sortingOrder = order;
}

}  // namespace

// Copies the base and the spacing setting alone. Scene pointers, filled slots, timers and listener
// removers belong to the original's own children and subscriptions, so the copy starts without
// them and finds its parts in its own Awake.
GameplayMgr::GameplayMgr(const GameplayMgr& other)
    : ComponentT(other), minDistance2Slot(other.minDistance2Slot) {}

// --- Creation ---------------------------------------------------------------------------------

void GameplayMgr::Awake() {
    FindSceneParts();
    AlignSlotBeats();
}

// Throws a ContentError at the first missing part. The pointers after it then stay unset, which is
// what IsSceneReady detects when a game is started later.
void GameplayMgr::FindSceneParts() {
    const std::string scene = "stage '" + gameObject()->name() + "'";
    auto require = [&](const char* name) {
        engine::Transform* found = TransformExtension::FindTransformRecursive(&transform(), name);
        if (!found) throw engine::ContentError::InFile(scene, std::string("missing child \"") + name + "\"");
        return found;
    };
    slotBeatPrefab = engine::Resources::Instance().LoadTemplate(kSlotBeatPrefabPath);
    if (!slotBeatPrefab)
        throw engine::ContentError::InFile(kSlotBeatPrefabPath, "the slot template is missing");
    trContainSlots = require("containSlots");
    trContainBeatsBasicMode = require("containBeatsBasic");
    trContainBeatAudition = require("containBeatsAudition");
    trContainPointAlignYSlot = require("ContainPointAlignYSlot");
    trContainBg = require("containBg");
    dictBg.clear();
    for (int i = 0; i < 8; ++i) {
        engine::Transform* bg = trContainBg->Find(kBackgroundNames[i]);
        if (!bg)
            throw engine::ContentError::InFile(
                scene, std::string("containBg has no background \"") + kBackgroundNames[i] + "\"");
        dictBg[static_cast<BackgroundType>(i)] = &bg->gameObject();
    }
}

// The stage art is generated at build time, so the scene names it by convention instead of by
// field: a scene still loads where the art has not been built, and the stage says what is missing.
// A background's art is decoded only while it is the one shown.
void GameplayMgr::PutStageArt(engine::GameObject& background, bool shown) {
    auto* renderer = background.GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    const std::string path = std::string(kBackgroundArtFolder) + background.name();
    // The art counts as ours when the renderer has no sprite or its texture carries the
    // conventional path. Sprites with another texture name were set by the scene and must be
    // neither dropped nor replaced.
    const bool ours =
        !renderer->sprite || (renderer->sprite->texture && renderer->sprite->texture->name == path);
    if (!ours) return;  // art the scene set itself stays
    if (!shown) {
        renderer->sprite = nullptr;
        return;
    }
    if (renderer->sprite) return;
    renderer->sprite = engine::Resources::Instance().LoadSprite(path);
    if (!renderer->sprite) engine::log::Error("GAME: no stage art '" + path + "' for the background");
}

// Stores the view width for the audition layout and spreads the anchors of each row evenly around
// the centre. On a 1080 by 1920 screen with size 5, half is 2.8125 and widthView 5.625. A row of
// four then has a step of 5.625 / 4.5 = 1.25 and anchors at -1.875, -0.625, 0.625 and 1.875.
void GameplayMgr::AlignSlotBeats() {
    engine::Camera* camera = engine::Camera::main();
    const float size = camera ? camera->orthographicSize : 5.0f;
    const float half =
        size * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    widthView = 2 * half;
    // On wide screens the rows stop growing at 5 units to either side, while widthView keeps the
    // full width.
    const float h = std::clamp(half, 0.0f, 5.0f);
    if (!trContainSlots) return;
    for (int r = 0; r < trContainSlots->childCount(); ++r) {
        engine::Transform* row = trContainSlots->GetChild(r);
        const int n = row->childCount();
        const float step = 2 * h / (static_cast<float>(n) + 0.5f);
        for (int i = 0; i < n; ++i) {
            engine::Transform* anchor = row->GetChild(i);
            const float x = -h - step / 4 + step * static_cast<float>(i + 1);
            anchor->SetLocalPosition({x, 0, anchor->localPosition().z});
        }
    }
}

void GameplayMgr::Start() {
    // The root builds the event bus on its own first frame; listen once it surely exists.
    tweenAddListeners_ = engine::DelayedCall(0.1, [this] { AddDelegateEvent(); }).SetTarget(this);
}

// The pending subscription and the repeating timers are stopped as well, since their callbacks
// would otherwise run for a stage that is gone.
void GameplayMgr::OnDestroy() {
    RemoveDelegateEvent();
    tweenAddListeners_.Kill();
    ResetTweenLoop();
    StopAdTimers();
    StopStepTimer();
}

void GameplayMgr::AddDelegateEvent() {
    GameMgr* root = GameMgr::instance;
    // A non-empty remover list means the stage is already subscribed; adding again would make each
    // event run its handler twice.
    if (!root || !root->gameEvents || !removeListeners_.empty()) return;
    GameEvents& ev = *root->gameEvents;
    // The remover holds a reference to the action inside the bus, so it may run only while the bus
    // exists. RemoveDelegateEvent checks that before calling it.
    auto listen = [this](auto& action, auto method) {
        const ActionListenerId id = action.Add(this, method);
        removeListeners_.push_back([&action, id] { action.Remove(id); });
    };
    listen(ev.onAddNewBeat, &GameplayMgr::OnAddNewBeatHandle);
    listen(ev.onPauseBeat, &GameplayMgr::OnPauseBeatHandle);
    listen(ev.onResumeBeat, &GameplayMgr::OnResumeBeatHandle);
    listen(ev.onPauseOtherBeats, &GameplayMgr::OnPauseOtherBeatsHandle);
    listen(ev.onResumeOtherBeats, &GameplayMgr::OnResumeOtherBeatsHandle);
    listen(ev.onRemoveBeat, &GameplayMgr::OnRemoveBeatHandle);
    listen(ev.onRestart, &GameplayMgr::OnRestartHandle);
    listen(ev.onLeaveGame, &GameplayMgr::OnRestartHandle);
}

void GameplayMgr::RemoveDelegateEvent() {
    // The bus may already be gone when the root went first.
    GameMgr* root = GameMgr::instance;
    if (root && root->gameEvents)
        for (auto& remove : removeListeners_) remove();
    removeListeners_.clear();
}

// --- Games ------------------------------------------------------------------------------------

float GameplayMgr::TimeLoop() const {
    GameMgr* root = GameMgr::instance;
    if (!root || !root->gameDataMgr) return 0;
    const DataMode* mode = root->gameDataMgr->dictDataMode.Find(GeneralVariables::beatModeSelected);
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives. Callers read the
    // returned 0 as "no loop length" and skip their timing work.
    if (!mode || !(mode->timeLoop > 0)) {
        ReportFault(engine::ContentError::InFile(GameDataMgr::kModesTable,
                                                 std::string("no positive timeLoop for the theme ") +
                                                     EnumToString(GeneralVariables::beatModeSelected)));
        return 0;
    }
    return mode->timeLoop;
}

bool GameplayMgr::IsSceneReady() const {
    if (slotBeatPrefab && trContainSlots && trContainBeatsBasicMode && trContainBeatAudition &&
        trContainPointAlignYSlot && trContainBg)
        return true;
    engine::log::Error("GAME: the stage is missing its scene parts (see the stage's ContentError above)");
    return false;
}

// Clears the clock, the step counter and the random-play state before building the mode, so
// nothing of an earlier game runs on. The game mode, theme and background must be set in
// GeneralVariables beforehand. Both ad timers are reset here in every mode, but they start in
// Basic alone.
void GameplayMgr::StartGame() {
    if (!IsSceneReady()) return;
    GeneralVariables::currentIndexClipBeat = 0;
    StopStepTimer();
    if (trContainBg) trContainBg->gameObject().SetActive(true);
    ResetTweenLoop();
    loopClock_.ResetLongest();
    SelectBackground(GeneralVariables::backgroundSelected);
    GeneralVariables::isAutoPlayRandom = false;
    lastTimePlayRandom = kNeverPlayedRandom;
    ResetFrequencyShowCollap();
    ResetFrequencyShowAdsBreak();
    switch (GeneralVariables::gameMode) {
        case GameMode::Basic:
            LoadBasicMode();
            break;
        case GameMode::Audition:
            LoadAuditionMode();
            break;
        case GameMode::Snake:
            trContainBeatAudition->gameObject().SetActive(false);
            trContainBeatsBasicMode->gameObject().SetActive(false);
            break;
    }
}

// Hides all backgrounds, lets the unselected ones drop their generated art and loads the selected
// one's. Trim comes after that loop, when the hidden renderers have let go of their sprites and
// the chosen one holds its own.
void GameplayMgr::SelectBackground(BackgroundType type) {
    GeneralVariables::backgroundSelected = type;
    if (!trContainBg) return;
    for (int i = 0; i < trContainBg->childCount(); ++i)
        trContainBg->GetChild(i)->gameObject().SetActive(false);
    for (auto& [bgType, background] : dictBg) PutStageArt(*background, bgType == type);
    engine::Resources::Instance().Trim();
    if (auto it = dictBg.find(type); it != dictBg.end()) it->second->SetActive(true);
}

void GameplayMgr::LoadBasicMode() {
    trContainBeatsBasicMode->gameObject().SetActive(true);
    trContainBeatAudition->gameObject().SetActive(false);
    InitBeat();
    std::vector<SlotBeatController*> slots = BasicSlots();
    if (GameConfig::IndexSlotLock < static_cast<int>(slots.size()))
        slots[GameConfig::IndexSlotLock]->SetLockSlot();
    // Collects the theme's beats that are not locked behind ads; PlayRandomBeats draws from this
    // list, so a random fill does not hand out a locked beat.
    idBeatAvailables.clear();
    const GameDataMgr& data = *GameMgr::instance->gameDataMgr;
    if (const auto* ids = data.dictModePlayBeats.Find(GeneralVariables::beatModeSelected))
        for (const std::string& idBeat : *ids)
            if (const DataBeat* beat = data.dictDataBeat.Find(idBeat); beat && !beat->isLockByAds)
                idBeatAvailables.push_back(idBeat);
}

// Creates one slot per anchor, row by row, so slot index 5 with rows of four is the second slot of
// the second row. It adds to whatever the container holds and relies on QuitGame having emptied
// it. The row number becomes the sorting order.
void GameplayMgr::InitBeat() {
    for (int r = 0; r < trContainSlots->childCount(); ++r) {
        engine::Transform* row = trContainSlots->GetChild(r);
        for (int i = 0; i < row->childCount(); ++i) {
            engine::GameObject* o =
                world()->Instantiate(*slotBeatPrefab, &trContainBeatsBasicMode->gameObject());
            auto* slot = o->GetComponent<SlotBeatController>();
            if (!slot) {
                ReportFault(
                    engine::ContentError::InFile(kSlotBeatPrefabPath, "the slot has no SlotBeatController"));
                engine::Destroy(o);
                return;
            }
            slot->LoadDefaulGuy();
            o->transform().SetPosition(row->GetChild(i)->position());
            SetSortingOrder(*slot, r);
        }
    }
}

void GameplayMgr::LoadAuditionMode() {
    trContainBeatsBasicMode->gameObject().SetActive(false);
    trContainBeatAudition->gameObject().SetActive(true);
    const GameDataMgr& data = *GameMgr::instance->gameDataMgr;
    const int level = GeneralVariables::levelAuditionSelected;
    if (level < 0 || level >= static_cast<int>(data.dataAuditionMode.size())) {
        ReportFault(engine::ContentError::InFile(GameDataMgr::kAuditionTable,
                                                 "no audition level " + std::to_string(level)));
        return;
    }
    InitSlotsAudition(static_cast<int>(data.dataAuditionMode[level].dataLevel.size()));
}

// Reuses the slots of earlier levels, adds missing ones and hides the surplus. It then splits the
// slots into two to four rows and takes the row heights from the scene's "<rows>RowLimit" set. If
// that set is missing or too short, the fault is reported and the slots keep their old positions.
void GameplayMgr::InitSlotsAudition(int maxSlot) {
    engine::GameObject& container = trContainBeatAudition->gameObject();
    while (trContainBeatAudition->childCount() < maxSlot) world()->Instantiate(*slotBeatPrefab, &container);
    for (int k = 0; k < trContainBeatAudition->childCount(); ++k) {
        engine::GameObject& o = trContainBeatAudition->GetChild(k)->gameObject();
        if (auto* slot = o.GetComponent<SlotBeatController>()) {
            slot->LoadDefaulGuy();
            SetSortingOrder(*slot, k);
        }
        o.SetActive(k < maxSlot);
    }
    if (maxSlot <= 0) return;
    // A view narrower than one slot spacing still lays the slots out, one per row at most four.
    const int perRow = std::max(1, static_cast<int>(std::floor(widthView / minDistance2Slot)));
    const int rows = std::clamp(maxSlot / perRow + (maxSlot % perRow ? 1 : 0), 2, 4);
    std::vector<int> sizes(rows, maxSlot / rows);
    // The last row takes the remainder, and one slot moves up when it is two or more ahead. With
    // 11 slots and 4 per row there are 3 rows: 3, 3 and 5 become 3, 4 and 4. With 7 slots the rows
    // are 3 and 4 and nothing moves.
    sizes[rows - 1] = maxSlot - maxSlot / rows * (rows - 1);
    if (sizes[rows - 1] - sizes[rows - 2] >= 2) {
        --sizes[rows - 1];
        ++sizes[rows - 2];
    }
    const std::string setName = std::to_string(rows) + "RowLimit";
    engine::Transform* heights = trContainPointAlignYSlot->Find(setName);
    if (!heights || heights->childCount() < rows) {
        ReportFault(engine::ContentError::InFile(
            "stage '" + gameObject()->name() + "'",
            "ContainPointAlignYSlot needs \"" + setName + "\" with " + std::to_string(rows) + " children"));
        return;
    }
    // Index of the current row's first slot among the container's children.
    int s = 0;
    for (int r = 0; r < rows; ++r) {
        const int k = sizes[r];
        const float y = heights->GetChild(r)->position().y;
        engine::log::Info("GAME: row " + std::to_string(r) + " slot " + std::to_string(k));
        const float step = widthView / (static_cast<float>(k) + 0.5f);
        for (int i = 0; i < k; ++i) {
            engine::Transform* slotTransform = trContainBeatAudition->GetChild(s + i);
            slotTransform->SetLocalPosition(
                {-widthView / 2 - step / 4 + step * static_cast<float>(i + 1), y, 0});
            // Replaces the order set above with one based on height, so a lower slot gets the
            // higher order: y = 1.5 gives 35 and y = -1.2 gives 62.
            if (auto* slot = slotTransform->gameObject().GetComponent<SlotBeatController>())
                SetSortingOrder(*slot, 50 - static_cast<int>(std::nearbyint(y * 10)));
        }
        s += k;
    }
}

// The index counts the container's slots, hidden ones included; an index out of range is ignored.
void GameplayMgr::ApplyBeatAuditionToSlot(int index, const std::string& idBeat) {
    std::vector<SlotBeatController*> slots = AuditionSlots();
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    slots[index]->ApplyBeat(idBeat, false);
}

std::vector<SlotBeatController*> GameplayMgr::BasicSlots() const {
    return SlotsUnder(trContainBeatsBasicMode);
}

std::vector<SlotBeatController*> GameplayMgr::AuditionSlots() const {
    return SlotsUnder(trContainBeatAudition);
}

// Destroys the Basic slots, so slotsFilled has to be emptied with them or it would keep pointers
// to slots that are going away. The clock, ad timers and step timer stop too, as nothing is left
// for them to drive.
void GameplayMgr::QuitGame() {
    if (!IsSceneReady()) return;
    GeneralVariables::isDraggingBeat = false;
    trContainBeatsBasicMode->gameObject().SetActive(false);
    trContainBg->gameObject().SetActive(false);
    TransformExtension::ClearChilds(trContainBeatsBasicMode);
    slotsFilled.clear();
    ResetTweenLoop();
    StopAdTimers();
    GeneralVariables::currentIndexClipBeat = 0;
    StopStepTimer();
}

// --- The loop clock ---------------------------------------------------------------------------

void GameplayMgr::RefreshTimeBeatPlaying() {
    loopClock_.RefreshPhase();
}

void GameplayMgr::Update() {
    RefreshTimeBeatPlaying();
    // Each singer's body pulses on the loop steps of the audio it plays.
    const float T = IsLoopRunning() ? TimeLoop() : 0;
    // The value passed is the clip position in loop steps: 7.5 seconds with a 5 second loop is
    // 1.5. A paused slot, one without a sound, or a stage with no running loop gets -1.
    for (SlotBeatController* slot : slotsFilled)
        slot->PulseOnStep(T > 0 && !slot->IsPausing && slot->soundBeat ? slot->soundBeat->time() / T : -1);
}

// Progress through the longest cycle, from 0 to 1. The position comes from the first audible slot
// of that length, so it follows the sound; the clock's own phase is the fallback. With a 5 second
// loop and a longest cycle of 2, a clip at 7.5 seconds gives 0.75.
float GameplayMgr::LoopProgress() const {
    if (!IsLoopRunning()) return 0;
    const float T = TimeLoop();
    if (!(T > 0)) return 0;
    const float L = T * static_cast<float>(longestCycleBeat());
    float position = GeneralVariables::timeBeatPlaying;
    for (const SlotBeatController* slot : slotsFilled)
        if (slot->cycleLoop == longestCycleBeat() && !slot->IsPausing && slot->soundBeat &&
            slot->soundBeat->isPlaying() && slot->soundBeat->time() < L) {
            position = slot->soundBeat->time();
            break;
        }
    return std::clamp(position / L, 0.0f, 1.0f);
}

// While the loop runs, a new beat just joins the list and is started by a later LoopBeatHandle, in
// step with the others. On a silent stage it starts the clock at once. It must be in slotsFilled
// before LoopBeatHandle is called, because that is where the slots to replay are found.
void GameplayMgr::OnAddNewBeatHandle(SlotBeatController* slot) {
    slotsFilled.push_back(slot);
    if (IsLoopRunning()) return;
    loopClock_.ResetLongest();
    loopClock_.MarkCycleStart();
    LoopBeatHandle(slot->cycleLoop);
    StopStepTimer();
    GeneralVariables::currentIndexClipBeat = 0;
    StartStepTimer();
    if (onLongestCycleBoundary) onLongestCycleBoundary();
}

// Handles a boundary of cycle length c: replays the slots of that length, announces the longest
// cycle's boundary and may refill the stage at random. It then calls itself for lengths on stage
// without a timer. If length 1 is running and a beat of length 2 was added, the next boundary of 1
// starts both together.
void GameplayMgr::LoopBeatHandle(int32_t c) {
    const std::vector<SlotBeatController*> filled = slotsFilled;
    for (SlotBeatController* slot : filled)
        if (slot->cycleLoop == c) slot->ReplayBeat();
    bool refilled = false;
    if (c == longestCycleBeat()) {
        loopClock_.MarkCycleStart();
        if (onLongestCycleBoundary) onLongestCycleBoundary();
        if (GeneralVariables::isAutoPlayRandom) {
            // PlayRandomBeats can return without doing anything, so the counter tells whether the
            // stage was really replaced.
            const int fillsBefore = randomFills_;
            PlayRandomBeats();
            refilled = randomFills_ != fillsBefore;
        }
    }
    // A fill replaces the whole stage: its first beat restarted the clock on this boundary, and the
    // other lengths of the new set get their timers below, on the same boundary. The length that
    // fired may be gone from the stage, and a timer for it would run for nobody.
    const bool cStillPlayed =
        !refilled || std::any_of(slotsFilled.begin(), slotsFilled.end(),
                                 [c](const SlotBeatController* slot) { return slot->cycleLoop == c; });
    if (cStillPlayed && !loopClock_.HasCycle(c)) CreateCycleTimer(c);
    // Iterates over a copy because the nested call can reach PlayRandomBeats, which changes
    // slotsFilled. The HasCycle test keeps a length that already has its timer from being started
    // again.
    for (SlotBeatController* slot : std::vector<SlotBeatController*>(slotsFilled)) {
        if (loopClock_.HasCycle(slot->cycleLoop)) continue;
        LoopBeatHandle(slot->cycleLoop);
        loopClock_.NoteCycle(slot->cycleLoop);
    }
}

void GameplayMgr::CreateCycleTimer(int32_t c) {
    loopClock_.AddCycle(c, TimeLoop());
}

// Counts loop steps in currentIndexClipBeat, one per loop length, apart from the cycle timers.
// Without a valid loop length no timer is made, as a zero delay could not count steps.
void GameplayMgr::StartStepTimer() {
    const float T = TimeLoop();
    if (!(T > 0)) return;
    tweenLoopStep =
        engine::DelayedCall(T, [] { ++GeneralVariables::currentIndexClipBeat; }).SetLoops(-1).SetTarget(this);
}

void GameplayMgr::StopStepTimer() {
    tweenLoopStep.Kill();
}

void GameplayMgr::ResetTweenLoop() {
    loopClock_.Stop();
}

void GameplayMgr::OnRemoveBeatHandle(SlotBeatController* slot) {
    std::erase(slotsFilled, slot);
    // Stopping the clock with the last beat makes the next one count as the first, so it plays at
    // once instead of waiting for a boundary.
    if (slotsFilled.empty()) ResetTweenLoop();
}

void GameplayMgr::OnPauseBeatHandle(SlotBeatController* slot) {
    slot->PauseBeat();
}

void GameplayMgr::OnResumeBeatHandle(SlotBeatController* slot) {
    slot->ResumeBeat();
}

// Pauses the slots filled at this moment, except the soloed one. The flag on the slot is what
// StageMix::Capture reads as solo.
void GameplayMgr::OnPauseOtherBeatsHandle(SlotBeatController* slot) {
    slot->IsPauseOthers = true;
    for (SlotBeatController* other : std::vector<SlotBeatController*>(slotsFilled))
        if (other != slot) other->PauseBeat();
}

void GameplayMgr::OnResumeOtherBeatsHandle(SlotBeatController* slot) {
    slot->IsPauseOthers = false;
    for (SlotBeatController* other : std::vector<SlotBeatController*>(slotsFilled))
        if (other != slot) other->ResumeBeat();
}

// Serves both restart and leaving the game. The slots are reset from a copy, because
// OnRemoveBeatHandle erases from slotsFilled and would upset the iteration if a reset announces a
// removal.
void GameplayMgr::OnRestartHandle() {
    for (SlotBeatController* slot : std::vector<SlotBeatController*>(slotsFilled)) slot->ResetSlot();
    slotsFilled.clear();
    GeneralVariables::isDraggingBeat = false;
    ResetTweenLoop();
    loopClock_.ResetLongest();
    GeneralVariables::isAutoPlayRandom = false;
    // Lets the next random fill run at once instead of being held back by the one-second limit.
    lastTimePlayRandom = kNeverPlayedRandom;
}

// Pauses the sounds directly and leaves IsPausing alone, so ResumeAllSlot can still tell which
// slots the player had paused.
void GameplayMgr::PauseAllSlot() {
    for (SlotBeatController* slot : slotsFilled)
        if (slot->soundBeat) slot->soundBeat->Pause();
}

void GameplayMgr::ResumeAllSlot() {
    // Unpausing keeps each clip where it stood, which is where the stopped game clock stands too;
    // slots the player paused stay silent.
    for (SlotBeatController* slot : slotsFilled)
        if (slot->soundBeat && !slot->IsPausing) slot->soundBeat->UnPause();
}

// --- Random auto-play -------------------------------------------------------------------------

void GameplayMgr::TurnOnPlayRandomBeat() {
    // With a loop already running nothing changes here; LoopBeatHandle does the fill at the next
    // boundary of the longest cycle, provided isAutoPlayRandom is set.
    if (!IsLoopRunning()) PlayRandomBeats();
}

// Empties the stage, stops the clock and puts a random set of beats on random slots. With the
// clock stopped, the first new beat restarts it and the rest join that start.
void GameplayMgr::PlayRandomBeats() {
    const float now = engine::Time::time();
    if (now - lastTimePlayRandom < 1.0f) return;
    // Stamped before the beats are applied: the first one restarts the loop, and its boundary can
    // call this method again. That nested call sees less than a second gone by and returns.
    lastTimePlayRandom = now;
    ++randomFills_;
    const std::vector<SlotBeatController*> playing(slotsFilled.rbegin(), slotsFilled.rend());
    for (SlotBeatController* slot : playing) slot->RemoveBeat();
    slotsFilled.clear();
    ResetTweenLoop();

    const std::vector<SlotBeatController*> slots = BasicSlots();
    int k = static_cast<int>(slots.size());
    // Lowering k takes the last index out of the draw, so the locked slot must be the last one.
    // With 8 slots and slot 7 locked, the candidates are 0 to 6.
    if (GameConfig::IndexSlotLock < k && slots[GameConfig::IndexSlotLock]->IsSlotLock()) --k;
    if (k <= 0 || idBeatAvailables.empty()) return;
    int count =
        engine::Random::Range(GameConfig::MinBeatPlayRandom, std::max(GameConfig::MinBeatPlayRandom, k) + 1);
    // A theme with fewer unlocked beats than the draw fills as many slots as it has beats.
    count = std::min({count, k, static_cast<int>(idBeatAvailables.size())});
    std::vector<int> candidates(k);
    for (int i = 0; i < k; ++i) candidates[i] = i;
    // Slots and beats are shuffled separately and paired by position, so one fill does not use a
    // slot twice or repeat an entry of the beat list.
    VondelFramework::UltilsFuntion::ShuffleList(candidates);
    VondelFramework::UltilsFuntion::ShuffleList(idBeatAvailables);
    for (int j = 0; j < count; ++j) slots[candidates[j]]->ApplyBeat(idBeatAvailables[j], true);
}

// --- Ad timers --------------------------------------------------------------------------------

namespace {

// A repeating game-time timer; a period that is not positive would fire every frame, so none runs.
engine::Tween StartAdTimer(float period, const char* what, std::function<void()> fire, const void* target) {
    if (!(period > 0)) {
        engine::log::Info(std::string("ADS: ") + what + " timer off: period " + std::to_string(period));
        return {};
    }
    return engine::DelayedCall(period, std::move(fire)).SetLoops(-1).SetTarget(target);
}

}  // namespace

// Stops the old timer before the mode check, so leaving Basic also ends it. The period is read
// here once; a changed remote value takes effect at the next reset.
void GameplayMgr::ResetFrequencyShowCollap() {
    tweenShowCollapBanner.Kill();
    GameMgr* root = GameMgr::instance;
    if (GeneralVariables::gameMode != GameMode::Basic || !root || !root->remoteConfigMgr) return;
    const float period =
        root->remoteConfigMgr->GetValueRemoteConfig<float>(FirebaseRemoteKey::DelayShowCollapGameplay);
    tweenShowCollapBanner = StartAdTimer(
        period, "medium rectangle",
        [] {
            // Looked up anew at each firing, since the managers may have gone since the timer was
            // set.
            GameMgr* r = GameMgr::instance;
            if (!r || !r->popupMgr) return;
            // The popup opens only with a loaded ad and when it is not already open; otherwise the
            // firing goes to the request call.
            if (!StageAds::CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner) ||
                r->popupMgr->CheckPopupActive(UIName::PopupAdsMedium))
                StageAds::RequestCollapAndShowBannerMax();
            else
                ShowAdPopup(*r->popupMgr, UIName::PopupAdsMedium);
        },
        this);
}

// Same scheme as the medium rectangle timer, for the ad break popup. A firing with the remote
// switch off or no interstitial loaded is skipped, and the timer tries again a period later.
void GameplayMgr::ResetFrequencyShowAdsBreak() {
    tweenShowAdsBreak.Kill();
    GameMgr* root = GameMgr::instance;
    if (GeneralVariables::gameMode != GameMode::Basic || !root || !root->remoteConfigMgr) return;
    const float period =
        root->remoteConfigMgr->GetValueRemoteConfig<float>(FirebaseRemoteKey::DelayShowAdsBreak);
    tweenShowAdsBreak = StartAdTimer(
        period, "ad break",
        [] {
            GameMgr* r = GameMgr::instance;
            if (!r || !r->popupMgr || !r->remoteConfigMgr) return;
            if (!r->remoteConfigMgr->IsOffAfsByRemote() &&
                StageAds::CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial))
                ShowAdPopup(*r->popupMgr, UIName::PopupAdsBreak);
        },
        this);
}

// Called on quitting and on destruction, so no ad popup opens from these timers once the stage is
// closed.
void GameplayMgr::StopAdTimers() {
    tweenShowCollapBanner.Kill();
    tweenShowAdsBreak.Kill();
}

}  // namespace game
