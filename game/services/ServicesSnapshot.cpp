#include "game/services/ServicesSnapshot.h"

#include "game/core/LocalDateTime.h"
#include "game/services/GDPRMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "game/services/NotificationMgr.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/review/DesktopReviewService.h"

namespace game {
namespace {

nlohmann::json NotificationsSnapshot(const NotificationMgr& mgr) {
    nlohmann::json list = nlohmann::json::array();
    for (const sdk::ScheduledNotification& n : mgr.service().Notifications()) {
        list.push_back({{"id", n.id},
                        {"channel", n.channel},
                        {"title", n.notification.title},
                        {"fireTime", FormatLocalDateTime(n.notification.fireTime)},
                        {"nextFire", n.nextFire ? nlohmann::json(FormatLocalDateTime(*n.nextFire)) : nlohmann::json()},
                        {"intervalHours", static_cast<double>(n.notification.repeatInterval.count()) / 3600.0},
                        {"status", sdk::ToString(n.status)}});
    }
    return list;
}

template <class Record>
nlohmann::json Shown(const std::vector<Record>& records) {
    nlohmann::json list = nlohmann::json::array();
    for (const Record& r : records) list.push_back({{"open", r.open}, {"outcome", r.outcome}});
    return list;
}

}  // namespace

void AddServicesSnapshot(const ServicesView& view, nlohmann::json& snapshot) {
    if (view.notificationMgr) snapshot["notifications"] = NotificationsSnapshot(*view.notificationMgr);
    nlohmann::json dialogs = nlohmann::json::object();
    if (view.gdprMgr) {
        nlohmann::json consent = {{"status", sdk::ToString(view.gdprMgr->service().Status())},
                                  {"formLoaded", view.gdprMgr->consentFormCache != nullptr}};
        if (auto* desktop = dynamic_cast<sdk::DesktopConsentService*>(&view.gdprMgr->service()))
            consent["shown"] = Shown(desktop->dialogs());
        dialogs["consent"] = consent;
    }
    if (view.inAppReviewMgr) {
        nlohmann::json review = {{"prepared", view.inAppReviewMgr->hasPreparedInfo()}};
        if (auto* desktop = dynamic_cast<sdk::DesktopReviewService*>(view.inAppReviewMgr->service()))
            review["shown"] = Shown(desktop->dialogs());
        dialogs["review"] = review;
    }
    if (!dialogs.empty()) snapshot["dialogs"] = dialogs;
}

}  // namespace game
