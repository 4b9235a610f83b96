// Sprites named the way templates and content files name them: a sprite path ("UI/btn_play"), or
// "sheet,name" for one named sprite of a sheet.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace engine {

// Null when the path names no sprite (or the text is empty).
SpritePtr LoadSpriteRef(const std::string& ref);

}  // namespace engine
