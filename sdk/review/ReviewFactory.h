// The store review service of this platform. On the desktop its answers come from the
// configuration's "review" section (requestFrames, requestError, launchError, choice), and the
// service is polled on the World's frames.
#pragma once

#include <memory>

#include "sdk/review/ReviewService.h"

namespace engine {
class AppConfig;
class World;
}  // namespace engine

namespace sdk {

struct DesktopReviewSettings;

// `playerAnswers`: with no configured choice the dialog waits for the player (a window run);
// otherwise it is answered "closed".
std::shared_ptr<ReviewService> CreateReviewService(const engine::AppConfig& config, engine::World* world,
                                                   bool playerAnswers = false);
DesktopReviewSettings ReviewSettingsFrom(const engine::AppConfig& config, bool playerAnswers);

}  // namespace sdk
