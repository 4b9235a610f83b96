/*
 * Holds three sets of values: registered defaults, the activated set read over them, and a fetched
 * set that no read sees. FetchAsync starts a transfer through StartFetch, OnFetched judges the
 * answer, and Finish tells the waiting callers. Activate then checks the fetched set again,
 * applies the ranges, puts it in force and saves it. The sets and the fetch flags live in one
 * State, which callbacks reach through a weak pointer. The saved set is loaded at construction,
 * before defaults or ranges are known, so SetRanges has to come before SetDefaults for the ranges
 * to filter it.
 */
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/http/HttpClient.h"
#include "sdk/remoteconfig/RemoteDocument.h"

namespace sdk {
namespace {

constexpr long kHttpTooManyRequests = 429;

void Log(const std::string& line) {
    engine::log::Info("REMOTE: " + line);
}

// NaN and infinity give the default of 4 seconds, because std::clamp would let NaN through. Finite
// values are pulled into the limits: 0 becomes 0.1 and 100 becomes 30.
double ClampTimeout(double seconds) {
    if (!std::isfinite(seconds)) return DesktopRemoteConfigSettings{}.timeoutSeconds;
    return std::clamp(seconds, DesktopRemoteConfigService::kMinTimeoutSeconds,
                      DesktopRemoteConfigService::kMaxTimeoutSeconds);
}

}  // namespace

struct DesktopRemoteConfigService::State {
    RemoteValues defaults;
    RemoteValues active;
    std::optional<RemoteValues> fetched;  // the last successful fetch, until activated
    FetchStatus status = FetchStatus::NoFetchYet;
    // Differs from `request`: with an empty address a fetch is running until the queue drains, yet
    // there is no transfer to cancel.
    bool fetching = false;
    std::optional<uint64_t> request;  // the HTTP transfer of the running fetch
    std::vector<FetchCallback> waiting;
    std::optional<std::chrono::steady_clock::time_point> lastSuccess;
};

DesktopRemoteConfigService::DesktopRemoteConfigService(DesktopRemoteConfigSettings settings, HttpClient& http,
                                                       MainThreadQueue& queue)
    : settings_(std::move(settings)),
      http_(http),
      queue_(queue),
      store_(settings_.storeFile),
      state_(std::make_shared<State>()) {
    settings_.timeoutSeconds = ClampTimeout(settings_.timeoutSeconds);
    std::string problem;
    if (auto saved = store_.Load(problem)) {
        // Not yet checked against kinds or ranges; SetDefaults does that. A store without a saved
        // file leaves `problem` empty, so a first run logs nothing.
        state_->active = std::move(*saved);
    } else if (!problem.empty()) {
        Log("ignoring saved values in " + store_.file().string() + ": " + problem);
    }
}

DesktopRemoteConfigService::~DesktopRemoteConfigService() {
    // Only a transfer still running has an id here. A task already posted to the queue is not
    // withdrawn; it finds its weak pointer expired and does nothing.
    if (state_->request) http_.Cancel(*state_->request);
}

void DesktopRemoteConfigService::SetDefaults(RemoteValues defaults) {
    state_->defaults = std::move(defaults);
    // Kinds come first, since a mismatch clears the whole set, while a value out of range loses
    // only its own key.
    DropSavedIfUnfit();
    // Values saved by a build with wider ranges give way to the defaults.
    state_->active = WithinRanges(std::move(state_->active), {});
}

// Saved values of a kind the defaults no longer have (an older build's keys) are dropped whole.
void DesktopRemoteConfigService::DropSavedIfUnfit() {
    std::string problem = RemoteDocument::CheckKinds(state_->active, state_->defaults);
    if (problem.empty()) return;
    Log("ignoring saved values: " + problem);
    state_->active.clear();
}

void DesktopRemoteConfigService::FetchAsync(double cacheExpirationSeconds, FetchCallback done) {
    State& state = *state_;
    // Answers from the last success without a transfer: with an expiration of 60, a success 45
    // seconds old is enough, one 75 seconds old is not. The callback is still posted, so it never
    // runs inside this call. While a fetch runs this shortcut is skipped and the caller joins
    // `waiting`.
    if (!state.fetching && cacheExpirationSeconds > 0 && state.lastSuccess &&
        std::chrono::steady_clock::now() - *state.lastSuccess <
            std::chrono::duration<double>(cacheExpirationSeconds)) {
        if (done) queue_.Post([done = std::move(done)] { done(FetchStatus::Success); });
        return;
    }
    if (done) state.waiting.push_back(std::move(done));
    if (state.fetching) return;
    state.fetching = true;
    StartFetch();
}

void DesktopRemoteConfigService::StartFetch() {
    std::weak_ptr<State> weak = state_;
    if (settings_.url.empty()) {
        // Posted rather than finished at once, so that even this failure reaches the caller from
        // the queue and not from inside FetchAsync.
        queue_.Post([weak] {
            if (auto state = weak.lock()) {
                Log("fetch failed: no remote configuration address is configured");
                Finish(*state, FetchStatus::Failure);
            }
        });
        return;
    }
    state_->request =
        http_.Get(settings_.url, settings_.timeoutSeconds, [weak](const HttpResponse& response) {
            if (auto state = weak.lock()) OnFetched(*state, response);
        });
}

void DesktopRemoteConfigService::OnFetched(State& state, const HttpResponse& response) {
    // The transfer is over, so the destructor must no longer cancel it by this id.
    state.request.reset();
    if (!response.transferred()) {
        Log("fetch failed: " + response.error + "; values unchanged");
        return Finish(state, FetchStatus::Failure);
    }
    if (response.status == kHttpTooManyRequests) {
        Log("fetch throttled by the server (HTTP 429); values unchanged");
        return Finish(state, FetchStatus::Throttled);
    }
    if (!response.ok()) {
        Log("fetch failed: HTTP " + std::to_string(response.status) + "; values unchanged");
        return Finish(state, FetchStatus::Failure);
    }
    RemoteDocument document = RemoteDocument::Parse(response.body);
    // The kinds are compared only when the document parsed; otherwise `problem` is the parser's
    // own reason.
    std::string problem =
        document.values ? RemoteDocument::CheckKinds(*document.values, state.defaults) : document.problem;
    if (!problem.empty()) {
        Log("fetched document refused: " + problem + "; values unchanged");
        return Finish(state, FetchStatus::Failure);
    }
    Log("fetched " + std::to_string(document.values->size()) + " values");
    // Replaces an earlier fetched set that was never activated. Only this path sets `lastSuccess`,
    // so a failed or throttled fetch does not make the cache look fresh.
    state.fetched = std::move(document.values);
    state.lastSuccess = std::chrono::steady_clock::now();
    Finish(state, FetchStatus::Success);
}

void DesktopRemoteConfigService::Finish(State& state, FetchStatus status) {
    state.status = status;
    state.fetching = false;
    // The flag is cleared and the list swapped out before any callback runs, because a callback
    // may call FetchAsync again. That call then starts a new fetch and adds to the emptied member
    // list, not to the one being looped over.
    std::vector<FetchCallback> waiting;
    waiting.swap(state.waiting);
    // Already inside the queue's drain: the callbacks run here, on the main thread.
    for (FetchCallback& callback : waiting) callback(status);
}

bool DesktopRemoteConfigService::Activate() {
    State& state = *state_;
    if (!state.fetched) return false;
    // Defaults registered after the fetch may have changed a key's kind.
    if (std::string problem = RemoteDocument::CheckKinds(*state.fetched, state.defaults); !problem.empty()) {
        Log("fetched values not activated: " + problem);
        state.fetched.reset();
        return false;
    }
    // With a range of 1..10 and 5 in force, a fetched 50 leaves the key at 5; with nothing
    // activated for it, the key is left out and its default shows. Keys missing from the fetched
    // set lose their activated value.
    state.active = WithinRanges(std::move(*state.fetched), state.active);
    // The move leaves the optional engaged, so without this reset a second Activate would go ahead
    // with a moved-from set.
    state.fetched.reset();
    std::string problem;
    // A failed save is only logged: the values stay in force for this run and the result is still
    // true.
    if (!store_.Save(state.active, problem)) Log("activated values not saved: " + problem);
    Log("activated " + std::to_string(state.active.size()) + " values");
    return true;
}

FetchStatus DesktopRemoteConfigService::LastFetchStatus() const {
    return state_->status;
}

std::optional<RemoteValue> DesktopRemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
    return std::nullopt;
}

RemoteValues DesktopRemoteConfigService::GetAll() const {
    RemoteValues all = state_->defaults;
    for (const auto& [key, value] : state_->active) all[key] = value;
    return all;
}

}  // namespace sdk
