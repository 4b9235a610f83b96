// The state animator of sprite characters: plays the named states of a controller file (see
// SpriteAnimController.h) on its object, setting the sprite and colour of the object's
// SpriteRenderer and the object's local position, scale and rotation. `speed` multiplies game time.
//
// The controller ("Anim/cat" finds Anim/cat.json; parsed once per file and shared) loads at the
// first use after `controller` is set, and again when it changes. When it loads with no state
// playing, its default state starts. A missing or bad file logs the reason; nothing plays.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/SpriteAnimController.h"
#include "engine/core/Component.h"

namespace engine {

class SpriteAnimator : public ComponentT<SpriteAnimator> {
  public:
    std::string controller;
    float speed = 1;

    SpriteAnimator() = default;
    // Copies the fields; the copy starts its own default state.
    SpriteAnimator(const SpriteAnimator& o) : ComponentT(o), controller(o.controller), speed(o.speed) {}

    // Plays the state from its start (also when it is the one playing). An unknown name logs
    // "ANIM: unknown state ..." and keeps the current state.
    void Play(const std::string& stateName);
    // "" while nothing plays.
    const std::string& currentState() const;
    // Seconds since the current state started, speed applied.
    float stateTime() const { return time_; }
    // Whether a state that does not loop has reached its end.
    bool finished() const;

    void OnEnable() override;
    void Update() override;

  private:
    void EnsureLoaded();
    void Apply();

    std::string loadedPath_;
    bool attempted_ = false;
    std::shared_ptr<const SpriteAnimController> data_;
    const SpriteAnimState* current_ = nullptr;  // points into data_
    float time_ = 0;
};

}  // namespace engine
