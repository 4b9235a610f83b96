// Where an object is on the screen, in pixels with the origin bottom-left: UI objects by their rect
// on their canvas, world objects by their collider (else their position) through the main camera.
// This is the point a touch reaches the object by.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Null for an object with no place on screen (world object and no camera).
std::optional<Rect> ScreenRectOf(const GameObject& object);
std::optional<Vec2> ScreenPointOf(const GameObject& object);
std::optional<Vec2> WorldToScreen(Vec2 world);

}  // namespace engine
