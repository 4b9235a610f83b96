// Our particle effect, reduced to what the pooled effect components read: a constant start
// lifetime and the radius of the emission disc, with play and stop. It draws nothing yet; the
// renderer will read it when particles are drawn.
#pragma once

#include "engine/core/Component.h"

namespace VondelFramework {

class ParticleEffect : public engine::ComponentT<ParticleEffect> {
  public:
    float startLifetime = 1;  // seconds each particle lives
    float shapeRadius = 1;    // radius of the emission disc, local units
    bool playOnAwake = true;  // starts whenever the object becomes active

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect& o);  // settings only; a copy starts stopped

    void Play() { isPlaying_ = true; }
    void Stop() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }

  private:
    bool isPlaying_ = false;
};

}  // namespace VondelFramework
