/*
 * Checks how rows of a notification table become scheduled notifications. The first tests call the
 * static functions that compute a fire time and build a notification; the fixture tests then run
 * the whole path: table loaded through Resources, permission answered, channel registered, each
 * row sent to the desktop service. The manager and the service read the same fixed clock, so every
 * date is predictable. Work after construction happens in frames, and a service must be installed
 * on the world before they run. The last test applies the same path to the packaged table.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServiceHost.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/services/NotificationMgr.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using namespace std::chrono;

// All times share one fixed day, 23 December 2026, so tests vary only the time of day.
LocalDateTime At(int hour, int minute) {
    return MakeLocalDateTime(2026, 12, 23, hour, minute);
}

// Fills only the time fields; the rest keep their defaults.
ContentNotification Row(int hour, int minute, int second = 0) {
    ContentNotification row;
    row.timeHours = hour;
    row.timeMinutes = minute;
    row.timeSeconds = second;
    return row;
}

// A row whose hour is below the current hour fires tomorrow; otherwise it fires today, even if its
// minute has passed.
TEST(NotificationFireTimeTest, OnlyTheHourDecidesBetweenTodayAndTomorrow) {
    struct Case {
        LocalDateTime now;
        ContentNotification row;
        LocalDateTime expected;
    };
    // At 21:30, hour 20 is below 21 and moves to the 24th, while 21:10 has an equal hour and stays
    // on the 23rd. The last two rows check that adding a day carries over: 31 December becomes 1
    // January 2027, and 28 February 2028 becomes the 29th, as that is a leap year.
    const Case cases[] = {
        {At(21, 30), Row(20, 0), MakeLocalDateTime(2026, 12, 24, 20, 0)},
        {At(21, 30), Row(21, 10), MakeLocalDateTime(2026, 12, 23, 21, 10)},  // already past, same hour
        {At(21, 30), Row(22, 0, 15), MakeLocalDateTime(2026, 12, 23, 22, 0, 15)},
        {At(0, 0), Row(0, 0), MakeLocalDateTime(2026, 12, 23, 0, 0)},
        {MakeLocalDateTime(2026, 12, 31, 23, 59), Row(8, 5), MakeLocalDateTime(2027, 1, 1, 8, 5)},
        {MakeLocalDateTime(2028, 2, 28, 10, 0), Row(9, 0), MakeLocalDateTime(2028, 2, 29, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatLocalDateTime(c.now) + " row " + std::to_string(c.row.timeHours));
        EXPECT_EQ(NotificationMgr::FireTime(c.row, c.now), c.expected);
    }
}

TEST(NotificationFireTimeTest, NotificationCarriesTextsIntervalAndOnlyGivenIcons) {
    struct Case {
        float hours;
        long long seconds;
        const char* small;
        const char* large;
    };
    // Hours become seconds by a factor of 3600: 0.5 gives 1800 and 1.25 gives 4500. These
    // fractions are exact in a float, so the comparison needs no tolerance.
    const Case cases[] = {{24, 86400, "", ""}, {0.5f, 1800, "icon_s", ""}, {1.25f, 4500, "", "icon_l"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        ContentNotification row = Row(9, 0);
        row.title = "Title";
        // Present so that the check on text proves it is taken from content.
        row.subtitle = "not shown";
        row.content = "Body";
        row.intervalTime = c.hours;
        row.smallIcon = c.small;
        row.largeIcon = c.large;
        sdk::LocalNotification n = NotificationMgr::BuildNotification(row, At(8, 0));
        EXPECT_EQ(n.title, "Title");
        EXPECT_EQ(n.text, "Body");
        EXPECT_EQ(n.repeatInterval.count(), c.seconds);
        EXPECT_EQ(n.smallIcon, c.small);
        EXPECT_EQ(n.largeIcon, c.large);
    }
}

// The hours sit on both sides of the fixture's 21:30 clock: 20:00 moves to tomorrow, 21:10 stays
// today although past. Both rows share one channel, and their two icon columns are empty.
constexpr const char* kTable =
    "type,idChannel,id,chanelName,chanelDescription,title,subtitle,content,isRepeat,timeHours,timeMinutes,"
    "timeSeconds,intervalTime,smallIcon,largeIcon\n"
    "NotiDaily1,beat_daily,101,Daily,Daily beats,Beat time!,sub,Your singers miss you,true,20,0,0,24,,\n"
    "NotiDaily2,beat_daily,102,Daily,Daily beats,New mix?,sub,Drop a beat,true,21,10,0,0.5,,\n";

// Gives each test its own table, notification store and clock, so nothing depends on the packaged
// data or the real time.
class NotificationMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { UseTable(kTable); }
    // Resources is a singleton: without this, later tests would look for their data in a temporary
    // folder that is gone.
    void TearDown() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    // Null means no table file at all. The old file is removed first, and the cache is cleared so
    // that a table loaded earlier cannot be served again.
    void UseTable(const char* text) {
        std::filesystem::remove(dir.path() / "dataNotification.csv");
        if (text) std::ofstream(dir.path() / "dataNotification.csv") << text;
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({dir.path()});
    }
    std::shared_ptr<sdk::DesktopNotificationService> Service(sdk::PermissionStatus answer) {
        sdk::DesktopNotificationSettings s;
        // Every service made in one test uses this same file.
        s.storeFile = dir.path() / "data" / "notifications.json";
        s.permissionAnswer = answer;
        // Reads the fixture's now at each call, as the manager's clock does, so the two cannot
        // disagree about what is past.
        s.clock = [this] { return now; };
        auto service = std::make_shared<sdk::DesktopNotificationService>(s);
        service->InstallOn(env.world);
        return service;
    }
    std::unique_ptr<NotificationMgr> Make(std::shared_ptr<sdk::DesktopNotificationService> service) {
        return std::make_unique<NotificationMgr>(nullptr, *env.host, service, [this] { return now; });
    }

    // Declared first and therefore destroyed last, after the world whose services store files in
    // it.
    testing_support::TempFolder dir;
    game_test::ServiceWorld env;
    LocalDateTime now = At(21, 30);
};

TEST_F(NotificationMgrTest, APendingPermissionWaitsAcrossFramesThenAllowedSchedulesEveryRow) {
    auto service = Service(sdk::PermissionStatus::RequestPending);
    auto mgr = Make(service);
    // Rows are loaded by the constructor, before the permission is known.
    EXPECT_EQ(mgr->dictNotifies.size(), 2u);
    // Several frames pass without an answer, showing that the manager neither gives up nor
    // schedules early.
    env.Frames(5);
    EXPECT_TRUE(service->Notifications().empty());
    service->SetPermissionAnswer(sdk::PermissionStatus::Allowed);
    env.Frames(1);
    std::vector<sdk::ScheduledNotification> all = service->Notifications();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, 101);
    EXPECT_EQ(all[0].channel, "beat_daily");
    // Hour 20 is below the current 21, hence the next day.
    EXPECT_EQ(all[0].notification.fireTime, MakeLocalDateTime(2026, 12, 24, 20, 0));
    EXPECT_EQ(all[0].notification.repeatInterval, hours{24});
    EXPECT_EQ(all[1].id, 102);
    // Same hour as now, hence today; the entry stays listed although 21:10 has passed.
    EXPECT_EQ(all[1].notification.fireTime, MakeLocalDateTime(2026, 12, 23, 21, 10));
    // An interval of 0.5 hours in the table.
    EXPECT_EQ(all[1].notification.repeatInterval, minutes{30});
    // Registered from the columns of the rows, under the channel id they share.
    std::optional<sdk::NotificationChannel> channel = service->GetChannel("beat_daily");
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->name, "Daily");
    EXPECT_EQ(channel->importance, sdk::NotificationImportance::Default);
    EXPECT_TRUE(channel->canBypassDnd);
    EXPECT_FALSE(channel->canShowBadge);
    EXPECT_FALSE(channel->enableLights);
    EXPECT_TRUE(channel->enableVibration);
    EXPECT_EQ(channel->lockScreenVisibility, sdk::LockScreenVisibility::Public);
}

TEST_F(NotificationMgrTest, ARefusedPermissionSchedulesNothing) {
    for (auto answer :
         {sdk::PermissionStatus::Denied, sdk::PermissionStatus::DeniedDontAskAgain,
          sdk::PermissionStatus::NotificationsBlockedForApp, sdk::PermissionStatus::NotRequested}) {
        SCOPED_TRACE(sdk::ToString(answer));
        // Clears the shared store, so each answer is judged without leftovers from the previous
        // one.
        std::filesystem::remove_all(dir.path() / "data");
        auto service = Service(answer);
        auto mgr = Make(service);
        env.Frames(3);
        EXPECT_TRUE(service->Notifications().empty());
    }
}

TEST_F(NotificationMgrTest, AScheduledNotificationIsUpdatedInPlaceNotDuplicated) {
    auto service = Service(sdk::PermissionStatus::Allowed);
    sdk::LocalNotification old;
    old.title = "old";
    old.fireTime = MakeLocalDateTime(2026, 12, 30, 7, 0);
    service->Initialize();
    // Uses the id of the first table row, with another title and date, before the manager exists.
    service->SendNotificationWithExplicitID(old, "beat_daily", 101);
    auto mgr = Make(service);
    env.Frames(1);
    std::vector<sdk::ScheduledNotification> all = service->Notifications();
    // The old entry took over the row's data and 102 was added; a duplicate would make three.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, 101);
    EXPECT_EQ(all[0].notification.title, "Beat time!");
    EXPECT_EQ(all[0].status, sdk::NotificationStatus::Scheduled);
}

TEST_F(NotificationMgrTest, ADeliveredNotificationIsCancelledAndNotRescheduledInThatLaunch) {
    auto service = Service(sdk::PermissionStatus::Allowed);
    sdk::LocalNotification shown;
    shown.title = "shown";
    // An hour and a half before the clock's 21:30, so Poll delivers it at once.
    shown.fireTime = MakeLocalDateTime(2026, 12, 23, 20, 0);
    service->Initialize();
    service->SendNotificationWithExplicitID(shown, "beat_daily", 101);
    service->Poll();
    ASSERT_EQ(service->CheckScheduledNotificationStatus(101), sdk::NotificationStatus::Delivered);
    auto mgr = Make(service);
    env.Frames(3);
    // Unknown shows that the id was cancelled and that this pass did not send it again.
    EXPECT_EQ(service->CheckScheduledNotificationStatus(101), sdk::NotificationStatus::Unknown);
    // 102 (21:10, already past) was posted, and the service delivers a past fire time at once.
    EXPECT_EQ(service->CheckScheduledNotificationStatus(102), sdk::NotificationStatus::Delivered);
    // The next launch no longer knows 101 and schedules it again.
    mgr->SendAllNotification();
    // Its 20:00 now falls on the 24th, still ahead of the clock, so it waits instead of being
    // delivered immediately.
    EXPECT_EQ(service->CheckScheduledNotificationStatus(101), sdk::NotificationStatus::Scheduled);
}

TEST_F(NotificationMgrTest, AMissingTableSchedulesNothingAndATwiceKeyedTypeIsAContentError) {
    UseTable(nullptr);
    auto service = Service(sdk::PermissionStatus::Allowed);
    auto mgr = Make(service);
    env.Frames(2);
    EXPECT_TRUE(mgr->dictNotifies.empty());
    EXPECT_TRUE(service->Notifications().empty());

    // The ids differ; only the repeated type, the key of dictNotifies, causes the error, and it is
    // thrown before any frame runs.
    UseTable("type,id\nNotiDaily1,1\nNotiDaily1,2\n");
    EXPECT_THROW(Make(Service(sdk::PermissionStatus::Allowed)), engine::ContentError);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(PackagedNotificationTableTest, EveryRowLoadsWithItsOwnTypeAndSchedules) {
    engine::Resources::Instance().ClearCache();
    // Sets the roots itself, since it does not use the fixture that points them at a temporary
    // folder.
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    game_test::ServiceWorld env;
    sdk::DesktopNotificationSettings s;
    // On the full hour no row can resolve to a past time: hours below 8 go to tomorrow and 8:00 or
    // later is still due. At 8:30, a row for 8:10 would be delivered at once and fail the last
    // check.
    s.clock = [] { return MakeLocalDateTime(2026, 12, 23, 8, 0); };
    auto service = std::make_shared<sdk::DesktopNotificationService>(s);
    service->InstallOn(env.world);
    NotificationMgr mgr(nullptr, *env.host, service, s.clock);
    env.Frames(1);
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(mgr.dictNotifies.empty());
    for (const auto& [type, row] : mgr.dictNotifies) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.type, type);
        EXPECT_FALSE(row.idChannel.empty());
        EXPECT_FALSE(row.content.empty());
        EXPECT_GE(row.timeHours, 0);
        EXPECT_LE(row.timeHours, 23);
        EXPECT_EQ(service->CheckScheduledNotificationStatus(row.id), sdk::NotificationStatus::Scheduled);
    }
}

}  // namespace
}  // namespace game
