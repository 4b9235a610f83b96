// NotificationStore: the channels and notifications of the desktop service, kept in one JSON file
// of the data folder, so that schedules outlive the run. Each save replaces the file whole (written
// aside, then renamed). A file that cannot be read is set aside as "<name>.bad", with a log line,
// and the service starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "sdk/notifications/NotificationChannel.h"
#include "sdk/notifications/ScheduledNotification.h"

namespace sdk {

struct NotificationState {
    std::map<std::string, NotificationChannel> channels;
    std::map<int, ScheduledNotification> notifications;
};

class NotificationStore {
  public:
    static constexpr const char* kFileName = "notifications.json";

    // Empty `file`: nothing is kept.
    explicit NotificationStore(std::filesystem::path file) : file_(std::move(file)) {}

    NotificationState Load() const;
    // False (with a log line) when the file could not be written.
    bool Save(const NotificationState& state) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
};

}  // namespace sdk
