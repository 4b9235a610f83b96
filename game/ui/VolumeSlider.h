// VolumeSlider: a horizontal slider for a 0..1 level. The touch that presses the bar sets the level
// where it is along the bar, and keeps setting it while it moves, until it lifts; the child "fill"
// (a filled image) shows the level. Made by the settings popup on its bars.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
}

namespace game {

class VolumeSlider : public engine::ComponentT<VolumeSlider>, public engine::IPointerDownHandler {
  public:
    std::function<void(float)> onChanged;

    void SetValue(float value);  // shows it, without telling onChanged
    float value() const { return value_; }

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;

  private:
    void FollowTouch(engine::Vec2 screen);

    engine::Image* fill_ = nullptr;
    float value_ = 1;
    int fingerId_ = -1;
};

}  // namespace game
