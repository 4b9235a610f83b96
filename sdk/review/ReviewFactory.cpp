/*
 * Builds the desktop review service from the configuration and, when a world is given, has it
 * polled on that world's frames; with a null world its operations stay unfinished until something
 * else calls Poll.
 */
#include "sdk/review/ReviewFactory.h"

#include "engine/platform/AppConfig.h"
#include "sdk/review/DesktopReviewService.h"

namespace sdk {

DesktopReviewSettings ReviewSettingsFrom(const engine::AppConfig& config, bool playerAnswers) {
    DesktopReviewSettings s;
    s.requestFrames = static_cast<int>(config.GetInt("review.requestFrames", s.requestFrames));
    s.requestError = config.GetString("review.requestError");
    s.launchError = config.GetString("review.launchError");
    // A configured choice wins. The fallback "pending" is not a choice Poll accepts, so the dialog
    // waits for Answer.
    s.choice = config.GetString("review.choice", playerAnswers ? "pending" : s.choice);
    return s;
}

std::shared_ptr<ReviewService> CreateReviewService(const engine::AppConfig& config, engine::World* world,
                                                   bool playerAnswers) {
    auto service = std::make_shared<DesktopReviewService>(ReviewSettingsFrom(config, playerAnswers));
    if (world) service->InstallOn(*world);
    return service;
}

}  // namespace sdk
