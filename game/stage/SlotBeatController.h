// SlotBeatController: one singer position of the stage. Empty, it shows the theme's default
// character idling, dimmed (lit while a beat is dragged over it). ApplyBeat puts a pooled beat
// character in its place that sings its clip sequence in step with the shared loop clock; the
// conductor (GameplayMgr) calls ReplayBeat at every boundary of the slot's cycle.
//
// Pointer gestures (Basic games only): press + swipe down removes the beat; a tap opens the slot
// menu of the gameplay screen, or on the locked slot offers a rewarded video that unlocks it;
// entering while a beat is dragged lights the slot's character (the default one or the singer),
// leaving dims it again.
//
// Every timer here is a game-time delayed call: at time scale 0 idles and swipe watches stand still.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class AudioSource;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace game {

class SlotBeatController : public engine::ComponentT<SlotBeatController>,
                           public engine::IPointerDownHandler,
                           public engine::IPointerClickHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
  public:
    // World units the pressing touch must travel down within the swipe watch to remove the beat.
    static constexpr float kSwipeRemoveDistance = 0.8f;
    static constexpr float kSwipeWatchSeconds = 0.5f;

    SlotBeatController() = default;
    // A copy (from the slot template) starts empty, with no characters of its own.
    SlotBeatController(const SlotBeatController& other);

    engine::GameObject* defaultGuy = nullptr;
    engine::SkeletonAnimation* beatGuyAnimator = nullptr;
    engine::AudioSource* soundBeat = nullptr;
    bool isEmpty = true;
    float defSpeedAnim = 1;
    std::string id;
    engine::Tween tweenCheckRemove;
    engine::Tween tweenPlayAnimDefGuy;
    std::vector<engine::AudioClipPtr> frequenceSounds;
    int32_t cycleLoop = 0;
    bool isReplayNextStep = false;
    int32_t currentIndexSound = 0;
    bool IsPausing = false;
    bool IsPauseOthers = false;
    bool isLock = false;
    engine::GameObject* goAds = nullptr;

    void LoadDefaulGuy();
    void ApplyBeat(const std::string& idBeat, bool isShowAds = true);
    void RemoveBeat();
    void ReplayBeat();
    void PlayMatchingOrchestra();
    void PauseBeat();
    void ResumeBeat();
    void ResetSlot();
    void SetLockSlot();
    void UnlockSlot();
    void HighLight(bool isOn);
    void PlayRandomAnimIdle();
    bool IsSlotEmpty() const { return isEmpty; }
    bool IsSlotLock() const { return isLock; }

    // A subtle swell of the singer's body on each loop step: `steps` is how many steps of its sound
    // have played (the fraction is the place in the step); negative: at rest. A beat just applied
    // first pops in with a short bounce.
    void PulseOnStep(float steps);

    // The beat character's scene object while a beat is applied, else null.
    engine::GameObject* beatGuy() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

  private:
    void ReleaseBeatGuy();
    void StartSwipeWatch();
    void CheckSwipe();
    void ApplyDropInterstitialRule(bool isShowAds);
    void SetFillPhase(float value);

    engine::WeakRef<engine::GameObject> beatGuy_;
    engine::WeakRef<engine::GameObject> defaultGuyRef_;
    float pressedWorldY_ = 0;
    engine::Vec2 beatGuyScale_{1, 1};
    double appliedAt_ = -1;
    int pressingFingerId_ = 0;
};

}  // namespace game
