// CanvasType: the five UI layers of the main scene. Each is a scene object named exactly as its
// enumerator; the scene gives each its drawing order (Canvas sortingOrder).
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class CanvasType : int32_t {
    CanvasHome = 0,
    CanvasPopupHome = 1,
    CanvasGameplay = 2,
    CanvasPopupGameplay = 3,
    CanvasPopupGeneral = 4,
};

// The popup layers bring a newly shown panel to the front; the base layers keep sibling order.
constexpr bool IsPopupLayer(CanvasType type) {
    return type == CanvasType::CanvasPopupHome || type == CanvasType::CanvasPopupGameplay ||
           type == CanvasType::CanvasPopupGeneral;
}

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::CanvasType> {
    static constexpr std::string_view typeName = "CanvasType";
    static constexpr EnumName<game::CanvasType> list[] = {
        {"CanvasHome", game::CanvasType::CanvasHome},
        {"CanvasPopupHome", game::CanvasType::CanvasPopupHome},
        {"CanvasGameplay", game::CanvasType::CanvasGameplay},
        {"CanvasPopupGameplay", game::CanvasType::CanvasPopupGameplay},
        {"CanvasPopupGeneral", game::CanvasType::CanvasPopupGeneral},
    };
};

}  // namespace VondelFramework
