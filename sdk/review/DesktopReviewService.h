// DesktopReviewService: the store review on this machine, with its answers as settings. A request
// finishes `requestFrames` polls after it is made, failing with `requestError` when set. A launch
// with information from a successful request opens the in-game review dialog, which the player's
// `choice` answers at a poll ("rated" or "closed"; "pending" waits), and then finishes; a launch
// fails at the next poll with `launchError` when set, or when its information was already used.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/review/ReviewDialogRecord.h"
#include "sdk/review/ReviewService.h"

namespace engine {
class World;
}

namespace sdk {

struct DesktopReviewSettings {
    int requestFrames = 1;
    std::string requestError;
    std::string launchError;
    std::string choice = "closed";
};

class DesktopReviewService final : public ReviewService {
  public:
    explicit DesktopReviewService(DesktopReviewSettings settings = {});
    ~DesktopReviewService() override;

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    void Poll();
    void InstallOn(engine::World& world);

    // The player's answer from the in-game dialog, taken at the next poll ahead of `choice`.
    void Answer(const std::string& choice) {
        if (openLaunch_ && IsChoice(choice)) answer_ = choice;
    }
    bool dialogOpen() const { return openLaunch_ != nullptr; }

    DesktopReviewSettings& settings() { return settings_; }
    std::vector<ReviewDialogRecord> dialogs() const { return dialogs_; }
    int requestCount() const { return requestCount_; }
    int launchCount() const { return launchCount_; }

    static bool IsChoice(const std::string& text) { return text == "rated" || text == "closed"; }

  private:
    struct PendingRequest {
        std::shared_ptr<ReviewOperation> operation;
        int framesLeft;
    };

    DesktopReviewSettings settings_;
    std::vector<PendingRequest> requests_;
    std::vector<std::pair<std::shared_ptr<ReviewOperation>, std::string>> failedLaunches_;
    std::shared_ptr<ReviewOperation> openLaunch_;
    std::string answer_;
    std::vector<ReviewDialogRecord> dialogs_;
    std::set<int> usedInfo_;
    int nextInfoId_ = 1;
    int requestCount_ = 0;
    int launchCount_ = 0;
    std::shared_ptr<DesktopReviewService*> self_;
};

}  // namespace sdk
