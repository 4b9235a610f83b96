// ServicesView: the platform-service managers of the running root, for the automation snapshot and
// driver commands. Any of them may be absent.
#pragma once

namespace game {

class NotificationMgr;
class GDPRMgr;
class InAppReviewMgr;

struct ServicesView {
    NotificationMgr* notificationMgr = nullptr;
    GDPRMgr* gdprMgr = nullptr;
    InAppReviewMgr* inAppReviewMgr = nullptr;
};

}  // namespace game
