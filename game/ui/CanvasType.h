// CanvasType: the five UI layers of the main scene. Each is a scene object named exactly as its
// enumerator; the scene gives each its drawing order (Canvas sortingOrder).
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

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

GAME_ENUM_NAMES(CanvasType, CanvasHome, CanvasPopupHome, CanvasGameplay, CanvasPopupGameplay,
                CanvasPopupGeneral);
