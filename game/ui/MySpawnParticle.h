// An emitter of pooled particle objects. Play() draws a burst size n from [minEmision, maxEmision)
// and emits one `particlePrefab` object every 1/n seconds (or every `delaySpawn` seconds when that
// is above 0), each at a random point of the particle effect's emission disc around the spawn
// point: n objects, or forever with `isLoop`. Play and Stop are for templates and animations to
// call; nothing starts on its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/resources/FieldCodec.h"

namespace engine {
class Transform;
}

namespace VondelFramework {

class ParticleEffect;

class MySpawnParticle : public engine::ComponentT<MySpawnParticle> {
  public:
    engine::TemplateRef particlePrefab;
    int minEmision = 1;  // burst size, upper bound excluded
    int maxEmision = 2;
    bool isLoop = false;
    engine::Transform* trSpawnPoint = nullptr;  // the first child; emissions come from here
    ParticleEffect* m_particle = nullptr;       // on this object; gives the emission radius
    engine::RoutineHandle corouSpawn;
    bool isPlaying = false;

    MySpawnParticle() = default;
    MySpawnParticle(const MySpawnParticle& o);  // settings only: a copy starts stopped

    // Restarts emission; refused while the object is inactive.
    void Play(float delaySpawn = -1);
    void Stop();

    void Awake() override;
    void OnDisable() override;

  private:
    engine::Routine ieSpawn(float delaySpawn);
    void EmitOne();
};

}  // namespace VondelFramework
