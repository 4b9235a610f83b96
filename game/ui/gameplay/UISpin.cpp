/*
 * Advances the local rotation by speed times delta time on each update.
 */
#include "game/ui/gameplay/UISpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void UISpin::Update() {
    const float angle = transform().localRotation() + degreesPerSecond * engine::Time::deltaTime();
    // fmod keeps the sign, so -370 becomes -10 and the angle stays bounded.
    transform().SetLocalRotation(std::fmod(angle, 360.0f));
}

}  // namespace game
