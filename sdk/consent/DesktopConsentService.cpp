/*
 * Plays the part of a consent service with answers taken from settings or from the player.
 * Requests and form loads are queued as steps and run by Poll, which then closes an open dialog if
 * a choice is available. The usual order is an info update, a form load, Show on the form and then
 * the answer. The service owns the State they share, while forms, queued steps and the World's
 * system hold it weakly and do nothing once it is gone.
 */
#include "sdk/consent/DesktopConsentService.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PrivateFile.h"

namespace sdk {

struct DesktopConsentService::State {
    DesktopConsentSettings settings;
    ConsentStatus status = ConsentStatus::Unknown;
    bool updated = false;
    std::deque<std::function<void()>> waiting;  // run at the next poll
    std::vector<ConsentDialogRecord> dialogs;
    ConsentForm::DismissCallback onDismissed;  // of the open dialog
    std::string answer;                        // the player's, for the open dialog

    // Only the file's existence matters: its content is not read, so a stored "decline" counts as
    // a kept choice just as "consent" does. A file system error counts as no choice.
    bool ChoiceKept() const {
        std::error_code ec;
        return !settings.storeFile.empty() && std::filesystem::exists(settings.storeFile, ec);
    }
    // The choice is put into the JSON without escaping, so it must contain no quotes; Poll passes
    // only values accepted by IsChoice. A failed write is just logged, and the status of this run
    // stands.
    void KeepChoice(const std::string& choice) const {
        if (settings.storeFile.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(settings.storeFile.parent_path(), ec);
        std::string problem;
        if (!engine::ReplaceFile(settings.storeFile, "{\"choice\": \"" + choice + "\"}\n", problem))
            engine::log::Info("CONSENT: " + problem);
    }
    // Only the last dialog can be open, because Show refuses a new one until it is closed.
    bool Open() const { return !dialogs.empty() && dialogs.back().open; }
};

class DesktopConsentService::Form final : public ConsentForm {
  public:
    explicit Form(std::weak_ptr<State> state) : state_(std::move(state)) {}
    void Show(DismissCallback onDismissed) override {
        auto state = state_.lock();
        if (!state) return;
        if (state->Open()) {
            // Queued rather than called here, so the caller never gets its callback from inside
            // Show.
            state->waiting.push_back([onDismissed] {
                if (onDismissed) onDismissed("a consent form is already shown");
            });
            return;
        }
        state->dialogs.push_back(ConsentDialogRecord{});
        state->onDismissed = std::move(onDismissed);
        engine::log::Info("CONSENT: consent dialog shown");
    }

  private:
    std::weak_ptr<State> state_;
};

DesktopConsentService::DesktopConsentService(DesktopConsentSettings settings)
    : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

DesktopConsentService::~DesktopConsentService() = default;

void DesktopConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                     UpdateCallback done) {
    std::weak_ptr<State> weak = state_;
    state_->waiting.push_back([weak, parameters, done] {
        auto state = weak.lock();
        if (!state) return;
        const DesktopConsentSettings& s = state->settings;
        // A configured error leaves status and updated as they were, so an earlier successful
        // update still allows LoadForm.
        if (!s.updateError.empty()) {
            if (done) done(s.updateError);
            return;
        }
        const auto& ids = parameters.testDeviceHashedIds;
        // If deviceId is "A" and the listed ids are "A" and "B", the EEA setting makes consent
        // required even when the required setting is false. NotEEA does not lift that setting.
        bool testInEea = parameters.debugGeography == DebugGeography::EEA && !s.deviceId.empty() &&
                         std::find(ids.begin(), ids.end(), s.deviceId) != ids.end();
        if (state->ChoiceKept())
            state->status = ConsentStatus::Obtained;
        else
            state->status = s.required || testInEea ? ConsentStatus::Required : ConsentStatus::NotRequired;
        state->updated = true;
        if (done) done("");
    });
}

void DesktopConsentService::LoadForm(LoadCallback done) {
    std::weak_ptr<State> weak = state_;
    state_->waiting.push_back([weak, done] {
        auto state = weak.lock();
        if (!state || !done) return;
        // Checked when the step runs, not when LoadForm is called. An update and a load queued in
        // the same frame therefore work, as the update runs first.
        if (!state->updated) {
            done(nullptr, "consent information has not been updated");
        } else if (!state->settings.loadError.empty()) {
            done(nullptr, state->settings.loadError);
        } else {
            done(std::make_shared<Form>(weak), "");
        }
    });
}

ConsentStatus DesktopConsentService::Status() const {
    return state_->status;
}

void DesktopConsentService::Poll() {
    // A strong reference keeps the state alive to the end of this poll, even if a callback
    // destroys the service.
    std::shared_ptr<State> state = state_;
    // Only what waited before this poll; callbacks that queue more run at the next one.
    std::deque<std::function<void()>> due;
    due.swap(state->waiting);
    for (auto& step : due) step();
    // The player's answer goes before the configured choice. As the steps have already run, a
    // dialog opened by one of them can be answered in this same poll.
    std::string choice = IsChoice(state->answer) ? state->answer : state->settings.choice;
    if (state->Open() && IsChoice(choice)) {
        state->answer.clear();
        state->dialogs.back().open = false;
        state->dialogs.back().outcome = choice;
        state->status = ConsentStatus::Obtained;
        state->KeepChoice(choice);
        engine::log::Info("CONSENT: consent dialog answered: " + choice);
        // Taken out before the call, with the dialog already closed, so the callback may show
        // another form and set a new onDismissed without it being overwritten.
        ConsentForm::DismissCallback dismissed = std::move(state->onDismissed);
        state->onDismissed = nullptr;
        if (dismissed) dismissed("");
    }
}

// Call it once per service: each call adds another system, and a second would poll twice a frame.
void DesktopConsentService::InstallOn(engine::World& world) {
    std::weak_ptr<State> weak = state_;
    DesktopConsentService* self = this;
    // The state's lifetime tells whether the service is still there.
    world.AddSystem(engine::FrameStage::PreUpdate, [weak, self](engine::World&) {
        if (weak.lock()) self->Poll();
    });
}

// Only stores the answer, and the next Poll applies it. Without an open dialog it is ignored, so
// it cannot answer a later one.
void DesktopConsentService::Answer(const std::string& choice) {
    if (state_->Open() && IsChoice(choice)) state_->answer = choice;
}

DesktopConsentSettings& DesktopConsentService::settings() {
    return state_->settings;
}
std::vector<ConsentDialogRecord> DesktopConsentService::dialogs() const {
    return state_->dialogs;
}
bool DesktopConsentService::dialogOpen() const {
    return state_->Open();
}

}  // namespace sdk
