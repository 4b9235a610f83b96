/*
 * Saves the notification state as one JSON document and reads it back. Each type has a pair of
 * converters whose keys must agree, because reading demands every key and throws when one is
 * missing. Load turns any such exception into an empty state after moving the file out of the way,
 * so one bad entry discards the whole document. Save rewrites the full document each time and
 * reports failure by its result and a log line. An empty path turns both into no-ops.
 */
#include "sdk/notifications/NotificationStore.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PrivateFile.h"

namespace sdk {
namespace {

using nlohmann::json;
using std::chrono::local_seconds;
using std::chrono::seconds;

json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"group", c.group},
            {"importance", static_cast<int>(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", static_cast<int>(c.lockScreenVisibility)}};
}

// at() throws on a missing key and get on a wrong type, so a key added here without a default
// makes files saved earlier unreadable as a whole.
NotificationChannel ChannelFromJson(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    c.group = j.at("group").get<std::string>();
    c.importance = static_cast<NotificationImportance>(j.at("importance").get<int>());
    c.canBypassDnd = j.at("canBypassDnd").get<bool>();
    c.canShowBadge = j.at("canShowBadge").get<bool>();
    c.enableLights = j.at("enableLights").get<bool>();
    c.enableVibration = j.at("enableVibration").get<bool>();
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<long>>();
    c.lockScreenVisibility = static_cast<LockScreenVisibility>(j.at("lockScreenVisibility").get<int>());
    return c;
}

// Times are stored as whole seconds of local wall-clock time since the epoch, with no zone: 2
// January 1970, 00:00 local, is 86400.
json NotificationToJson(const ScheduledNotification& n) {
    json j = {{"id", n.id},
              {"channel", n.channel},
              {"title", n.notification.title},
              {"text", n.notification.text},
              {"fireTime", n.notification.fireTime.time_since_epoch().count()},
              {"repeatSeconds", n.notification.repeatInterval.count()},
              {"smallIcon", n.notification.smallIcon},
              {"largeIcon", n.notification.largeIcon},
              {"status", static_cast<int>(n.status)},
              {"deliveredCount", n.deliveredCount}};
    // Null marks an entry that will not fire again. Both branches are wrapped in json because the
    // conditional needs one common type.
    j["nextFire"] = n.nextFire ? json(n.nextFire->time_since_epoch().count()) : json(nullptr);
    return j;
}

ScheduledNotification NotificationFromJson(const json& j) {
    ScheduledNotification n;
    n.id = j.at("id").get<int>();
    n.channel = j.at("channel").get<std::string>();
    n.notification.title = j.at("title").get<std::string>();
    n.notification.text = j.at("text").get<std::string>();
    n.notification.fireTime = local_seconds{seconds{j.at("fireTime").get<int64_t>()}};
    n.notification.repeatInterval = seconds{j.at("repeatSeconds").get<int64_t>()};
    n.notification.smallIcon = j.at("smallIcon").get<std::string>();
    n.notification.largeIcon = j.at("largeIcon").get<std::string>();
    int status = j.at("status").get<int>();
    // A held entry is either scheduled or delivered; Unavailable and Unknown describe lookups and
    // are never stored. The throw makes Load reject the file.
    if (status != 1 && status != 2) throw std::runtime_error("bad status");
    n.status = static_cast<NotificationStatus>(status);
    n.deliveredCount = j.at("deliveredCount").get<int>();
    if (!j.at("nextFire").is_null()) n.nextFire = local_seconds{seconds{j.at("nextFire").get<int64_t>()}};
    return n;
}

void SetAside(const std::filesystem::path& file, const std::string& why) {
    std::error_code ec;
    // Appends to the full name, so notifications.json becomes notifications.json.bad. Moving it
    // keeps the old content from being overwritten by the next Save.
    std::filesystem::path bad = file;
    bad += ".bad";
    std::filesystem::rename(file, bad, ec);
    engine::log::Info("NOTIFY: " + file.string() + " cannot be read (" + why +
                      "); set aside, starting empty");
}

}  // namespace

NotificationState NotificationStore::Load() const {
    NotificationState state;
    std::error_code ec;
    // A missing file is the normal first run and gives an empty state without a log line; the
    // error_code overload keeps a failed check from throwing.
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return state;
    try {
        std::ifstream in(file_, std::ios::binary);
        // An empty or unopenable file yields an empty string, which parse rejects by throwing, so
        // it takes the same path as damaged JSON.
        json doc =
            json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        for (const json& c : doc.at("channels")) {
            NotificationChannel channel = ChannelFromJson(c);
            // Keyed by the id inside the entry; if an id occurs twice, the later entry wins.
            state.channels[channel.id] = channel;
        }
        for (const json& j : doc.at("notifications")) {
            ScheduledNotification n = NotificationFromJson(j);
            state.notifications[n.id] = n;
        }
    } catch (const std::exception& e) {
        SetAside(file_, e.what());
        // A fresh state, not the local one, which may already hold the entries read before the
        // failure.
        return NotificationState{};
    }
    return state;
}

bool NotificationStore::Save(const NotificationState& state) const {
    // Having nowhere to save counts as success, so no failure is logged.
    if (file_.empty()) return true;
    // Both arrays are created up front, so an empty state still writes the two keys that Load
    // requires.
    json doc = {{"channels", json::array()}, {"notifications", json::array()}};
    for (const auto& [id, c] : state.channels) doc["channels"].push_back(ChannelToJson(c));
    for (const auto& [id, n] : state.notifications) doc["notifications"].push_back(NotificationToJson(n));
    std::error_code ec;
    // The error is not examined here; the write below decides the outcome.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string problem;
    // The replace handler swaps invalid UTF-8 in a title or text for the replacement character;
    // the default handler would throw out of Save.
    if (engine::ReplaceFile(file_, doc.dump(1, ' ', false, json::error_handler_t::replace), problem))
        return true;
    engine::log::Info("NOTIFY: " + problem);
    return false;
}

}  // namespace sdk
