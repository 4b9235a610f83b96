// A tappable UI element: click listeners run when a press and its release land on it. While held
// it shrinks a little, so the player sees the press.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public ComponentT<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    bool interactable = true;
    float pressedScale = 0.94f;

    // Listeners are code, not template data: a copy of a button starts with none.
    Button() = default;
    Button(const Button& o) : ComponentT(o), interactable(o.interactable), pressedScale(o.pressedScale) {}

    void AddListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
    void RemoveAllListeners() { onClick_.clear(); }
    size_t listenerCount() const { return onClick_.size(); }
    // Runs the listeners as a tap would.
    void Click();
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Release();

    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
    Vec2 scaleBeforePress_{1, 1};
};

}  // namespace engine
