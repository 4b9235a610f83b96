#include "game/snake/SnakeComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/snake/PopupChooseLevelSnake.h"
#include "game/snake/PopupSnakeGameFailed.h"
#include "game/snake/SnakeBodyPartController.h"
#include "game/snake/SnakeHeadController.h"
#include "game/snake/UIGameplaySnake.h"

namespace game {

void RegisterSnakeComponents(engine::ComponentRegistry& registry) {
    registry.Register<SnakeBodyPartController>("SnakeBodyPartController")
        .Field("spritesDirection", &SnakeBodyPartController::spritesDirection);
    registry.Register<SnakeHeadController>("SnakeHeadController")
        .Field("spritesDirection", &SnakeHeadController::spritesDirection);
    registry.Register<PopupChooseLevelSnake>("PopupChooseLevelSnake");
    registry.Register<UIGameplaySnake>("UIGameplaySnake");
    registry.Register<PopupSnakeGameFailed>("PopupSnakeGameFailed");
}

}  // namespace game
