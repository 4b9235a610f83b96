// NativeAdArt: the pictures of simulated native ads, drawn in code so the simulation needs no files:
// a 128 x 128 app icon in the creative's colour with a white play mark, and the 40 x 40 AdChoices
// mark (a blue triangle on white).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace sdk {

engine::SpritePtr MakeNativeAdIcon(engine::Color color);
engine::SpritePtr AdChoicesLogo();

}  // namespace sdk
