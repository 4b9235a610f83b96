#include "game/ui/MyParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ui/ParticleEffect.h"
#include "game/ui/SimplePool.h"

namespace VondelFramework {

MyParticle::MyParticle(const MyParticle& o) : ComponentT(o), minSpeed(o.minSpeed), maxSpeed(o.maxSpeed) {}

void MyParticle::Awake() {
    m_particle = gameObject()->GetComponentInChildren<ParticleEffect>(true);
}

void MyParticle::OnEnable() {
    if (m_particle) StartCoroutine(ieDeSpawnAfterLifetime());
    StartFlight();
}

engine::Routine MyParticle::ieDeSpawnAfterLifetime() {
    co_await engine::WaitForSeconds{m_particle->startLifetime};
    SimplePool::Despawn(gameObject());
}

void MyParticle::StartFlight() {
    from_ = transform().position();
    const engine::Vec2 ahead = transform().up() * kFlightDistance;
    to_ = from_ + engine::Vec3{ahead.x, ahead.y, 0};
    speed_ = engine::Random::Range(minSpeed, maxSpeed);
    travelled_ = 0;
    flying_ = speed_ > 0;
}

// Moved here rather than by a tween: a tween would write through a plain pointer into a pooled
// object, and this way stopping is just the flag cleared in OnDisable.
void MyParticle::Update() {
    if (!flying_) return;
    travelled_ = std::min(travelled_ + speed_ * engine::Time::deltaTime(), kFlightDistance);
    transform().SetPosition(engine::Vec3::Lerp(from_, to_, travelled_ / kFlightDistance));
    if (travelled_ >= kFlightDistance) flying_ = false;
}

}  // namespace VondelFramework
