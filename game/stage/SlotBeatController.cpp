/*
 * Runs one singer slot, which shows a default figure while empty and a pooled singer while filled.
 * ApplyBeat checks the beat's content, spawns the singer and has PlayMatchingOrchestra join the
 * shared loop at its current phase; ReplayBeat then steps through the singer's clips. RemoveBeat
 * and ResetSlot both hand the singer back through ReleaseBeatGuy, but only RemoveBeat raises an
 * event. Pointer handlers turn a press into a swipe watch that can remove the beat, and a click
 * into the slot menu or, on a locked slot, a reward video.
 */
#include "game/stage/SlotBeatController.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SpriteAnimator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotConfig.h"
#include "game/stage/StageAds.h"
#include "game/stage/StageScreens.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

constexpr const char* kPlayAnimation = "Play";
constexpr const char* kFillPhase = "_FillPhase";
constexpr float kFillPhasePaused = 0.5f;
constexpr float kFillPhaseLit = 0.3f;  // added while a beat is dragged over the singer
constexpr float kIdleAfterRemoveSeconds = 0.5f;
constexpr float kPulseSwell = 0.035f;  // of the body's size, at the start of a step
constexpr float kPopSwell = 0.18f;
constexpr double kPopSeconds = 0.35;

GameMgr* Root() {
    return GameMgr::instance;
}

// A missing catalogue is a wiring error, not a content fault, so it throws instead of being
// reported like a bad row.
const GameDataMgr& Catalogue() {
    GameMgr* root = Root();
    if (!root || !root->gameDataMgr) throw std::logic_error("the stage needs the root's game data catalogue");
    return *root->gameDataMgr;
}

// Content faults met during play are logged, never thrown: these calls run from input handlers and
// tween callbacks, where an exception would end the frame.
void ReportFault(const engine::ContentError& fault) {
    engine::log::Error(std::string("GAME: ") + fault.what());
}

// The beat's record with a usable singer template, or null (reported) when the content is faulty.
const DataBeat* FindPlayableBeat(const std::string& idBeat) {
    const DataBeat* beat = Catalogue().dictDataBeat.Find(idBeat);
    if (!beat) {
        ReportFault(engine::ContentError::InFile(GameDataMgr::kBeatsTable, "no beat '" + idBeat + "'"));
        return nullptr;
    }
    // Singers come with their theme; a beat of a theme not yet entered brings its theme in.
    if (!beat->guyPrefab && Catalogue().loadedTheme() != beat->modeType) {
        Root()->gameDataMgr->EnterTheme(beat->modeType);
        // The record is looked up again because its singer template is wanted as it stands after
        // the theme was entered.
        beat = Catalogue().dictDataBeat.Find(idBeat);
    }
    if (!beat->guyPrefab) {
        ReportFault(engine::ContentError::InFile(
            GameDataMgr::kBeatsTable,
            "beat '" + idBeat + "': prefabPath '" + beat->prefabPath + "' names no template"));
        return nullptr;
    }
    const SlotConfig* config = beat->guyPrefab->GetComponentInChildren<SlotConfig>(true);
    const bool hasParts = beat->guyPrefab->GetComponentInChildren<engine::SkeletonAnimation>(true) &&
                          beat->guyPrefab->GetComponentInChildren<engine::AudioSource>(true);
    // ApplyBeat and PlayMatchingOrchestra rely on this check: the config is dereferenced without a
    // null test, the clip count is used as a modulus, and cycleLoop scales a divisor.
    if (!config || config->frequenceSounds.empty() || config->cycleLoop < 1 || !hasParts) {
        ReportFault(engine::ContentError::InFile(
            beat->prefabPath,
            "a singer needs a SkeletonAnimation, an AudioSource and a SlotConfig with at least one "
            "clip and cycleLoop >= 1"));
        return nullptr;
    }
    return beat;
}

}  // namespace

// Only the component base is copied. The singer, default figure, timers and flags of the source
// slot are not carried over, so two slots never share them.
SlotBeatController::SlotBeatController(const SlotBeatController& other) : ComponentT(other) {}

engine::GameObject* SlotBeatController::beatGuy() const {
    return beatGuy_.get();
}

void SlotBeatController::Awake() {
    engine::Transform* ads = VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "ads");
    goAds = ads ? &ads->gameObject() : nullptr;
}

// Enabling a slot always empties it. Any singer goes back to the pool without onRemoveBeat being
// raised.
void SlotBeatController::OnEnable() {
    ResetSlot();
}

// Both timers capture this slot, so they must not outlive it, and the global selection must not
// keep pointing at it.
void SlotBeatController::OnDestroy() {
    tweenCheckRemove.Kill();
    tweenPlayAnimDefGuy.Kill();
    if (GeneralVariables::slotSelected == this) GeneralVariables::slotSelected = nullptr;
}

// The old figure is destroyed before the new one is looked up, so every failure below leaves
// defaultGuy null. The other methods test for that and still work without a figure.
void SlotBeatController::LoadDefaulGuy() {
    if (engine::GameObject* old = defaultGuyRef_.get()) engine::Destroy(old);
    defaultGuy = nullptr;
    defaultGuyRef_.reset();
    const DataMode* mode = Catalogue().dictDataMode.Find(GeneralVariables::beatModeSelected);
    if (!mode) {
        ReportFault(engine::ContentError::InFile(GameDataMgr::kModesTable, "no row for the selected theme"));
        return;
    }
    const engine::GameObject* prefab = nullptr;
    try {
        prefab = engine::Resources::Instance().LoadTemplate(mode->charDefaultPrefab);
    } catch (const engine::ContentError& fault) {
        ReportFault(fault);
        return;
    }
    if (!prefab) {
        ReportFault(engine::ContentError::InFile(
            GameDataMgr::kModesTable,
            "charDefaultPrefab '" + mode->charDefaultPrefab + "' names no template"));
        return;
    }
    defaultGuy = world()->Instantiate(*prefab, gameObject());
    defaultGuy->transform().SetLocalPosition({0, 0, 0});
    defaultGuyRef_ = defaultGuy;
    PlayRandomAnimIdle();
    HighLight(false);
}

// Starts the singer in the middle of the running loop instead of at its beginning, so a beat
// dropped or resumed at any moment is in step with the others. A theme without a positive step
// length is refused, as the phase is divided by it.
void SlotBeatController::PlayMatchingOrchestra() {
    if (!beatGuyAnimator || !soundBeat || frequenceSounds.empty() || cycleLoop < 1) return;
    const int32_t n = static_cast<int32_t>(frequenceSounds.size());
    const DataMode* mode = Catalogue().dictDataMode.Find(GeneralVariables::beatModeSelected);
    if (!mode || !(mode->timeLoop > 0)) return;
    const float T = mode->timeLoop;
    // Folds the shared clip index into 0..n-1, negative values included: with three clips, -1
    // becomes 2 and 4 becomes 1.
    currentIndexSound = ((GeneralVariables::currentIndexClipBeat % n) + n) % n;

    engine::AnimationState& state = beatGuyAnimator->state();
    state.ClearTracks();
    beatGuyAnimator->timeScale = 1;
    engine::TrackEntry* entry = state.SetAnimation(0, kPlayAnimation, true);

    const float tb = GeneralVariables::timeBeatPlaying;
    const float L = T * static_cast<float>(cycleLoop);
    // The remainder of the shared phase within this singer's own cycle. With a step of 2 s and
    // cycleLoop 2 the cycle is 4 s, so a phase of 9 s holds two whole cycles and gives an offset
    // of 1 s.
    const float offset = tb - static_cast<float>(static_cast<int32_t>(tb / L)) * L;
    // When one animation runs across the whole clip sequence, a later clip starts further into it.
    // With a 2 s step, clip 1 and a 1 s offset, the track starts at 3 s, while the sound below
    // still starts at 1 s.
    const bool spansSequence = n >= 2 && currentIndexSound >= 1 && !isReplayNextStep;
    if (entry) entry->trackTime = spansSequence ? offset + T * static_cast<float>(currentIndexSound) : offset;

    soundBeat->Stop();
    soundBeat->clip = frequenceSounds[currentIndexSound];
    // Moves on to the clip the next ReplayBeat will play, wrapping to 0 after the last.
    currentIndexSound = (currentIndexSound + 1) % n;
    soundBeat->SetTime(offset);
    soundBeat->Play();
}

// Faulty content returns before anything changes, so a beat already in the slot keeps playing.
void SlotBeatController::ApplyBeat(const std::string& idBeat, bool isShowAds) {
    const DataBeat* beat = FindPlayableBeat(idBeat);
    if (!beat) return;
    // A caller that skipped RemoveBeat would leave the old singer playing off the stage's books.
    if (!isEmpty) RemoveBeat();
    HighLight(false);  // the drop ends the hover
    id = idBeat;
    currentIndexSound = 0;
    isEmpty = false;
    if (defaultGuy) defaultGuy->SetActive(false);

    const engine::Vec2 prefabScale = beat->guyPrefab->transform().localScale();
    engine::GameObject* guy = VondelFramework::SimplePool::Spawn(beat->guyPrefab, transform().position(), 0);
    beatGuy_ = guy;
    beatGuyAnimator = guy->GetComponentInChildren<engine::SkeletonAnimation>(true);
    const SlotConfig* config = guy->GetComponentInChildren<SlotConfig>(true);
    cycleLoop = config->cycleLoop;
    frequenceSounds = config->frequenceSounds;
    isReplayNextStep = config->isReplayAnimNextStep;
    soundBeat = guy->GetComponentInChildren<engine::AudioSource>(true);
    guy->transform().SetParent(&transform());
    // The scale is set after parenting, so the singer has the template's local size under the
    // slot. The same value is kept as the base for PulseOnStep and for the return to the pool.
    guy->transform().SetLocalScale(prefabScale);
    guy->transform().SetLocalPosition({0, 0, 0});
    beatGuyScale_ = prefabScale;
    appliedAt_ = engine::Time::realtimeAsDouble();
    // A pooled singer may still carry the fill phase of its last use, such as the paused one.
    SetFillPhase(0);
    PlayMatchingOrchestra();

    // Raised once the singer is playing and its fields are set, so listeners can read cycleLoop
    // and the clips.
    if (GameMgr* root = Root(); root && root->gameEvents) root->gameEvents->onAddNewBeat.Raise(this);
    // Stops the idle chain of the default figure, which is hidden while the slot is filled.
    tweenPlayAnimDefGuy.Kill();
    ApplyDropInterstitialRule(isShowAds);
}

// Keeps interstitials at least the configured delay apart and restarts that wait while fewer than
// two slots are filled. With a delay of 30 s and a last mark at 100 s, a drop at 130 s is too
// early and one at 131 s qualifies. A qualifying drop moves the mark even when isShowAds is false,
// so the wait starts over without an ad.
void SlotBeatController::ApplyDropInterstitialRule(bool isShowAds) {
    GameMgr* root = Root();
    const float now = engine::Time::time();
    const int filled = root && root->gameplayMgr ? root->gameplayMgr->CountSlotFilled() : 0;
    if (filled < 2) {
        TimeMgr::lastTimeShowInterDragItem = now;
        return;
    }
    if (!root || !root->remoteConfigMgr) return;
    const RemoteConfigMgr& remote = *root->remoteConfigMgr;
    if (!remote.GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsShowInterDragItem)) return;
    const float delay = remote.GetValueRemoteConfig<float>(FirebaseRemoteKey::DelayShowInterDragItem);
    if (now - TimeMgr::lastTimeShowInterDragItem <= delay) return;
    TimeMgr::lastTimeShowInterDragItem = now;
    if (isShowAds) StageAds::ShowInterstitial();
}

// Plays the next clip from its start. A paused slot returns before the index moves, so its place
// in the sequence is kept.
void SlotBeatController::ReplayBeat() {
    if (IsPausing || isEmpty || !beatGuyAnimator || !soundBeat || frequenceSounds.empty()) return;
    const int32_t n = static_cast<int32_t>(frequenceSounds.size());
    beatGuyAnimator->timeScale = 1;
    // The animation restarts only when the sequence is back at clip 0 and otherwise runs on across
    // the later clips. With a single clip the index is always 0, so it restarts each time.
    if (currentIndexSound <= 0) {
        engine::AnimationState& state = beatGuyAnimator->state();
        state.ClearTracks();
        if (engine::TrackEntry* entry = state.SetAnimation(0, kPlayAnimation, true)) entry->trackTime = 0;
    }
    soundBeat->Stop();
    soundBeat->clip = frequenceSounds[currentIndexSound];
    currentIndexSound = (currentIndexSound + 1) % n;
    soundBeat->Play();
}

// Sizes the singer for this moment from the loop position, counted in steps; a negative position
// means no pulse.
void SlotBeatController::PulseOnStep(float steps) {
    engine::GameObject* guy = beatGuy_.get();
    if (!guy) return;
    float swell = 0;
    if (steps >= 0) {
        // Only the fraction of the step matters. At 3.0 the swell is the full 0.035, and at 3.5 it
        // has dropped to an eighth of that, about 0.004.
        const float fade = 1 - (steps - std::floor(steps));
        swell = kPulseSwell * fade * fade * fade;
    }
    // The pop of a new singer: a damped bounce over its first moments on the stage.
    const double sincePop = engine::Time::realtimeAsDouble() - appliedAt_;
    if (appliedAt_ >= 0 && sincePop < kPopSeconds) {
        const float t = static_cast<float>(sincePop / kPopSeconds);
        // The sine makes one and a quarter swings while the last factor damps it to zero. At 0.07
        // s, t is 0.2 and the sine peaks, giving 0.18 * 0.8 = 0.144.
        swell += kPopSwell * std::sin(t * 3.14159265f * 2.5f) * (1 - t);
    }
    // Always scaled from the stored base, never from the current size, so swells do not build up
    // from frame to frame.
    guy->transform().SetLocalScale(beatGuyScale_ * (1 + swell));
}

// Does nothing to the pool when the slot has no singer, so it can be called on an empty slot. The
// component pointers are cleared because the pooled object may next serve another slot.
void SlotBeatController::ReleaseBeatGuy() {
    if (engine::GameObject* guy = beatGuy_.get()) {
        guy->transform().SetLocalScale(beatGuyScale_);  // back to the pool as the template made it
        guy->transform().SetParent(nullptr);
        VondelFramework::SimplePool::Despawn(guy);
    }
    beatGuy_.reset();
    beatGuyAnimator = nullptr;
    soundBeat = nullptr;
}

// Empties the slot and tells the stage. The flags change only after the event, so listeners still
// see the slot as filled, with its pause state as it was.
void SlotBeatController::RemoveBeat() {
    ReleaseBeatGuy();
    if (defaultGuy) {
        defaultGuy->SetActive(true);
        if (auto* animator = defaultGuy->GetComponentInChildren<engine::SpriteAnimator>(true))
            animator->Play("Remove");
    }
    tweenPlayAnimDefGuy.Kill();
    // Leaves half a second for the "Remove" animation before the idle chain takes over.
    tweenPlayAnimDefGuy =
        engine::DelayedCall(kIdleAfterRemoveSeconds, [this] { PlayRandomAnimIdle(); }).SetTarget(this);
    if (GameMgr* root = Root(); root && root->gameEvents && root->gameEvents->onRemoveBeat.HasListeners())
        root->gameEvents->onRemoveBeat.Raise(this);
    isEmpty = true;
    IsPausing = false;
    IsPauseOthers = false;
    HighLight(false);
    StageScreens::HideMenuOption();
    // Ends the swipe watch too, which may be the very timer this call came from, so one swipe
    // removes one beat.
    tweenCheckRemove.Kill();
}

// Freezes the singer where it is. Setting IsPausing also makes ReplayBeat skip this slot at later
// boundaries.
void SlotBeatController::PauseBeat() {
    if (beatGuyAnimator) beatGuyAnimator->timeScale = 0;
    if (soundBeat) soundBeat->Pause();
    SetFillPhase(kFillPhasePaused);
    IsPausing = true;
    IsPauseOthers = false;
}

// Rejoins the loop at its present phase, not where the pause began, since the other singers have
// moved on meanwhile.
void SlotBeatController::ResumeBeat() {
    if (beatGuyAnimator) beatGuyAnimator->timeScale = defSpeedAnim;
    SetFillPhase(0);
    PlayMatchingOrchestra();
    IsPausing = false;
    IsPauseOthers = false;
}

// Clears the slot silently: unlike RemoveBeat it raises no event and leaves the slot menu alone.
void SlotBeatController::ResetSlot() {
    engine::log::Info("GAME: reset slot");
    HighLight(false);
    isEmpty = true;
    IsPausing = false;
    IsPauseOthers = false;
    ReleaseBeatGuy();
    currentIndexSound = 0;
    if (defaultGuy) defaultGuy->SetActive(true);
    PlayRandomAnimIdle();
}

void SlotBeatController::SetLockSlot() {
    isLock = true;
    if (goAds) goAds->SetActive(true);
}

void SlotBeatController::UnlockSlot() {
    isLock = false;
    if (goAds) goAds->SetActive(false);
}

// Lights the singer in a filled slot and tints the default figure if there is one. The lit amount
// is added to the resting phase, so a playing singer goes to 0.3 and a paused one to 0.8, and
// switching off returns a paused singer to 0.5.
void SlotBeatController::HighLight(bool isOn) {
    const float resting = IsPausing ? kFillPhasePaused : 0;
    if (!isEmpty) SetFillPhase(isOn ? resting + kFillPhaseLit : resting);
    if (!defaultGuy) return;
    std::vector<engine::SpriteRenderer*> renderers;
    defaultGuy->GetComponentsInChildren(renderers, true);
    const engine::Color tint = isOn ? engine::Color::White() : GameConfig::COLOR_DEFAULTGUY_OFF;
    for (engine::SpriteRenderer* r : renderers) r->color = tint;
}

// Plays an idle animation and schedules itself again after a random 2.3 to 5 seconds. Killing the
// pending timer first keeps a single chain however often this is called, and without a default
// figure the chain ends.
void SlotBeatController::PlayRandomAnimIdle() {
    tweenPlayAnimDefGuy.Kill();
    if (!defaultGuy) return;
    if (auto* animator = defaultGuy->GetComponentInChildren<engine::SpriteAnimator>(true)) {
        animator->speed = engine::Random::Range(1.0f, 1.2f);
        animator->Play("Idle_" + std::to_string(engine::Random::Range(1, 4)));
    }
    const float next = engine::Random::Range(2.3f, 5.0f);
    tweenPlayAnimDefGuy = engine::DelayedCall(next, [this] { PlayRandomAnimIdle(); }).SetTarget(this);
}

void SlotBeatController::SetFillPhase(float value) {
    engine::GameObject* guy = beatGuy_.get();
    if (!guy) return;
    if (auto* skin = guy->GetComponentInChildren<engine::SkeletonAnimation>(true))
        skin->material().SetFloat(kFillPhase, value);
}

// --- Pointer gestures -------------------------------------------------------------------------

namespace {

bool InBasicGame() {
    return GeneralVariables::gameMode == GameMode::Basic;
}

// The world y of the touch `fingerId` while it is on the screen (in the frame it lifts too, when
// `lifting` says so).
bool TouchWorldY(int fingerId, float& y, bool* lifting = nullptr) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // Matches by finger id, not by position in the list, so other fingers on the screen do not
        // disturb the press.
        if (touch.fingerId != fingerId) continue;
        y = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).y;
        if (lifting)
            *lifting =
                touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        return true;
    }
    return false;
}

}  // namespace

void SlotBeatController::OnPointerDown(engine::PointerEventData& e) {
    if (!InBasicGame() || !VondelFramework::UltilsFuntion::isClickOverUI() || isEmpty) return;
    if (!TouchWorldY(e.pointerId, pressedWorldY_)) return;
    pressingFingerId_ = e.pointerId;
    StartSwipeWatch();
}

// The timer's own callback is empty: it exists for its per-update check, and when it runs out the
// watch simply ends. Killing the earlier one leaves one watch per slot.
void SlotBeatController::StartSwipeWatch() {
    tweenCheckRemove.Kill();
    tweenCheckRemove =
        engine::DelayedCall(kSwipeWatchSeconds, [] {}).SetTarget(this).OnUpdate([this] { CheckSwipe(); });
}

// Only the touch that pressed the slot can swipe its beat away: once it lifts, a later touch (a
// palette drag right after a tap on the singer) is not a swipe.
void SlotBeatController::CheckSwipe() {
    float y = 0;
    bool lifting = false;
    if (isEmpty) return;
    if (!TouchWorldY(pressingFingerId_, y, &lifting)) {
        tweenCheckRemove.Kill();
        return;
    }
    // Only a falling world y counts: from 1.0 down to 0.4 is a distance of 0.6, while an upward
    // move is negative. Distance is tested before lifting, so a quick flick still counts in the
    // frame the finger leaves.
    if (pressedWorldY_ - y > kSwipeRemoveDistance)
        RemoveBeat();
    else if (lifting)
        tweenCheckRemove.Kill();
}

void SlotBeatController::OnPointerClick(engine::PointerEventData&) {
    if (!InBasicGame()) return;
    if (isLock) {
        // The slot may be destroyed while the video runs, so the callback holds a weak reference
        // and does nothing if the slot is gone.
        engine::WeakRef<SlotBeatController> self(this);
        StageAds::ShowRewardVideo([self] {
            if (SlotBeatController* slot = self.get()) slot->UnlockSlot();
        });
        return;
    }
    if (isEmpty || !VondelFramework::UltilsFuntion::isClickOverUI()) return;
    // The selection is set before the menu opens, so the menu finds this slot already chosen.
    GeneralVariables::slotSelected = this;
    StageScreens::ShowMenuOption();
}

// Lights the slot only while a beat is being dragged. Leaving has no such condition, so the light
// goes out even if the drag has ended by then.
void SlotBeatController::OnPointerEnter(engine::PointerEventData&) {
    if (InBasicGame() && !isLock && GeneralVariables::isDraggingBeat) HighLight(true);
}

void SlotBeatController::OnPointerExit(engine::PointerEventData&) {
    if (InBasicGame() && !isLock) HighLight(false);
}

}  // namespace game
