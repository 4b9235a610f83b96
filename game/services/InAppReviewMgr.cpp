/*
 * Prepares and launches the store review through two frame routines that poll an operation until
 * it is done. Both hold the Shared block by shared_ptr, not the manager, so they can outlive it,
 * and they must test shared->mgr after each wait. InitReview stores the review information in the
 * manager; LaunchReview uses it up, running InitReview first when there is none.
 */
#include "game/services/InAppReviewMgr.h"

#include "engine/core/Component.h"
#include "engine/platform/Application.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "sdk/PlatformServices.h"

namespace game {

// What the routines reach; `mgr` is cleared when the manager goes, and they end.
struct InAppReviewMgr::Shared {
    InAppReviewMgr* mgr = nullptr;
    std::function<std::shared_ptr<sdk::ReviewService>()> makeService;
    std::shared_ptr<sdk::ReviewService> service;

    // Creates the service on first use and then keeps it, so both routines talk to the same one.
    sdk::ReviewService& Service() {
        if (!service) service = makeService();
        return *service;
    }
};

InAppReviewMgr::InAppReviewMgr(GameMgr* gameMgr)
    : InAppReviewMgr(gameMgr, *gameMgr,
                     [platform = gameMgr->services().platform] { return platform->review(); }) {}

InAppReviewMgr::InAppReviewMgr(GameMgr* gameMgr, engine::Component& host,
                               std::function<std::shared_ptr<sdk::ReviewService>()> makeService)
    : gameMgr(gameMgr), host_(&host), shared_(std::make_shared<Shared>()) {
    // Both fields must be set before Init, whose routine works only through the shared block.
    shared_->mgr = this;
    shared_->makeService = std::move(makeService);
    Init();
}

InAppReviewMgr::~InAppReviewMgr() {
    // This is what ends a running LaunchReview, whose handle is not kept; the preparation is
    // stopped by its handle.
    shared_->mgr = nullptr;
    if (host_ && preparation_.IsRunning()) host_->StopCoroutine(preparation_);
}

sdk::ReviewService* InAppReviewMgr::service() const {
    return shared_->service.get();
}

void InAppReviewMgr::Init() {
    preparation_ = host_->StartCoroutine(InitReview(shared_));
}

void InAppReviewMgr::RateAndReview() {
    host_->StartCoroutine(LaunchReview(shared_));
}

engine::Routine InAppReviewMgr::InitReview(std::shared_ptr<Shared> shared) {
    std::shared_ptr<sdk::ReviewOperation> request = shared->Service().RequestReviewFlow();
    while (!request->isDone()) co_await engine::NextFrame{};
    // A failed request stores nothing, so the next RateAndReview prepares again.
    if (shared->mgr && request->succeeded()) shared->mgr->reviewInfo_ = request->info();
}

engine::Routine InAppReviewMgr::LaunchReview(std::shared_ptr<Shared> shared) {
    if (!shared->mgr) co_return;
    if (!shared->mgr->reviewInfo_) {
        InAppReviewMgr& mgr = *shared->mgr;
        // A preparation still running is replaced, so that only one can fill reviewInfo_.
        if (mgr.preparation_.IsRunning()) mgr.host_->StopCoroutine(mgr.preparation_);
        mgr.preparation_ = mgr.host_->StartCoroutine(InitReview(shared));
        // A local copy of the handle, because the manager and its preparation_ may be gone before
        // the wait ends.
        engine::RoutineHandle preparation = mgr.preparation_;
        co_await preparation;
    }
    // Tested again after the wait: the manager may have been destroyed, or the request may have
    // failed.
    if (!shared->mgr || !shared->mgr->reviewInfo_) co_return;
    std::shared_ptr<sdk::ReviewOperation> launch =
        shared->Service().LaunchReviewFlow(*shared->mgr->reviewInfo_);
    while (!launch->isDone()) co_await engine::NextFrame{};
    // Cleared whether or not the launch succeeded, so the information is used for one launch only.
    if (shared->mgr) shared->mgr->reviewInfo_.reset();
}

std::string InAppReviewMgr::StorePageUrl() {
    return "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
}

void InAppReviewMgr::DirectlyOpen() {
    engine::Application::OpenURL(StorePageUrl());
}

}  // namespace game
