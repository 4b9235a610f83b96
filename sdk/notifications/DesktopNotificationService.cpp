/*
 * Holds channels and notifications in one in-memory state, loaded from the store at construction
 * and saved whole after a change. Both scheduling calls end in Schedule, which only records an
 * entry; delivery happens in Poll, which checks each entry's next fire time against the clock and
 * hands due ones to the notifier. No notification is delivered until Initialize has run, while
 * permission requests are answered by Poll even before that. InstallOn ties Poll to the World's
 * frames.
 */
#include "sdk/notifications/DesktopNotificationService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk {

// settings_ is declared before store_, so the file path is in place when store_ is built from it.
// Loading delivers nothing: overdue entries wait for Initialize.
DesktopNotificationService::DesktopNotificationService(DesktopNotificationSettings settings)
    : settings_(std::move(settings)),
      store_(settings_.storeFile),
      self_(std::make_shared<DesktopNotificationService*>(this)) {
    state_ = store_.Load();
}

DesktopNotificationService::~DesktopNotificationService() = default;

std::chrono::local_seconds DesktopNotificationService::Now() const {
    return settings_.clock ? settings_.clock() : LocalNow();
}

void DesktopNotificationService::Initialize() {
    // Set before the poll, which would otherwise return ahead of delivery; entries that came due
    // between runs are delivered before Initialize returns.
    initialized_ = true;
    Poll();
}

std::optional<NotificationChannel> DesktopNotificationService::GetChannel(const std::string& id) const {
    auto it = state_.channels.find(id);
    if (it == state_.channels.end()) return std::nullopt;
    return it->second;
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    state_.channels[channel.id] = channel;
    Save();
}

NotificationStatus DesktopNotificationService::CheckScheduledNotificationStatus(int id) const {
    // Checked before the lookup, so even an entry loaded from the store reads as Unavailable until
    // Initialize has run.
    if (!initialized_) return NotificationStatus::Unavailable;
    auto it = state_.notifications.find(id);
    return it == state_.notifications.end() ? NotificationStatus::Unknown : it->second.status;
}

void DesktopNotificationService::Schedule(int id, const LocalNotification& notification,
                                          const std::string& channel) {
    // An unregistered channel is only logged; the notification is scheduled all the same.
    if (!state_.channels.count(channel)) {
        engine::log::Info("NOTIFY: notification " + std::to_string(id) + " uses the unregistered channel \"" +
                          channel + "\"");
    }
    ScheduledNotification entry;
    entry.id = id;
    entry.channel = channel;
    entry.notification = notification;
    entry.status = NotificationStatus::Scheduled;
    entry.nextFire = notification.fireTime;
    // Replaces an existing entry whole, so one already delivered becomes Scheduled again. A fire
    // time in the past makes it due at the next delivering poll.
    state_.notifications[id] = entry;
    Save();
}

void DesktopNotificationService::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                             const std::string& channel) {
    Schedule(id, notification, channel);
}

void DesktopNotificationService::SendNotificationWithExplicitID(const LocalNotification& notification,
                                                                const std::string& channel, int id) {
    Schedule(id, notification, channel);
}

void DesktopNotificationService::CancelNotification(int id) {
    if (state_.notifications.erase(id)) Save();
}

std::shared_ptr<PermissionRequest> DesktopNotificationService::RequestPermission() {
    auto request = std::make_shared<PermissionRequest>();
    // Shared with the caller, so the request lives until it is answered even if the caller drops
    // it.
    pending_.push_back(request);
    return request;
}

std::vector<ScheduledNotification> DesktopNotificationService::Notifications() const {
    std::vector<ScheduledNotification> all;
    for (const auto& [id, entry] : state_.notifications) all.push_back(entry);
    return all;
}

bool DesktopNotificationService::DeliverDue(ScheduledNotification& entry, std::chrono::local_seconds now) {
    // No next fire time means a one-time notification that was already delivered.
    if (!entry.nextFire || *entry.nextFire > now) return false;
    // Missed firings (the game was not running) are delivered once, not once per interval.
    if (settings_.notifier) settings_.notifier(entry.notification.title, entry.notification.text);
    entry.status = NotificationStatus::Delivered;
    ++entry.deliveredCount;
    std::chrono::seconds interval = entry.notification.repeatInterval;
    if (interval.count() > 0) {
        // Counts from the first fire time, so late polls cause no drift, and lands strictly after
        // now. First fire 10:00, interval 1 h, now 12:30: 2 whole intervals + 1 = 3, so the next
        // is 13:00.
        auto periods = (now - entry.notification.fireTime) / interval + 1;
        entry.nextFire = entry.notification.fireTime + periods * interval;
    } else {
        entry.nextFire.reset();
    }
    engine::log::Info("NOTIFY: delivered notification " + std::to_string(entry.id) + " \"" +
                      entry.notification.title + "\"");
    return true;
}

void DesktopNotificationService::Poll() {
    if (settings_.permissionAnswer != PermissionStatus::RequestPending) {
        for (auto& request : pending_) request->Answer(settings_.permissionAnswer);
        pending_.clear();
    }
    if (!initialized_) return;
    std::chrono::local_seconds now = Now();
    bool changed = false;
    // DeliverDue stands left of the ||, so it runs for every entry; the other way round, the first
    // delivery would short-circuit the rest.
    for (auto& [id, entry] : state_.notifications) changed = DeliverDue(entry, now) || changed;
    if (changed) Save();
}

void DesktopNotificationService::InstallOn(engine::World& world) {
    // The system holds only a weak reference to self_, which dies with the service, so a World
    // that outlives it finds the lock empty and does nothing.
    std::weak_ptr<DesktopNotificationService*> weak = self_;
    world.AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World&) {
        if (auto self = weak.lock()) (*self)->Poll();
    });
}

void DesktopNotificationService::Save() const {
    store_.Save(state_);
}

}  // namespace sdk
