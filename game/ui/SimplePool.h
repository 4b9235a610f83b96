// The game's one object pool: objects that come and go during play (panels, sound copies, singers,
// foods, particles) are taken from here and given back instead of being created and destroyed.
// One Pool per template, created on first use and kept for the run.
//
// Pools hold objects of the World that was current when they were made. Tests, or anything else
// that replaces the World or empties the resource cache (templates are keys by address), must call
// Clear() so that no pool outlives what it points at.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace VondelFramework {

class Pool;

class SimplePool {
  public:
    static constexpr size_t DEFAULT_POOL_SIZE = 50;

    // An active object of `prefab` at that world position and rotation (degrees about z). A new
    // object has run Awake/OnEnable before this returns; a reused one runs OnEnable. Null when
    // `prefab` is null or there is no current World.
    static engine::GameObject* Spawn(const engine::GameObject* prefab, engine::Vec3 position,
                                     float rotationDegrees);
    // Gives an object back. An already inactive object is left alone unless `_forceDespawn`; an
    // object no pool made is destroyed, with a log line.
    static void Despawn(engine::GameObject* obj, bool _forceDespawn = false);
    // The object most recently handed out for `prefab`, until any object of it is given back.
    static engine::GameObject* GetLastActiveobj(const engine::GameObject* prefab);

    // Destroys the stored objects of `prefab` and forgets its pool, before the template itself is
    // released. Objects still out are destroyed when given back.
    static void ReleasePool(const engine::GameObject* prefab);

    // Forgets every pool. Objects already made stay where they are; giving one back afterwards
    // destroys it like any object that did not come from a pool.
    static void Clear();

  private:
    static Pool& PoolFor(const engine::GameObject* prefab);

    static inline std::unordered_map<const engine::GameObject*, std::shared_ptr<Pool>> pools;
};

}  // namespace VondelFramework
