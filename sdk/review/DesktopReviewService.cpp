/*
 * Plays both steps of a store review inside the process. Requests and launches only queue an
 * operation, and Poll completes it later, so a caller sees no result before the next poll. A
 * launch spends the id that a successful request gave, and at most one launch is open at a time,
 * its record being the last in dialogs_.
 */
#include "sdk/review/DesktopReviewService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk {

DesktopReviewService::DesktopReviewService(DesktopReviewSettings settings)
    : settings_(std::move(settings)), self_(std::make_shared<DesktopReviewService*>(this)) {}

DesktopReviewService::~DesktopReviewService() = default;

std::shared_ptr<ReviewOperation> DesktopReviewService::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewOperation>();
    ++requestCount_;
    // At least 1, because Poll decrements before it compares: 1 finishes at the next poll, 3 at
    // the third.
    requests_.push_back({operation, settings_.requestFrames < 1 ? 1 : settings_.requestFrames});
    return operation;
}

std::shared_ptr<ReviewOperation> DesktopReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ReviewOperation>();
    ++launchCount_;
    // The configured error is tested first, so such a launch leaves its information unspent; the
    // insert below spends the id even when a dialog is already open.
    if (!settings_.launchError.empty()) {
        failedLaunches_.emplace_back(operation, settings_.launchError);
    } else if (info.id <= 0 || !usedInfo_.insert(info.id).second) {
        failedLaunches_.emplace_back(operation, "the review information was already used");
    } else if (openLaunch_) {
        failedLaunches_.emplace_back(operation, "a review dialog is already shown");
    } else {
        openLaunch_ = operation;
        dialogs_.push_back(ReviewDialogRecord{});
        engine::log::Info("REVIEW: review dialog shown");
    }
    return operation;
}

void DesktopReviewService::Poll() {
    for (auto& [operation, error] : failedLaunches_) operation->Complete(error);
    failedLaunches_.clear();
    // i moves on only past an entry that is kept, since erase shifts the following one into its
    // place.
    for (size_t i = 0; i < requests_.size();) {
        if (--requests_[i].framesLeft > 0) {
            ++i;
            continue;
        }
        // The id advances for a failed request too, but Complete then drops the information.
        requests_[i].operation->Complete(settings_.requestError, ReviewInfo{nextInfoId_++});
        requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::string choice = IsChoice(answer_) ? answer_ : settings_.choice;
    if (openLaunch_ && IsChoice(choice)) {
        answer_.clear();
        dialogs_.back().open = false;
        dialogs_.back().outcome = choice;
        engine::log::Info("REVIEW: review dialog answered: " + choice);
        std::shared_ptr<ReviewOperation> done = std::move(openLaunch_);
        openLaunch_.reset();
        done->Complete("");
    }
}

void DesktopReviewService::InstallOn(engine::World& world) {
    // The system holds a weak pointer, so once the service is destroyed its frame call does
    // nothing.
    std::weak_ptr<DesktopReviewService*> weak = self_;
    world.AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World&) {
        if (auto self = weak.lock()) (*self)->Poll();
    });
}

}  // namespace sdk
