/*
 * Runs a single emission coroutine that takes objects from SimplePool at a steady interval. Play,
 * Stop and OnDisable share its handle, and isPlaying follows its state.
 */
#include "game/ui/MySpawnParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/ui/ParticleEffect.h"
#include "game/ui/SimplePool.h"

namespace VondelFramework {

MySpawnParticle::MySpawnParticle(const MySpawnParticle& o)
    : ComponentT(o),
      particlePrefab(o.particlePrefab),
      minEmision(o.minEmision),
      maxEmision(o.maxEmision),
      isLoop(o.isLoop) {}

void MySpawnParticle::Awake() {
    engine::GameObject* first = gameObject()->child(0);
    trSpawnPoint = first ? &first->transform() : nullptr;
    m_particle = gameObject()->GetComponent<ParticleEffect>();
}

void MySpawnParticle::Play(float delaySpawn) {
    if (!gameObject()->activeInHierarchy()) return;
    isPlaying = true;
    // Ends the previous burst first, so two bursts never emit side by side.
    StopCoroutine(corouSpawn);
    corouSpawn = StartCoroutine(ieSpawn(delaySpawn));
}

void MySpawnParticle::Stop() {
    if (!corouSpawn.IsRunning()) return;
    StopCoroutine(corouSpawn);
    isPlaying = false;
}

void MySpawnParticle::OnDisable() {
    isPlaying = false;
    StopCoroutine(corouSpawn);
}

engine::Routine MySpawnParticle::ieSpawn(float delaySpawn) {
    const int n = engine::Random::Range(minEmision, maxEmision);
    // An empty burst has no interval (1/0); there is nothing to emit.
    if (n <= 0) {
        isPlaying = false;
        co_return;
    }
    // With n = 4 and no delay the interval is 0.25 s: objects appear at 0, 0.25, 0.5 and 0.75 s,
    // and isPlaying clears at 1 s. A looping emitter uses n only for this interval.
    const float interval = delaySpawn > 0 ? delaySpawn : 1.0f / n;
    for (int emitted = 0; isLoop || emitted < n;) {
        EmitOne();
        if (!isLoop) ++emitted;
        co_await engine::WaitForSeconds{interval};
    }
    isPlaying = false;
}

void MySpawnParticle::EmitOne() {
    engine::Transform& from = trSpawnPoint ? *trSpawnPoint : transform();
    if (trSpawnPoint) {
        const float radius = m_particle ? m_particle->shapeRadius : 0;
        const engine::Vec2 p = engine::Random::insideUnitCircle() * radius;
        // Replaces the local position instead of adding to it, so the disc is centred on the
        // parent's origin and the point does not drift. It must precede Spawn, which reads the
        // moved position through the reference.
        trSpawnPoint->SetLocalPosition({p.x, p.y, 0});
    }
    SimplePool::Spawn(particlePrefab.get(), from.position(), from.rotation());
}

}  // namespace VondelFramework
