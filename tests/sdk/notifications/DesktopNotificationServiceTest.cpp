/*
 * Tests the desktop notification service with a clock set by hand and a notifier that only records
 * titles, so no test waits for real time. A notification is scheduled under an id, the clock is
 * moved, and a poll delivers what has fallen due. Statuses are available only after Initialize,
 * which also delivers what came due while no service was running. Channels and schedules live in a
 * store file, through which a later service object takes up where an earlier one stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

using namespace std::chrono;
using testing_support::TempFolder;

// A time of day in December 2026, so At(23, 13) is the 23rd at 13:00. Being a local time, it
// carries no time zone.
local_seconds At(int day, int hour, int minute = 0) {
    return local_days{year{2026} / December / day} + hours{hour} + minutes{minute};
}

// A repeat interval of zero, the default, makes a one-off.
LocalNotification Note(const std::string& title, local_seconds fire, seconds repeat = seconds{0}) {
    LocalNotification n;
    n.title = title;
    n.text = title + " text";
    n.fireTime = fire;
    n.repeatInterval = repeat;
    return n;
}

// The clock and the notifier capture this object's address, so it must outlive each service built
// from its settings and must not be moved; the tests declare it first. Assigning `now` takes
// effect the next time the service reads its clock.
struct Env {
    TempFolder dir;
    local_seconds now = At(23, 12);
    std::vector<std::string> shown;

    DesktopNotificationSettings Settings() {
        DesktopNotificationSettings s;
        s.storeFile = dir / NotificationStore::kFileName;
        s.clock = [this] { return now; };
        s.notifier = [this](const std::string& title, const std::string&) {
            shown.push_back(title);
            return true;
        };
        return s;
    }
};

TEST(DesktopNotificationServiceTest, StatusFollowsScheduleDeliveryAndCancel) {
    Env env;
    DesktopNotificationService service(env.Settings());
    // Before Initialize the service can't tell anything about an id and says Unavailable;
    // afterwards the same unscheduled id is Unknown.
    EXPECT_EQ(service.CheckScheduledNotificationStatus(7), NotificationStatus::Unavailable);
    service.Initialize();
    EXPECT_EQ(service.CheckScheduledNotificationStatus(7), NotificationStatus::Unknown);
    service.SendNotificationWithExplicitID(Note("a", At(23, 13)), "daily", 7);
    EXPECT_EQ(service.CheckScheduledNotificationStatus(7), NotificationStatus::Scheduled);
    // One minute early, nothing may be shown; a notification is due from its exact fire time on.
    env.now = At(23, 12, 59);
    service.Poll();
    EXPECT_TRUE(env.shown.empty());
    env.now = At(23, 13);
    service.Poll();
    EXPECT_EQ(env.shown, std::vector<std::string>{"a"});
    EXPECT_EQ(service.CheckScheduledNotificationStatus(7), NotificationStatus::Delivered);
    service.Poll();
    EXPECT_EQ(env.shown.size(), 1u);  // a one-off is delivered once
    service.CancelNotification(7);
    EXPECT_EQ(service.CheckScheduledNotificationStatus(7), NotificationStatus::Unknown);
    service.CancelNotification(99);  // unknown ids are ignored
}

TEST(DesktopNotificationServiceTest, UpdateReplacesInPlace) {
    Env env;
    DesktopNotificationService service(env.Settings());
    service.Initialize();
    service.SendNotificationWithExplicitID(Note("old", At(23, 13)), "daily", 7);
    service.UpdateScheduledNotification(7, Note("new", At(23, 14)), "daily");
    // A single entry under id 7 shows that the update took the old one's place instead of adding a
    // second.
    ASSERT_EQ(service.Notifications().size(), 1u);
    EXPECT_EQ(service.Notifications()[0].notification.title, "new");
    EXPECT_EQ(service.Notifications()[0].nextFire, At(23, 14));
}

TEST(DesktopNotificationServiceTest, RepeatingNotificationsFallDueEveryInterval) {
    for (seconds interval : {seconds{1800}, seconds{86400}}) {
        SCOPED_TRACE(interval.count());
        Env env;
        DesktopNotificationService service(env.Settings());
        service.Initialize();
        service.SendNotificationWithExplicitID(Note("r", At(23, 13), interval), "daily", 1);
        env.now = At(23, 13);
        service.Poll();
        EXPECT_EQ(env.shown.size(), 1u);
        // One second short of the interval must not fire again, which pins the second firing to
        // the exact moment.
        env.now = At(23, 13) + interval - seconds{1};
        service.Poll();
        EXPECT_EQ(env.shown.size(), 1u);
        env.now = At(23, 13) + interval;
        service.Poll();
        EXPECT_EQ(env.shown.size(), 2u);
        // The next firing is counted from the planned time: with 1800 seconds, firings at 13:00
        // and 13:30 leave 14:00 as the next.
        EXPECT_EQ(service.Notifications()[0].nextFire, At(23, 13) + 2 * interval);
    }
}

TEST(DesktopNotificationServiceTest, SchedulesOutliveTheRunAndALaterLaunchSeesThemDelivered) {
    Env env;
    {
        DesktopNotificationService first(env.Settings());
        first.Initialize();
        NotificationChannel channel;
        channel.id = "daily";
        channel.name = "Daily";
        channel.canBypassDnd = true;
        first.RegisterChannel(channel);
        first.SendNotificationWithExplicitID(Note("soon", At(23, 13), seconds{3600}), "daily", 1);
        first.SendNotificationWithExplicitID(Note("later", At(24, 9)), "daily", 2);
    }
    env.now = At(23, 15, 30);  // the game was closed while "soon" fell due, twice
    DesktopNotificationService second(env.Settings());
    // Channels are already known before Initialize, so the store has been read by then.
    ASSERT_TRUE(second.GetChannel("daily").has_value());
    EXPECT_TRUE(second.GetChannel("daily")->canBypassDnd);
    second.Initialize();
    EXPECT_EQ(second.CheckScheduledNotificationStatus(1), NotificationStatus::Delivered);
    EXPECT_EQ(second.CheckScheduledNotificationStatus(2), NotificationStatus::Scheduled);
    // By 15:30 the hourly series that began at 13:00 has reached 13:00, 14:00 and 15:00, yet one
    // notification stands for them all. The next firing stays on the series, at 16:00, and is not
    // moved to an hour after the launch.
    EXPECT_EQ(env.shown, std::vector<std::string>{"soon"});  // missed firings come once
    EXPECT_EQ(second.Notifications()[0].nextFire, At(23, 16));
}

TEST(DesktopNotificationServiceTest, ADamagedStoreIsSetAsideAndTheServiceStartsEmpty) {
    Env env;
    // The text breaks off in the middle of an object, so it can't be parsed as JSON.
    testing_support::WriteFile(env.dir / NotificationStore::kFileName, "{\"channels\": [ {\"id\": 3");
    engine::log::Capture log;
    DesktopNotificationService service(env.Settings());
    service.Initialize();
    EXPECT_TRUE(service.Notifications().empty());
    EXPECT_TRUE(std::filesystem::exists(env.dir / "notifications.json.bad"));
    EXPECT_TRUE(log.Contains("set aside")) << log.text();
    // Scheduling after the damage must write a usable store again: the second service reads the
    // one notification back from it.
    service.SendNotificationWithExplicitID(Note("a", At(24, 1)), "daily", 1);
    DesktopNotificationService again(env.Settings());
    EXPECT_EQ(again.Notifications().size(), 1u);
}

TEST(DesktopNotificationServiceTest, APermissionRequestIsAnsweredAtAPollOnceTheSettingIsNotPending) {
    Env env;
    DesktopNotificationSettings settings = env.Settings();
    // RequestPending as the configured answer means that nobody has decided yet, so polls leave
    // the request open until the setting changes.
    settings.permissionAnswer = PermissionStatus::RequestPending;
    DesktopNotificationService service(settings);
    auto request = service.RequestPermission();
    for (int i = 0; i < 3; ++i) service.Poll();
    EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
    service.SetPermissionAnswer(PermissionStatus::Denied);
    EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);  // at a poll, not at once
    service.Poll();
    EXPECT_EQ(request->Status(), PermissionStatus::Denied);
    service.SetPermissionAnswer(PermissionStatus::Allowed);
    service.Poll();
    EXPECT_EQ(request->Status(), PermissionStatus::Denied);  // an answer sticks
    // Although the setting is now Allowed, a new request starts out pending, because it too is
    // answered only at a poll.
    EXPECT_EQ(service.RequestPermission()->Status(), PermissionStatus::RequestPending);
}

TEST(PermissionStatusTest, NamesRoundTrip) {
    for (PermissionStatus s :
         {PermissionStatus::NotRequested, PermissionStatus::Allowed, PermissionStatus::Denied,
          PermissionStatus::DeniedDontAskAgain, PermissionStatus::RequestPending,
          PermissionStatus::NotificationsBlockedForApp}) {
        EXPECT_EQ(PermissionStatusFromString(ToString(s)), s);
    }
    // An unrecognised name gives an empty result and is not mapped to some default status.
    EXPECT_EQ(PermissionStatusFromString("yes"), std::nullopt);
}

}  // namespace
}  // namespace sdk
