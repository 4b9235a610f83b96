// ServicesView: the platform-service managers of the running root and the platform services
// they use, for the automation snapshot. Any of them may be absent.
#pragma once

namespace sdk {
class PlatformServices;
}

namespace game {

class NotificationMgr;
class GDPRMgr;
class InAppReviewMgr;

struct ServicesView {
    NotificationMgr* notificationMgr = nullptr;
    GDPRMgr* gdprMgr = nullptr;
    InAppReviewMgr* inAppReviewMgr = nullptr;
    const sdk::PlatformServices* platform = nullptr;
};

}  // namespace game
