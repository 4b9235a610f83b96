// VerticalDragScroll: a finger dragged up or down over this (masked) viewport scrolls its child
// `content` ("containLevels" unless the template names another) within the content's height,
// which SetContentHeight gives. The engine has no scroll views; the level list and the saved
// songs are the lists too long for their panels. A touch that travelled
// farther than kTapSlop is a drag: `dragged()` tells the list's buttons not to take its release.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class VerticalDragScroll : public engine::ComponentT<VerticalDragScroll> {
  public:
    static constexpr float kTapSlop = 24;

    std::string content = "containLevels";

    void SetContentHeight(float height) { contentHeight_ = height; }
    // The scroll offset (0 at the top) and its largest value.
    float offset() const { return offset_; }
    float maxOffset() const;
    void ScrollTo(float offset);
    bool dragged() const { return dragged_; }

    void Update() override;

  private:
    engine::RectTransform* Content() const;

    float contentHeight_ = 0;
    float offset_ = 0;
    bool tracking_ = false;
    bool dragged_ = false;
    float travelled_ = 0;
    float lastY_ = 0;
};

}  // namespace game
