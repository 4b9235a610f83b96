// UIGameplayAudition: the screen of an Audition game ("UI/UIGameplayAudition" on CanvasGameplay),
// over the stage's audition slots (one per level step). Each step shows up to 14 arrows in two rows
// of 7; the player presses them in order on the pad ("pad" with "up", "down", "left", "right") or
// with the arrow keys before the step timer ("imgTimeCooldown") runs out. A passed step makes
// singer slot k sing beat k; the last level step opens the victory popup, from which the game can go
// on endlessly (longer and faster steps). The first failure of a game offers a revive.
//
// Presses are judged at the moment of their input event (Input::GetKeyDownTime, the pad's pointer
// event time), not at the frame that reads them: a press made before the step's deadline counts
// even when the frame that reads it comes after, and one made after the deadline ends the step as
// the timer does. Presses count only while a step runs and the game clock moves, so a press between
// steps or under a freezing popup never judges a step that is over.
//
// Required children (a missing one is an engine::ContentError naming the template and the child):
// "containNodes" (rows of nodes, each node with "arrow", "right", "wrong", the marks each with
// "arrow"), "pad" with its four buttons, "imgTimeCooldown" (an Image), "containPreStart" with
// "bt_TapToStart", "go_ready" and "go_go", "trContainTextCombo" with "amazing", "cool", "great",
// "perfect", "txt_step" (a Text), "bt_changebg" with "tagNew", "bt_setting", "bt_home".
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/ComboType.h"
#include "game/core/DirectionType.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct DataMiniGameAudition;
struct DataLevelAudition;

class UIGameplayAudition : public engine::ComponentT<UIGameplayAudition, BaseUI> {
  public:
    static constexpr const char* kTemplatePath = "UI/UIGameplayAudition";
    // Start sequence: "go_ready" after 0.3 s, "go_go" 1.0 s later, the first step 1.0 s after that.
    static constexpr double kDelayReady = 0.3;
    static constexpr double kDelayGo = 1.0;
    static constexpr double kDelayStart = 1.0;
    static constexpr double kDelayNextStep = 2.3;
    static constexpr double kDelayStepCaption = 1.3;
    static constexpr double kDelayAfterRevive = 1.0;
    static constexpr float kMinTimePerNode = 0.1f;
    static constexpr float kMaxTimePerNode = 5.0f;
    // Average seconds per arrow of a clean step: at most this is "perfect", at most kAmazingLimit "amazing".
    static constexpr double kPerfectLimit = 0.6;
    static constexpr double kAmazingLimit = 1.0;
    static constexpr double kGradeTolerance = 1e-9;

    enum class Result { None, Victory, Failed, EndlessFailed };

    UIGameplayAudition() = default;
    // A copy (from the template) finds its own children when it is created.
    UIGameplayAudition(const UIGameplayAudition& other) : ComponentT(other) {}

    engine::Transform* trContainNode = nullptr;
    static constexpr int MAX_NODE_PERROW = 7;
    static constexpr int MAX_NODE_STEP = 14;
    std::vector<engine::GameObject*> nodesCurrentStep;
    int cntClickPad = 0;
    std::vector<DirectionType> dataArrowStep;
    int cntClickRight = 0;
    engine::Image* img_TimeCooldown = nullptr;
    engine::Tween tweenDelayStep;
    engine::Sequence sequenceStart;
    engine::GameObject* goContainPreStart = nullptr;
    engine::Button* btTapToStart = nullptr;
    engine::GameObject* go_Ready = nullptr;
    engine::GameObject* go_Go = nullptr;
    engine::Text* txt_Step = nullptr;
    int currentStep = 0;
    std::map<ComboType, engine::GameObject*> dictComboText;
    int totalNodeLastStep = 0;
    float timePerNodeLastStep = 0;
    bool isShowRevive = false;
    int cntStepIncreaseNode = 0;
    int totalNodeCurrentStep = 0;
    int totalNodeWrongCurrentStep = 0;
    float markTimeStartStep = 0;
    bool isFinishedGame = false;
    engine::Button* bt_changeBg = nullptr;
    int cntClickFail = 0;

    void StartGame();
    void LoadStep();
    void GenerateRandomArrowStep(int maxNode);
    // A press made at `pressTime` on the game clock (the frame time when not given).
    void OnClickArrow(DirectionType arrowType);
    void OnClickArrow(DirectionType arrowType, double pressTime);
    void CheckFinishStep();
    void NextStep();
    void CalculatorComboText();
    void ResetComboText();
    void Revive();
    void SetFinishedGame();
    void OnClickTapToStart();

    // What the snapshot and the tests read.
    int LevelLength() const;
    bool IsStepRunning() const { return isStepRunning_; }
    // Seconds left on the step timer (0 when no step runs).
    double TimeLeft() const;
    double StepDuration() const { return stepDuration_; }
    // markTimeStartStep unrounded: the deadline and the grades are measured from it.
    double StepStart() const { return stepStart_; }
    // The combo caption switched on and still shown, if any.
    std::optional<ComboType> ShownCombo() const;
    Result result() const { return result_; }
    // The highest 0-based step reached in this game.
    int MaxStep() const { return maxStep_; }

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnShown() override;
    void OnHidden() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RemoveDelegateEvent() override;
    void LateUpdate() override;

  private:
    const DataMiniGameAudition* Level() const;
    const DataLevelAudition* StepData(int step) const;
    void FailStep();
    void StopStepTimer();
    void StopPendingCalls();
    void LayOutNodes(int n);
    void CentreShownNodes(engine::Transform& row, int shown);
    void ShowCombo(ComboType type);
    void ShowVictory();
    void ApplyStepBeat(int step);
    struct PendingPress {
        DirectionType direction;
        double time;
    };
    void JudgePendingPresses();
    std::optional<PendingPress> ReadKeyboard() const;
    void BindPad();
    void OnClickChangeBg();

    engine::GameObject* goTagNew_ = nullptr;
    engine::GameObject* goContainNodes_ = nullptr;
    engine::Tween tweenTimer_;
    engine::Tween tweenStepCaption_;
    bool ready_ = false;
    bool isStepRunning_ = false;
    double stepDuration_ = 0;
    double stepStart_ = 0;
    float nodeSpacing_ = 0;
    std::vector<PendingPress> pendingPads_;
    uint64_t keysReadFrame_ = 0;
    // Game time of the last press of the step, which grades a clean step.
    double lastPressTime_ = 0;
    Result result_ = Result::None;
    int maxStep_ = 0;
    class GameEvents* events_ = nullptr;
};

}  // namespace game
