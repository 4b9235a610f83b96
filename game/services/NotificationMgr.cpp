/*
 * Loads the reminder rows into a map keyed by type, then waits in a frame routine for the user's
 * answer about permission. When it is granted, each row gets its channel registered and its
 * notification scheduled, updated or cancelled, depending on the status the service reports for
 * the row's id. The rows must be loaded before the routine starts, since it sends whatever the map
 * holds. BuildChannel, BuildNotification and FireTime only turn a row into service data and touch
 * no state.
 */
#include "game/services/NotificationMgr.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/data/CSVSerializer.h"
#include "game/services/UltilsFuntion.h"
#include "sdk/PlatformServices.h"

namespace game {
NotificationMgr::NotificationMgr(GameMgr* gameMgr)
    : NotificationMgr(gameMgr, *gameMgr, gameMgr->services().platform->notifications()) {}

NotificationMgr::NotificationMgr(GameMgr* gameMgr, engine::Component& host,
                                 std::shared_ptr<sdk::NotificationService> service, Clock now)
    : gameMgr(gameMgr),
      host_(&host),
      service_(std::move(service)),
      now_(std::move(now)),
      self_(std::make_shared<NotificationMgr*>(this)) {
    // Last, because the routine it starts takes copies of self_ and service_.
    Start();
}

NotificationMgr::~NotificationMgr() = default;

void NotificationMgr::Start() {
    LoadContentNotify();
    InitNotify();
    host_->StartCoroutine(RequestNotificationAndroidPermission(self_, service_));
}

void NotificationMgr::LoadContentNotify() {
    std::string text = VondelFramework::UltilsFuntion::LoadTextFile("dataNotification");
    std::vector<ContentNotification> rows;
    // An empty text leaves the map empty, and later sends then do nothing.
    if (!text.empty()) rows = CSVSerializer::Deserialize<ContentNotification>(text, "dataNotification");
    for (const ContentNotification& row : rows) {
        // emplace keeps the first row and reports a duplicate type, which is thrown as a content
        // error. As loading runs inside the constructor, the manager is then not built.
        if (!dictNotifies.emplace(row.type, row).second) {
            throw engine::ContentError::InFile(
                "dataNotification", "NotificationType " + EnumToString(row.type) + " has two rows");
        }
    }
    engine::log::Info("NOTIFY: " + std::to_string(dictNotifies.size()) + " notifications");
    // Uses find because operator[] would insert a blank row, which SendAllNotification would then
    // schedule.
    auto first = dictNotifies.find(NotificationType::NotiDaily1);
    if (first != dictNotifies.end()) engine::log::Info("NOTIFY: " + first->second.content);
}

void NotificationMgr::InitNotify() {
    service_->Initialize();
}

sdk::NotificationChannel NotificationMgr::BuildChannel(const ContentNotification& row) {
    sdk::NotificationChannel channel;
    channel.id = row.idChannel;
    channel.name = row.chanelName;
    channel.description = row.chanelDescription;
    channel.importance = sdk::NotificationImportance::Default;
    // These settings are the same for every row; only the id, name and description come from the
    // table.
    channel.canBypassDnd = true;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = true;
    channel.lockScreenVisibility = sdk::LockScreenVisibility::Public;
    return channel;
}

void NotificationMgr::RegisterAndroidNotificationChanel(NotificationType type) {
    auto it = dictNotifies.find(type);
    if (it == dictNotifies.end()) return;
    (void)service_->GetChannel(it->second.idChannel);
    // Runs before each send, since Android 8 and later drop a notification whose channel does not
    // exist.
    service_->RegisterChannel(BuildChannel(it->second));
}

LocalDateTime NotificationMgr::FireTime(const ContentNotification& row, LocalDateTime now) {
    using namespace std::chrono;
    local_days today = floor<days>(now);
    auto hour = duration_cast<hours>(now - today).count();
    // With now at 09:30 the hour is 9: a row for 08:00 gives 8 < 9 and fires tomorrow at 08:00,
    // while a row for 20:00 fires today.
    local_days day = row.timeHours < hour ? today + days{1} : today;
    return day + hours{row.timeHours} + minutes{row.timeMinutes} + seconds{row.timeSeconds};
}

sdk::LocalNotification NotificationMgr::BuildNotification(const ContentNotification& row, LocalDateTime now) {
    sdk::LocalNotification n;
    n.title = row.title;
    n.text = row.content;
    n.fireTime = FireTime(row, now);
    // Hours to whole seconds: 1.5 gives 5400. Rounding matters because the float 0.7 times 3600
    // falls just under 2520, and truncation would give 2519.
    n.repeatInterval = std::chrono::seconds{std::llround(static_cast<double>(row.intervalTime) * 3600.0)};
    // An empty cell leaves the icon as LocalNotification sets it by default.
    if (!row.smallIcon.empty()) n.smallIcon = row.smallIcon;
    if (!row.largeIcon.empty()) n.largeIcon = row.largeIcon;
    return n;
}

void NotificationMgr::SendAndroidNotification(NotificationType type) {
    auto it = dictNotifies.find(type);
    // A type without a row in the table is skipped silently.
    if (it == dictNotifies.end()) return;
    const ContentNotification& row = it->second;
    RegisterAndroidNotificationChanel(type);
    sdk::LocalNotification notification = BuildNotification(row, now_ ? now_() : LocalDateTimeNow());
    // The service tells notifications apart by row.id, so ids must differ between rows; with a
    // shared id, the second row would act on the first one's notification.
    switch (service_->CheckScheduledNotificationStatus(row.id)) {
        case sdk::NotificationStatus::Scheduled:
            // Replaces the pending one under the same id, so repeated launches do not pile up
            // copies and changed texts or times take effect.
            service_->UpdateScheduledNotification(row.id, notification, row.idChannel);
            break;
        case sdk::NotificationStatus::Delivered:
            // Still shown: removed now, scheduled again by a later launch.
            service_->CancelNotification(row.id);
            break;
        case sdk::NotificationStatus::Unknown:
        case sdk::NotificationStatus::Unavailable:
            service_->SendNotificationWithExplicitID(notification, row.idChannel, row.id);
            break;
    }
}

void NotificationMgr::SendAllNotification() {
    for (const auto& [type, row] : dictNotifies) SendAndroidNotification(type);
}

// Static, with parameters taken by value: they are copied into the coroutine's frame and stay
// valid across frames, even if the manager is destroyed while the user decides.
engine::Routine NotificationMgr::RequestNotificationAndroidPermission(
    std::weak_ptr<NotificationMgr*> self, std::shared_ptr<sdk::NotificationService> service) {
    std::shared_ptr<sdk::PermissionRequest> request = service->RequestPermission();
    while (request->IsPending()) co_await engine::NextFrame{};
    // Any answer other than Allowed ends the routine with nothing scheduled.
    if (request->Status() != sdk::PermissionStatus::Allowed) co_return;
    if (auto alive = self.lock()) (*alive)->SendAllNotification();
}

}  // namespace game
