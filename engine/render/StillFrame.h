// Tells whether a frame draws exactly what the last one drew: the same commands, vertices and
// textures at the same revisions. A window need not draw and present a still frame again, which
// is what makes an idle menu cost next to nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class StillFrame {
  public:
    // True when `list` draws what the list given last time drew; remembers `list` either way.
    bool Same(const DrawList& list);
    // The next frame counts as changed (the window was exposed, resized, or lost its contents).
    void Invalidate() { valid_ = false; }
    // The list given last time, while it still stands for what is shown; null after Invalidate.
    const DrawList* previous() const { return valid_ ? &last_ : nullptr; }

  private:
    static std::vector<uint32_t> Revisions(const DrawList& list);

    DrawList last_;
    std::vector<uint32_t> revisions_;
    bool valid_ = false;
};

}  // namespace engine
