// AdViewPosition: where a banner or medium rectangle sits on the screen, inside the safe area.
#pragma once

namespace sdk {

enum class AdViewPosition { TopCenter, Centered, BottomCenter };

}  // namespace sdk
