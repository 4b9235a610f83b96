// Clips the drawing and the pointer hits of its children to its own rect.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Mask : public ComponentT<Mask> {
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine
