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

namespace VondelFramework {

template <>
struct EnumNames<game::NotificationType> {
    static constexpr std::string_view typeName = "NotificationType";
    static constexpr EnumName<game::NotificationType> list[] = {
        {"NotiDaily1", game::NotificationType::NotiDaily1},
        {"NotiDaily2", game::NotificationType::NotiDaily2},
        {"NotiDaily3", game::NotificationType::NotiDaily3},
    };
};

}  // namespace VondelFramework
