// Small helpers the snake screens share: the snake board of the root, buttons found by name under a
// panel (a missing one is logged and skipped), and the screens' log prefix.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class SnakeGameMgr;

namespace snake_screens {

SnakeGameMgr* Board();
engine::Button* FindButton(engine::Transform& root, const char* name, const char* panel);
void BindTap(engine::Transform& root, const char* name, const char* panel, std::function<void()> action);

}  // namespace snake_screens
}  // namespace game
