// NotificationType: the key of a row of the "dataNotification" table, one daily reminder each.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class NotificationType : int32_t {
    NotiDaily1 = 0,
    NotiDaily2 = 1,
    NotiDaily3 = 2,
};

}  // namespace game

GAME_ENUM_NAMES(NotificationType, NotiDaily1, NotiDaily2, NotiDaily3);
