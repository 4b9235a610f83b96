/*
 * Copies the state of the service managers into the JSON snapshot, reaching them through the
 * pointers in ServicesView. Notifications become an array of their own, while consent and review
 * are gathered in one "dialogs" object that is attached last.
 */
#include "game/services/ServicesSnapshot.h"

#include "game/core/LocalDateTime.h"
#include "game/services/GDPRMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "game/services/NotificationMgr.h"
#include "sdk/PlatformServices.h"

namespace game {
namespace {

nlohmann::json NotificationsSnapshot(const NotificationMgr& mgr) {
    nlohmann::json list = nlohmann::json::array();
    for (const sdk::ScheduledNotification& n : mgr.service().Notifications()) {
        // An absent nextFire is written as JSON null, so the key is there for each entry. The
        // interval is divided as a double to keep part hours: a count of 5400 gives 1.5.
        list.push_back(
            {{"id", n.id},
             {"channel", n.channel},
             {"title", n.notification.title},
             {"fireTime", FormatLocalDateTime(n.notification.fireTime)},
             {"nextFire", n.nextFire ? nlohmann::json(FormatLocalDateTime(*n.nextFire)) : nlohmann::json()},
             {"intervalHours", static_cast<double>(n.notification.repeatInterval.count()) / 3600.0},
             {"status", sdk::ToString(n.status)}});
    }
    return list;
}

}  // namespace

void AddServicesSnapshot(const ServicesView& view, nlohmann::json& snapshot) {
    // With a manager but nothing scheduled this is an empty array, which tells that case from a
    // missing manager.
    if (view.notificationMgr) snapshot["notifications"] = NotificationsSnapshot(*view.notificationMgr);
    nlohmann::json dialogs = nlohmann::json::object();
    if (view.gdprMgr) {
        nlohmann::json consent = {{"status", sdk::ToString(view.gdprMgr->service().Status())},
                                  {"formLoaded", view.gdprMgr->consentFormCache != nullptr}};
        // The platform records the dialogs of its own service, not of one a test put in its place.
        if (view.platform && &view.gdprMgr->service() == view.platform->consent().get())
            view.platform->DescribeConsentDialogs(consent);
        dialogs["consent"] = consent;
    }
    if (view.inAppReviewMgr) {
        nlohmann::json review = {{"prepared", view.inAppReviewMgr->hasPreparedInfo()}};
        const sdk::ReviewService* service = view.inAppReviewMgr->service();
        // The service is tested for null before the comparison, since two null pointers would
        // compare equal and attach the platform's record to a manager without a service.
        if (view.platform && service && service == view.platform->review().get())
            view.platform->DescribeReviewDialogs(review);
        dialogs["review"] = review;
    }
    // With neither manager present the key is left out instead of holding an empty object.
    if (!dialogs.empty()) snapshot["dialogs"] = dialogs;
}

}  // namespace game
