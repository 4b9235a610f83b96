// Driver commands that change the desktop services' answers while the game runs:
//   {"cmd":"notifications","set":{"permission":"allowed"|"denied"|"deniedDontAskAgain"|"blocked"|"notRequested"|"pending"}}
//   {"cmd":"consent","set":{"required":B,"choice":"consent"|"decline"|"pending","updateError":T,"loadError":T}}
//   {"cmd":"review","set":{"choice":"rated"|"closed"|"pending","requestError":T,"launchError":T,"requestFrames":N}}
// Each answers with the settings now in force. A service that is absent or gone is an error.
#pragma once

#include <memory>

namespace engine {
class Driver;
}

namespace sdk {

class DesktopConsentService;
class DesktopNotificationService;
class DesktopReviewService;

struct DesktopServiceRefs {
    std::weak_ptr<DesktopNotificationService> notifications;
    std::weak_ptr<DesktopConsentService> consent;
    std::weak_ptr<DesktopReviewService> review;
};

void AddDesktopDriverCommands(engine::Driver& driver, DesktopServiceRefs services);

}  // namespace sdk
