/*
 * Joins the record button on screen to a SongRecorder. Enabling the component creates the recorder
 * once and hooks it to the stage's cycle boundary and the restart event; disabling unhooks both
 * and cancels whatever was being recorded. Clicks only ask the recorder to change state,
 * LateUpdate ticks it each frame, and Refresh derives the dot and texts afresh from its state, so
 * the display holds no state of its own.
 */
#include "game/song/SongRecordButton.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/song/PopupSong.h"
#include "game/song/SongRecorder.h"
#include "game/song/StageMix.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/TransformExtension.h"

namespace game {
namespace {

using VondelFramework::TransformExtension;

SongRecordButton* current = nullptr;

// Null when the child or its component is absent, which is why Refresh tests each pointer before
// using it.
template <class T>
T* FindIn(engine::Transform& root, const char* name) {
    engine::Transform* t = TransformExtension::FindTransformRecursive(&root, name);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Drops the fraction and pads the seconds: 125.9 gives "2:05".
std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace

SongRecordButton::~SongRecordButton() {
    if (current == this) current = nullptr;
}

SongRecordButton* SongRecordButton::Current() {
    return current;
}

void SongRecordButton::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->AddListener([this] { OnClick(); });
    if (engine::Transform* dot = TransformExtension::FindTransformRecursive(&transform(), "dot"))
        goDot_ = &dot->gameObject();
    txtTime_ = FindIn<engine::Text>(transform(), "txt_time");
    txtLabel_ = FindIn<engine::Text>(transform(), "txt_label");
}

void SongRecordButton::OnEnable() {
    current = this;
    // The recorder outlives a disable, so its callbacks are set only at the first enable. The
    // finished take is moved straight into the popup.
    if (!recorder_) {
        recorder_ = std::make_unique<SongRecorder>(engine::AudioEngine::Current());
        recorder_->mixCodeSource = [] { return StageMix::CurrentCode(); };
        recorder_->themeSource = [] { return GeneralVariables::beatModeSelected; };
        recorder_->onTake = [](SongTake take) { PopupSong::Open(std::move(take)); };
    }
    Hook(true);
    Refresh();
}

void SongRecordButton::OnDisable() {
    Hook(false);
    if (recorder_) recorder_->Cancel();
    // Compared first so that a button enabled in the meantime stays the current one.
    if (current == this) current = nullptr;
}

// Runs the stored undo steps before anything else, so hooking twice does not register the restart
// listener twice. Without a GameMgr nothing is hooked.
void SongRecordButton::Hook(bool on) {
    for (auto& undo : unhook_) undo();
    unhook_.clear();
    GameMgr* root = GameMgr::instance;
    if (!on || !root) return;
    if (GameplayMgr* stage = root->gameplayMgr) {
        stage->onLongestCycleBoundary = [this] {
            if (recorder_) recorder_->OnLongestCycleBoundary();
        };
        // The undo looks the manager up again instead of keeping the pointer, because the stage
        // may be gone by the time it runs.
        unhook_.push_back([] {
            if (GameMgr* r = GameMgr::instance; r && r->gameplayMgr)
                r->gameplayMgr->onLongestCycleBoundary = nullptr;
        });
    }
    if (GameEvents* events = root->gameEvents.get()) {
        const ActionListenerId restart = events->onRestart.Add([this] {
            if (recorder_) recorder_->EndAtLastBoundary();
        });
        unhook_.push_back([restart] {
            if (GameMgr* r = GameMgr::instance; r && r->gameEvents) r->gameEvents->onRestart.Remove(restart);
        });
    }
}

// Armed and Recording share one call because RequestStop itself tells them apart: it cancels the
// first and marks the second to end later.
void SongRecordButton::OnClick() {
    if (!recorder_) return;
    switch (recorder_->state()) {
        case SongRecorder::State::Idle:
            recorder_->Arm();
            break;
        case SongRecorder::State::Armed:
        case SongRecorder::State::Recording:
            recorder_->RequestStop();
            break;
    }
    Refresh();
}

void SongRecordButton::LateUpdate() {
    // Game time stands still exactly while the time scale is 0: that span is left out of the take.
    if (recorder_) recorder_->Tick(engine::Time::timeScale() == 0);
    // Drawn after the tick, which may just have delivered the take and put the recorder back to
    // Idle.
    Refresh();
}

void SongRecordButton::Refresh() {
    const SongRecorder::State state = recorder_ ? recorder_->state() : SongRecorder::State::Idle;
    const bool recording = state == SongRecorder::State::Recording;
    const bool armed = state == SongRecorder::State::Armed;
    if (goDot_) {
        // The dot is lit for the first 0.4 of each 0.8 seconds: at 1.0 the remainder is 0.2 and it
        // shows, at 1.3 it is 0.5 and it hides.
        const bool blinkOn = std::fmod(engine::Time::realtimeAsDouble(), 0.8) < 0.4;
        goDot_->SetActive(recording || (armed && blinkOn));
    }
    if (txtTime_) txtTime_->text = recording ? Clock(recorder_->seconds()) : "";
    if (txtLabel_) {
        if (recording)
            txtLabel_->text = recorder_->stopRequested() ? "Ending" : "Stop";
        else
            txtLabel_->text = armed ? "Ready" : "Record";
    }
}

}  // namespace game
