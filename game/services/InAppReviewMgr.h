// InAppReviewMgr: the store's in-app review prompt. Built by the application root, it starts
// preparing a review request at once; RateAndReview launches the review with the prepared
// information (preparing again first when there is none) and then clears it, so every launch
// after the first prepares anew. Waits are frame routines on the root. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "sdk/review/ReviewService.h"

namespace engine {
class Component;
}

namespace game {

class GameMgr;

class InAppReviewMgr {
  public:
    // This machine's service; routines on the root.
    explicit InAppReviewMgr(GameMgr* gameMgr);
    // Routines on `host`; the service is created by `makeService` on first use.
    InAppReviewMgr(GameMgr* gameMgr, engine::Component& host,
                   std::function<std::shared_ptr<sdk::ReviewService>()> makeService);
    ~InAppReviewMgr();
    InAppReviewMgr(const InAppReviewMgr&) = delete;
    InAppReviewMgr& operator=(const InAppReviewMgr&) = delete;

    GameMgr* gameMgr = nullptr;

    void Init();
    void RateAndReview();
    // Opens the app's store page, addressed by its package identifier.
    void DirectlyOpen();
    static std::string StorePageUrl();

    bool hasPreparedInfo() const { return reviewInfo_.has_value(); }
    bool isPreparing() const { return preparation_.IsRunning(); }
    // Null until first used.
    sdk::ReviewService* service() const;

  private:
    struct Shared;
    static engine::Routine InitReview(std::shared_ptr<Shared> shared);
    static engine::Routine LaunchReview(std::shared_ptr<Shared> shared);

    engine::Component* host_ = nullptr;
    std::optional<sdk::ReviewInfo> reviewInfo_;
    engine::RoutineHandle preparation_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace game
