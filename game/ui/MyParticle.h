// A pooled particle object: each time it becomes active it flies 10 units straight ahead at a speed
// drawn from [minSpeed, maxSpeed], and goes back to the pool once its particle effect's start
// lifetime has passed (scaled game time). Deactivation stops both.
//
// "Ahead" is the object's local up axis: our transforms turn only about z, so there is no z-forward
// to fly along, and up is the way a sprite's top points. Rotation 0 flies up the screen, 90 left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace VondelFramework {

class ParticleEffect;

class MyParticle : public engine::ComponentT<MyParticle> {
  public:
    static constexpr float kFlightDistance = 10;

    float minSpeed = 0;  // units per second
    float maxSpeed = 0;
    // The first particle effect on the object or below it; without one the object flies but
    // stays out, having no lifetime to wait for.
    ParticleEffect* m_particle = nullptr;

    MyParticle() = default;
    MyParticle(const MyParticle& o);  // settings only: references are found again in Awake

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override { flying_ = false; }

  private:
    engine::Routine ieDeSpawnAfterLifetime();
    void StartFlight();

    bool flying_ = false;
    engine::Vec3 from_;
    engine::Vec3 to_;
    float speed_ = 0;
    float travelled_ = 0;
};

}  // namespace VondelFramework
