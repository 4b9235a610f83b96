/*
 * Runs a rhythm game in which the player repeats a row of arrows against a timer, step by step.
 * LoadStep sets a step's limits, arrows and deadline; presses wait in pendingPads_ until
 * JudgePendingPresses compares them with the next arrow. CheckFinishStep or FailStep ends the
 * step, and NextStep schedules the following LoadStep. Steps past the level's length are endless
 * ones, derived from the size and pace of the step before. Popups steer the game through Revive,
 * LoadStep and SetFinishedGame, and passed level steps add their beats to the stage.
 */
#include "game/audition/UIGameplayAudition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audition/AuditionServices.h"
#include "game/audition/PopupAuditionEndlessFailed.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/AudioMgr.h"
#include "game/ui/GameobjectExtension.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIMgr.h"
#include "game/ui/gameplay/GameplayServices.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

using engine::GameObject;
using engine::Transform;

namespace {

GameMgr* Root() {
    return GameMgr::instance;
}

void PlaySound(SoundID id, bool ignoreDuplicate) {
    if (Root() && Root()->audioMgr) Root()->audioMgr->PlaySound(id, ignoreDuplicate);
}

// The angles suit an arrow that points up when unturned; left is a positive turn and right a
// negative one.
float AngleOf(DirectionType type) {
    switch (type) {
        case DirectionType::Up:
            return 0;
        case DirectionType::Down:
            return 180;
        case DirectionType::Left:
            return 90;
        case DirectionType::Right:
            return -90;
    }
    return 0;
}

void TurnArrow(Transform& holder, float angle) {
    if (Transform* arrow = holder.Find("arrow")) arrow->SetLocalRotation(angle);
}

// Looks for a direct child because the name "arrow" occurs three times in a node: on the node
// itself, under "right" and under "wrong".
Transform* RequiredDirectChild(Transform& parent, const char* name, const std::string& path) {
    Transform* child = parent.Find(name);
    if (!child)
        throw engine::ContentError::InFile(
            path, "'" + parent.gameObject().name() + "' has no direct child named '" + name + "'");
    return child;
}

}  // namespace

// ---- life cycle ----------------------------------------------------------------------------------

void UIGameplayAudition::OnCreated() {
    BaseUI::OnCreated();
    // Set only after the base class has finished creating. Until then OnShown, OnFirstFrame,
    // LoadStep and LateUpdate skip their own work, which uses the components found in
    // GetAllComponents.
    ready_ = true;
    if (Root() && Root()->uiMgr) Root()->uiMgr->uiGameplayAudition = this;
}

void UIGameplayAudition::GetAllComponents() {
    BaseUI::GetAllComponents();
    Transform& root = transform();
    const std::string path = kTemplatePath;
    goContainNodes_ = &RequiredChild(root, "containNodes", path);
    trContainNode = &goContainNodes_->transform();
    // Checks every node of the template up front, because LayOutNodes and OnClickArrow use the
    // "right" and "wrong" children without a null test.
    for (int r = 0; r < trContainNode->childCount(); ++r) {
        Transform* row = trContainNode->GetChild(r);
        for (int i = 0; i < row->childCount(); ++i) {
            Transform& node = *row->GetChild(i);
            RequiredDirectChild(node, "arrow", path);
            RequiredDirectChild(*RequiredDirectChild(node, "right", path), "arrow", path);
            RequiredDirectChild(*RequiredDirectChild(node, "wrong", path), "arrow", path);
        }
    }
    img_TimeCooldown = &RequiredChildComponent<engine::Image>(root, "imgTimeCooldown", path, "Image");
    // A template cannot name an Image's type (its "type" key names the component): the timer is a fill.
    img_TimeCooldown->type = engine::Image::Type::Filled;
    goContainPreStart = &RequiredChild(root, "containPreStart", path);
    Transform& preStart = goContainPreStart->transform();
    btTapToStart = &RequiredChildComponent<engine::Button>(preStart, "bt_TapToStart", path, "Button");
    go_Ready = &RequiredChild(preStart, "go_ready", path);
    go_Go = &RequiredChild(preStart, "go_go", path);
    txt_Step = &RequiredChildComponent<engine::Text>(root, "txt_step", path, "Text");
    Transform& combos = RequiredChild(root, "trContainTextCombo", path).transform();
    const std::pair<ComboType, const char*> captions[] = {{ComboType::Amazing, "amazing"},
                                                          {ComboType::Cool, "cool"},
                                                          {ComboType::Great, "great"},
                                                          {ComboType::Perfect, "perfect"}};
    for (const auto& [type, name] : captions)
        dictComboText[type] = &RequiredDirectChild(combos, name, path)->gameObject();
    bt_changeBg = &RequiredChildComponent<engine::Button>(root, "bt_changebg", path, "Button");
    goTagNew_ = &RequiredDirectChild(bt_changeBg->transform(), "tagNew", path)->gameObject();
    BindPad();
}

void UIGameplayAudition::BindPad() {
    Transform& pad = RequiredChild(transform(), "pad", kTemplatePath).transform();
    const std::pair<const char*, DirectionType> buttons[] = {{"up", DirectionType::Up},
                                                             {"down", DirectionType::Down},
                                                             {"left", DirectionType::Left},
                                                             {"right", DirectionType::Right}};
    for (const auto& [name, type] : buttons) {
        GameObject& button = RequiredChild(pad, name, kTemplatePath);
        const DirectionType direction = type;
        // On the press, not the release: a rhythm is tapped, and judged when the finger lands.
        VondelFramework::GameobjectExtension::AddEventTriggerEvent(
            &button, engine::PointerEventKind::PointerDown, [this, direction](engine::PointerEventData& e) {
                // Only queued here, with the time of the event, so that a press is judged by when
                // it happened and not by when the frame got to it.
                pendingPads_.push_back({direction, e.eventTime});
            });
    }
}

void UIGameplayAudition::SetUIEvents() {
    Transform& root = transform();
    const std::string path = kTemplatePath;
    btTapToStart->AddListener([this] { OnClickTapToStart(); });
    RequiredChildComponent<engine::Button>(root, "bt_setting", path, "Button").AddListener([] {
        if (Root() && Root()->popupMgr)
            Root()->popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupGameplay);
    });
    RequiredChildComponent<engine::Button>(root, "bt_home", path, "Button").AddListener([] {
        GameplayServices::BackToHome();
    });
    bt_changeBg->AddListener([this] { OnClickChangeBg(); });
}

void UIGameplayAudition::AddDelegateEvent() {
    // Remembered so that RemoveDelegateEvent can tell whether the root still holds the same event
    // object.
    events_ = Root() ? Root()->gameEvents.get() : nullptr;
    if (events_) events_->onRestart.Add(this, &UIGameplayAudition::OnShown);
}

void UIGameplayAudition::RemoveDelegateEvent() {
    // If the events object is gone or replaced, events_ may point to freed memory, so it is
    // compared but not dereferenced.
    if (!events_ || !Root() || Root()->gameEvents.get() != events_) return;
    events_->onRestart.Remove(this, &UIGameplayAudition::OnShown);
    events_ = nullptr;
}

void UIGameplayAudition::OnFirstFrame() {
    if (!ready_) return;
    goTagNew_->SetActive(!PrefsMgr::IsClickChangeBg());
    // The flag is stored before the popup is asked for, so the tutorial is requested a single
    // time, even if there is no popup manager to show it.
    if (!PrefsMgr::IsShowTutorialAudition()) {
        PrefsMgr::SetIsShowTutorialAudition(true);
        if (Root() && Root()->popupMgr)
            Root()->popupMgr->ShowPopup(UIName::PopupTutorialAudition, CanvasType::CanvasPopupGameplay);
    }
}

// Puts the game back to its tap-to-start state, both when the screen is shown and on onRestart.
// The timers go first: a LoadStep still pending from the previous game would otherwise start a
// step behind the start button.
void UIGameplayAudition::OnShown() {
    BaseUI::OnShown();
    if (!ready_) return;
    StopStepTimer();
    StopPendingCalls();
    currentStep = cntClickPad = cntClickRight = 0;
    ResetComboText();
    btTapToStart->gameObject()->SetActive(true);
    goContainPreStart->SetActive(true);
    go_Ready->SetActive(false);
    go_Go->SetActive(false);
    goContainNodes_->SetActive(false);
    txt_Step->gameObject()->SetActive(false);
    isFinishedGame = false;
    totalNodeLastStep = 0;
    timePerNodeLastStep = 0;
    isShowRevive = false;
    isStepRunning_ = false;
    result_ = Result::None;
    maxStep_ = 0;
    pendingPads_.clear();
    dataArrowStep.clear();
    nodesCurrentStep.clear();
    totalNodeCurrentStep = totalNodeWrongCurrentStep = cntClickFail = 0;
}

void UIGameplayAudition::OnHidden() {
    BaseUI::OnHidden();
    StopStepTimer();
    StopPendingCalls();
    isStepRunning_ = false;
}

void UIGameplayAudition::StopStepTimer() {
    tweenTimer_.Kill();
}

// Cancels everything that could still start a step or change the step caption later: the delayed
// LoadStep, the delayed caption and the start sequence. The step timer is separate, since a step's
// end stops it without touching these.
void UIGameplayAudition::StopPendingCalls() {
    tweenDelayStep.Kill();
    tweenStepCaption_.Kill();
    sequenceStart.Kill();
}

// ---- the game ------------------------------------------------------------------------------------

const DataMiniGameAudition* UIGameplayAudition::Level() const {
    if (!Root() || !Root()->gameDataMgr) return nullptr;
    const auto& levels = Root()->gameDataMgr->dataAuditionMode;
    const int i = GeneralVariables::levelAuditionSelected;
    // Points into the catalogue's own vector, so the pointer is fetched anew for each use and not
    // stored.
    return i >= 0 && i < static_cast<int>(levels.size()) ? &levels[static_cast<size_t>(i)] : nullptr;
}

int UIGameplayAudition::LevelLength() const {
    const DataMiniGameAudition* level = Level();
    return level ? static_cast<int>(level->dataLevel.size()) : 0;
}

// Null means that the step lies beyond the level. A level of 8 steps answers for 0 to 7; for step
// 8 LoadStep goes endless and ApplyStepBeat adds nothing.
const DataLevelAudition* UIGameplayAudition::StepData(int step) const {
    const DataMiniGameAudition* level = Level();
    if (!level || step < 0 || step >= static_cast<int>(level->dataLevel.size())) return nullptr;
    return &level->dataLevel[static_cast<size_t>(step)];
}

void UIGameplayAudition::OnClickTapToStart() {
    btTapToStart->gameObject()->SetActive(false);
    sequenceStart.Kill();
    sequenceStart = engine::NewSequence();
    // The game starts after the sum of the three delays. The "ready" and "go" signs are not
    // switched off here: StartGame hides their container, and OnShown resets them for the next
    // game.
    sequenceStart.AppendInterval(kDelayReady)
        .AppendCallback([this] { go_Ready->SetActive(true); })
        .AppendInterval(kDelayGo)
        .AppendCallback([this] { go_Go->SetActive(true); })
        .AppendInterval(kDelayStart)
        .AppendCallback([this] { StartGame(); })
        .SetTarget(this);
}

void UIGameplayAudition::StartGame() {
    goContainNodes_->SetActive(true);
    goContainPreStart->SetActive(false);
    LoadStep();
}

// Starts the step that currentStep names. It is reached from the start sequence, from the delayed
// calls of NextStep and Revive, and from the victory popup's endless button, so it stops any
// running timer itself.
void UIGameplayAudition::LoadStep() {
    if (!ready_) return;
    // Deadline and grade are worked out from this double; the float copy below loses precision as
    // the game time grows.
    stepStart_ = engine::Time::timeAsDouble();
    markTimeStartStep = static_cast<float>(stepStart_);
    img_TimeCooldown->fillAmount = 1;
    StopStepTimer();
    int n = 0;
    float t = 0;
    int allowed = 0;
    if (const DataLevelAudition* step = StepData(currentStep)) {
        n = step->maxNode;
        t = step->timePerNode;
        allowed = step->maxWrongNode;
        // Kept for level steps too, because the first endless step continues from the last level
        // step's size and pace.
        totalNodeLastStep = n;
        timePerNodeLastStep = t;
    } else {
        // The stored pace keeps falling with each endless step, while the clamp on the next line
        // holds the step's actual time per node within its limits.
        timePerNodeLastStep -= GameConfig::DeltaTimeReduceEndlessMode;
        t = std::clamp(timePerNodeLastStep, kMinTimePerNode, kMaxTimePerNode);
        // Adds a node, then waits until the counter has run down. If MaxStepIncreaseNode were 3,
        // one step would add a node, the next three would count 3, 2, 1 down to 0, and the fourth
        // would add again.
        if (cntStepIncreaseNode <= 0) {
            cntStepIncreaseNode = GameConfig::MaxStepIncreaseNode;
            ++totalNodeLastStep;
        } else {
            --cntStepIncreaseNode;
        }
        // The stored size may grow past MAX_NODE_STEP; the step itself gets no more nodes than
        // that.
        n = std::clamp(totalNodeLastStep, 0, MAX_NODE_STEP);
        allowed = GameConfig::MaxWrongNodeEndlessMode;
    }
    totalNodeCurrentStep = n;
    totalNodeWrongCurrentStep = allowed;
    GenerateRandomArrowStep(n);
    // The time belongs to the step as a whole, not to single nodes: 4 nodes at 0.5 seconds give 2
    // seconds to spend freely.
    stepDuration_ = static_cast<double>(t) * n;
    tweenTimer_ = engine::FillTo(*img_TimeCooldown, 0, stepDuration_)
                      .SetFrom(1.0f)
                      .SetEase(engine::Ease::Linear)
                      .SetTarget(this)
                      .OnComplete([this] {
                          // Presses still queued in this frame may have come before the deadline,
                          // so they are judged before the step is closed. If they already ended
                          // it, CheckFinishStep returns at once.
                          JudgePendingPresses();
                          CheckFinishStep();
                      });
    // Needs the arrows generated above, since it turns each node to its direction.
    LayOutNodes(n);
    cntClickPad = cntClickRight = cntClickFail = 0;
    // Raised once arrows, nodes and counters belong to the new step, because OnClickArrow relies
    // on all of them as soon as it is true.
    isStepRunning_ = true;
    result_ = Result::None;
    maxStep_ = std::max(maxStep_, currentStep);
}

// Draws each direction independently, so the same arrow may come several times in a row. The cast
// relies on the range 0 to 3 matching the four directions.
void UIGameplayAudition::GenerateRandomArrowStep(int maxNode) {
    dataArrowStep.clear();
    for (int i = 0; i < maxNode; ++i)
        dataArrowStep.push_back(static_cast<DirectionType>(engine::Random::Range(0, 4)));
}

void UIGameplayAudition::LayOutNodes(int n) {
    nodesCurrentStep.clear();
    // Rounds up: if a row held 8 nodes, 9 nodes would need (9 + 8 - 1) / 8 = 2 rows.
    const int rows = (n + MAX_NODE_PERROW - 1) / MAX_NODE_PERROW;
    int number = 0;
    for (int r = 0; r < trContainNode->childCount(); ++r) {
        Transform* row = trContainNode->GetChild(r);
        row->gameObject().SetActive(r < rows);
        // The nodes left for this row, at most as many as it has. With 9 nodes and 8 children a
        // row, the first row gets 8 and the second 1.
        CentreShownNodes(*row, std::clamp(n - number, 0, row->childCount()));
        // `number` runs on across the rows, so entry i of nodesCurrentStep always stands for entry
        // i of dataArrowStep, the order in which presses are compared.
        for (int i = 0; i < row->childCount(); ++i, ++number) {
            Transform& node = *row->GetChild(i);
            Transform* right = node.Find("right");
            Transform* wrong = node.Find("wrong");
            // Nodes are reused from step to step, so the marks of the previous step have to go.
            right->gameObject().SetActive(false);
            wrong->gameObject().SetActive(false);
            node.gameObject().SetActive(number < n);
            if (number >= n) continue;
            nodesCurrentStep.push_back(&node.gameObject());
            const float angle = AngleOf(dataArrowStep[static_cast<size_t>(number)]);
            TurnArrow(node, angle);
            TurnArrow(*right, angle);
            TurnArrow(*wrong, angle);
        }
    }
}

void UIGameplayAudition::CentreShownNodes(Transform& row, int shown) {
    // A short row sits in the middle, keeping the template's spacing, so the eye finds it at once.
    if (row.childCount() < 2 || shown <= 0) return;
    engine::RectTransform* first = row.GetChild(0)->rect();
    engine::RectTransform* second = row.GetChild(1)->rect();
    if (!first || !second) return;
    // Measured once, before any node is moved. After a row with a single shown node, the first
    // node has moved and the second has not, so a later measurement would be wrong.
    if (nodeSpacing_ <= 0) nodeSpacing_ = second->anchoredPosition.x - first->anchoredPosition.x;
    // Spreads the nodes evenly around 0: with a spacing of 100, three nodes land at -100, 0 and
    // 100, and four at -150, -50, 50 and 150.
    for (int i = 0; i < shown; ++i)
        if (engine::RectTransform* rect = row.GetChild(i)->rect())
            rect->anchoredPosition.x =
                (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * nodeSpacing_;
}

void UIGameplayAudition::LateUpdate() {
    if (ready_) JudgePendingPresses();
}

// Presses are judged after the frame's tweens (or from the step timer's end, which judges first
// what came before it): a singer a press adds then starts its loop timers from this frame, as a
// beat dropped on the Basic stage does, so it lands on the loop clock's grid.
void UIGameplayAudition::JudgePendingPresses() {
    std::vector<PendingPress> presses;
    // Empties the queue before judging, so each press is handled once and anything queued
    // meanwhile waits for the next call.
    presses.swap(pendingPads_);
    // This method can run twice in a frame, from the step timer's end and from LateUpdate; the
    // frame number keeps a key press from being counted both times.
    if (keysReadFrame_ != engine::Time::frameCount()) {
        keysReadFrame_ = engine::Time::frameCount();
        if (std::optional<PendingPress> key = ReadKeyboard()) presses.push_back(*key);
    }
    // Pad and key presses are merged by time. At equal times the sort keeps the order of arrival,
    // with the key after the pads.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const PendingPress& a, const PendingPress& b) { return a.time < b.time; });
    for (const PendingPress& press : presses) OnClickArrow(press.direction, press.time);
}

std::optional<UIGameplayAudition::PendingPress> UIGameplayAudition::ReadKeyboard() const {
    using engine::Key;
    // One key a frame, in this order: two arrows pressed together count as one press.
    const std::pair<Key, DirectionType> keys[] = {{Key::Right, DirectionType::Right},
                                                  {Key::Left, DirectionType::Left},
                                                  {Key::Up, DirectionType::Up},
                                                  {Key::Down, DirectionType::Down}};
    for (const auto& [key, type] : keys)
        if (engine::Input::GetKeyDown(key)) return PendingPress{type, engine::Input::GetKeyDownTime(key)};
    return std::nullopt;
}

void UIGameplayAudition::OnClickArrow(DirectionType arrowType) {
    OnClickArrow(arrowType, engine::Time::timeAsDouble());
}

// Judges one press against the first unanswered node. Right or wrong, the press uses up that node,
// so a mistake cannot be corrected.
void UIGameplayAudition::OnClickArrow(DirectionType arrowType, double pressTime) {
    // The count check also keeps cntClickPad a valid index into the arrows and nodes used below.
    if (isFinishedGame || !isStepRunning_ || cntClickPad >= totalNodeCurrentStep) return;
    // Under a freezing popup (settings, revive) the game stands still, and so do its steps.
    if (engine::Time::timeScale() <= 0) return;
    // For a step started at 10 and lasting 2 seconds, a press at 11.99 counts and one at 12 is
    // late.
    if (pressTime >= stepStart_ + stepDuration_) {
        // Pressed after the deadline, read before the timer's frame: the time had run out.
        CheckFinishStep();
        return;
    }
    GameObject* node = nodesCurrentStep[static_cast<size_t>(cntClickPad)];
    if (arrowType == dataArrowStep[static_cast<size_t>(cntClickPad)]) {
        node->transform().Find("right")->gameObject().SetActive(true);
        PlaySound(SoundID::ClickNodeSuccess, false);
        ++cntClickRight;
    } else {
        ++cntClickFail;
        node->transform().Find("wrong")->gameObject().SetActive(true);
        PlaySound(SoundID::ClickNodeFail, true);
    }
    ++cntClickPad;
    // Stored before the step can finish, because CalculatorComboText grades a clean step by this
    // time.
    lastPressTime_ = pressTime;
    // Comes before the miss limit so that the last press always goes through CheckFinishStep,
    // which applies the allowance to the whole step.
    if (cntClickPad >= totalNodeCurrentStep) {
        CheckFinishStep();
        return;
    }
    // Ends the step early once it cannot be passed: with an allowance of 2, the third miss fails
    // it at once.
    if (cntClickFail > totalNodeWrongCurrentStep) FailStep();
}

void UIGameplayAudition::CheckFinishStep() {
    // The last press, a late press and the timer can all lead here; whichever comes first ends the
    // step, and the others find it closed.
    if (!isStepRunning_) return;
    StopStepTimer();
    isStepRunning_ = false;
    // Nodes not pressed count as misses. Of 6 nodes with 4 right, 1 wrong and 1 untouched, 2 are
    // missed, which an allowance of 2 still passes.
    if (totalNodeCurrentStep - cntClickRight <= totalNodeWrongCurrentStep)
        NextStep();
    else
        FailStep();
}

void UIGameplayAudition::FailStep() {
    StopStepTimer();
    isStepRunning_ = false;
    PopupMgr* popups = Root() ? Root()->popupMgr.get() : nullptr;
    if (!popups) return;
    // Endless steps are sorted out first, so they end the game without the offer of a revive.
    if (currentStep >= LevelLength()) {
        GameObject* popup =
            popups->ShowPopup(UIName::PopupAuditionEndlessFailed, CanvasType::CanvasPopupGameplay);
        if (auto* endless = popup ? popup->GetComponent<PopupAuditionEndlessFailed>() : nullptr)
            endless->SetContentUI(currentStep);
        result_ = Result::EndlessFailed;
        StopPendingCalls();
        return;
    }
    // The first failure in a level is not final. The revive popup takes over: its reward calls
    // Revive, and the end of its count-down shows the failed popup and logs the loss.
    if (!isShowRevive) {
        popups->ShowPopup(UIName::PopupAuditionRevive, CanvasType::CanvasPopupGameplay);
        isShowRevive = true;
        return;
    }
    popups->ShowPopup(UIName::PopupAuditionFailed, CanvasType::CanvasPopupGameplay);
    result_ = Result::Failed;
    AuditionServices::LogLevelEvent("FailedLevel");
    StopPendingCalls();
}

// Uses the step number as the stage slot as well, so each level step fills a slot of its own.
// Endless steps have no data and leave the stage as it is.
void UIGameplayAudition::ApplyStepBeat(int step) {
    const DataLevelAudition* data = StepData(step);
    GameplayMgr* stage = Root() ? Root()->gameplayMgr : nullptr;
    if (!data || !stage) return;
    // A press is read in this screen's Update, which may run before the stage's: the singer joins
    // at this frame's phase of the loop, not the last frame's.
    stage->RefreshTimeBeatPlaying();
    stage->ApplyBeatAuditionToSlot(step, data->idBeat);
}

// Schedules no further step; after a win the game waits for the popup's buttons.
void UIGameplayAudition::ShowVictory() {
    if (Root() && Root()->popupMgr)
        Root()->popupMgr->ShowPopup(UIName::PopupAuditionVictory, CanvasType::CanvasPopupGameplay);
    result_ = Result::Victory;
    AuditionServices::LogLevelEvent("WinLevel");
}

void UIGameplayAudition::NextStep() {
    ++currentStep;
    img_TimeCooldown->fillAmount = 0;
    const int length = LevelLength();
    // currentStep has already moved on, so the step just passed is one less. The last level step
    // gets its beat in the branch below.
    if (currentStep < length) ApplyStepBeat(currentStep - 1);
    // Equality, not "at least": passing step 7 of an 8-step level makes currentStep 8 and wins,
    // while endless steps go on to 9 and beyond without winning again.
    if (currentStep == length) {
        ShowVictory();
        ApplyStepBeat(currentStep - 1);
        return;
    }
    tweenDelayStep.Kill();
    tweenDelayStep = engine::DelayedCall(kDelayNextStep, [this] { LoadStep(); }).SetTarget(this);
    CalculatorComboText();
    tweenStepCaption_.Kill();
    tweenStepCaption_ = engine::DelayedCall(kDelayStepCaption, [this] {
                            // Read when the delay ends, not when it is set up; currentStep 3 shows
                            // as "Step : 4".
                            txt_Step->text = "Step : " + std::to_string(currentStep + 1);
                            txt_Step->gameObject()->SetActive(true);
                        }).SetTarget(this);
}

void UIGameplayAudition::CalculatorComboText() {
    // A step passed with any miss is graded Great, however fast it was.
    if (totalNodeCurrentStep - cntClickRight >= 1) {
        ShowCombo(ComboType::Great);
        return;
    }
    // A clean step ends with its last press: graded at that press's moment.
    // The boundaries belong to the better grade; a nanosecond absorbs the rounding of the sums.
    const double a = (lastPressTime_ - stepStart_) / std::max(1, totalNodeCurrentStep);
    // Tests from slow to fast, which relies on kPerfectLimit being the smaller of the two limits.
    if (a > kAmazingLimit + kGradeTolerance)
        ShowCombo(ComboType::Cool);
    else if (a > kPerfectLimit + kGradeTolerance)
        ShowCombo(ComboType::Amazing);
    else
        ShowCombo(ComboType::Perfect);
}

void UIGameplayAudition::ShowCombo(ComboType type) {
    if (auto it = dictComboText.find(type); it != dictComboText.end()) {
        // Off first, so a caption already up plays its show (and its timed hide) again.
        it->second->SetActive(false);
        it->second->SetActive(true);
    }
}

void UIGameplayAudition::ResetComboText() {
    for (auto& [type, caption] : dictComboText) caption->SetActive(false);
}

// ShowCombo leaves other captions alone, so more than one may be up; the first in the order of
// dictComboText is returned.
std::optional<ComboType> UIGameplayAudition::ShownCombo() const {
    for (const auto& [type, caption] : dictComboText)
        if (caption->activeSelf()) return type;
    return std::nullopt;
}

double UIGameplayAudition::TimeLeft() const {
    if (!isStepRunning_) return 0;
    // The clock can pass the deadline before the timer's end is handled; the result then stays at
    // 0 instead of turning negative.
    return std::max(0.0, stepStart_ + stepDuration_ - engine::Time::timeAsDouble());
}

// Moves past the failed step and adds its beat as NextStep would, but without a combo or step
// caption. If the failed step was the level's last, there is no level step left to load and the
// game is won.
void UIGameplayAudition::Revive() {
    ++currentStep;
    StopStepTimer();
    ApplyStepBeat(currentStep - 1);
    if (currentStep < LevelLength()) {
        tweenDelayStep.Kill();
        tweenDelayStep = engine::DelayedCall(kDelayAfterRevive, [this] { LoadStep(); }).SetTarget(this);
        return;
    }
    ShowVictory();
}

void UIGameplayAudition::SetFinishedGame() {
    // Only makes OnClickArrow ignore presses; the stage is not touched, so the song goes on.
    // OnShown clears the flag for the next game.
    isFinishedGame = true;
}

void UIGameplayAudition::OnClickChangeBg() {
    // Stored in the preferences, so OnFirstFrame leaves the "new" tag hidden from then on.
    PrefsMgr::SetIsClickChangeBg(true);
    goTagNew_->SetActive(false);
    if (Root() && Root()->popupMgr)
        Root()->popupMgr->ShowPopup(UIName::PopupChooseBackground, CanvasType::CanvasPopupGameplay);
}

}  // namespace game
