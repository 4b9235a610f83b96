// ContentNotification: one row of the "dataNotification" table - a reminder's channel, id, texts,
// first time of day and repeat interval in hours.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/CsvField.h"
#include "game/services/NotificationType.h"

namespace game {

struct ContentNotification {
    NotificationType type = NotificationType::NotiDaily1;
    std::string idChannel;
    int32_t id = 0;
    std::string chanelName;
    std::string chanelDescription;
    std::string title;
    std::string subtitle;
    std::string content;
    bool isRepeat = false;
    int32_t timeHours = 0;
    int32_t timeMinutes = 0;
    int32_t timeSeconds = 0;
    float intervalTime = 0;
    std::string smallIcon;
    std::string largeIcon;

    static const CsvFieldTable<ContentNotification>& CsvFields();
};

}  // namespace game
