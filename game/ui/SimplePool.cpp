/*
 * Keeps a static map from template to Pool and routes each request through it. Spawning looks up
 * or creates the template's pool, while giving back goes the other way, from the object's
 * PoolMember to the pool it names. Objects whose pool link is missing or expired are destroyed
 * through their World.
 */
#include "game/ui/SimplePool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ui/Pool.h"
#include "game/ui/PoolMember.h"

namespace VondelFramework {

engine::GameObject* SimplePool::Spawn(const engine::GameObject* prefab, engine::Vec3 position,
                                      float rotationDegrees) {
    if (!prefab) return nullptr;
    return PoolFor(prefab).Spawn(position, rotationDegrees);
}

void SimplePool::Despawn(engine::GameObject* obj, bool _forceDespawn) {
    if (!obj) return;
    PoolMember* member = obj->GetComponent<PoolMember>();
    // The link is weak, so it locks only while the pool still exists. The shared pointer then
    // keeps that pool alive for the rest of this call.
    std::shared_ptr<Pool> pool = member ? member->myPool.lock() : nullptr;
    if (!pool) {
        engine::log::Info("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
        if (engine::World* world = obj->world()) world->Destroy(obj);
        return;
    }
    // activeSelf, not activeInHierarchy: a shown panel under a hidden layer is still out.
    if (obj->activeSelf() || _forceDespawn) pool->Despawn(obj);
}

engine::GameObject* SimplePool::GetLastActiveobj(const engine::GameObject* prefab) {
    auto it = pools.find(prefab);
    return it == pools.end() ? nullptr : it->second->lastObjectActive.get();
}

void SimplePool::ReleasePool(const engine::GameObject* prefab) {
    auto it = pools.find(prefab);
    if (it == pools.end()) return;
    // The stored objects must go before the erase, since the list naming them belongs to the pool.
    for (engine::WeakRef<engine::GameObject>& stored : it->second->inactive)
        if (engine::GameObject* obj = stored.get(); obj && obj->world()) obj->world()->Destroy(obj);
    pools.erase(it);
}

void SimplePool::Clear() {
    pools.clear();
}

Pool& SimplePool::PoolFor(const engine::GameObject* prefab) {
    std::shared_ptr<Pool>& pool = pools[prefab];
    // Indexing the map inserts an empty pointer for a new template, which is filled here.
    if (!pool) pool = std::make_shared<Pool>(prefab, DEFAULT_POOL_SIZE);
    return *pool;
}

}  // namespace VondelFramework
