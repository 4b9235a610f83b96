// NotificationMgr: the daily reminders. Built by the application root, it does all its work at
// once: reads "dataNotification", initialises the notification service and asks for permission in
// a frame routine on the root; once allowed, it schedules (or refreshes) one repeating notification
// per row. Nothing calls it afterwards. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Routine.h"
#include "game/core/LocalDateTime.h"
#include "game/services/ContentNotification.h"
#include "game/services/NotificationType.h"
#include "sdk/notifications/LocalNotification.h"
#include "sdk/notifications/NotificationChannel.h"
#include "sdk/notifications/NotificationService.h"

namespace engine {
class Component;
}

namespace game {

class GameMgr;

class NotificationMgr {
  public:
    using Clock = std::function<LocalDateTime()>;

    // This machine's service; routines on the root.
    explicit NotificationMgr(GameMgr* gameMgr);
    // Routines on `host`, `service` for notifications, `now` for the local time (empty: the device's).
    NotificationMgr(GameMgr* gameMgr, engine::Component& host,
                    std::shared_ptr<sdk::NotificationService> service, Clock now = {});
    ~NotificationMgr();
    NotificationMgr(const NotificationMgr&) = delete;
    NotificationMgr& operator=(const NotificationMgr&) = delete;

    GameMgr* gameMgr = nullptr;
    std::map<NotificationType, ContentNotification> dictNotifies;

    void LoadContentNotify();
    void InitNotify();
    void RegisterAndroidNotificationChanel(NotificationType type);
    void SendAndroidNotification(NotificationType type);
    void SendNotify(NotificationType type) { SendAndroidNotification(type); }
    void SendAllNotification();
    // iOS is not a target: these do nothing.
    void SendIOSNotification(NotificationType) {}
    void RequestPermissionIOS() {}

    // Today at the row's time, or tomorrow when its hour is already past (only hours are compared).
    static LocalDateTime FireTime(const ContentNotification& row, LocalDateTime now);
    static sdk::LocalNotification BuildNotification(const ContentNotification& row, LocalDateTime now);
    static sdk::NotificationChannel BuildChannel(const ContentNotification& row);

    sdk::NotificationService& service() const { return *service_; }

  private:
    static engine::Routine RequestNotificationAndroidPermission(
        std::weak_ptr<NotificationMgr*> self, std::shared_ptr<sdk::NotificationService> service);
    void Start();

    engine::Component* host_ = nullptr;
    std::shared_ptr<sdk::NotificationService> service_;
    Clock now_;
    std::shared_ptr<NotificationMgr*> self_;
};

}  // namespace game
