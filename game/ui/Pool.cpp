/*
 * Cycles one template's objects between active use and a stack of inactive ones. Spawn prefers the
 * stack and instantiates only when it holds no live object; Despawn puts objects back on it.
 */
#include "game/ui/Pool.h"

#include <string>

#include "engine/core/World.h"
#include "game/ui/PoolMember.h"

namespace VondelFramework {

Pool::Pool(const engine::GameObject* templateObject, size_t initialQty) : prefab(templateObject) {
    inactive.reserve(initialQty);
}

engine::GameObject* Pool::Spawn(engine::Vec3 position, float rotationDegrees) {
    engine::GameObject* obj = PopStored();
    if (!obj) obj = CreateNew(position, rotationDegrees);
    if (!obj) return nullptr;
    lastObjectActive = obj;
    // Placement comes before activation, so OnEnable code on a reused object reads its new
    // position and not the one it was stored with.
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotationDegrees);
    obj->SetActive(true);
    return obj;
}

void Pool::Despawn(engine::GameObject* obj) {
    obj->SetActive(false);
    inactive.emplace_back(obj);
    lastObjectActive.reset();
}

engine::GameObject* Pool::CreateNew(engine::Vec3 position, float rotationDegrees) {
    engine::World* world = engine::World::Current();
    if (!world || !prefab) return nullptr;
    engine::GameObject* obj = world->Instantiate(*prefab, position, rotationDegrees);
    obj->SetName(prefab->name() + " (" + std::to_string(nextId++) + ")");
    // The link back to this pool; it would stay empty if no shared_ptr owned the pool.
    obj->AddComponent<PoolMember>()->myPool = weak_from_this();
    return obj;
}

engine::GameObject* Pool::PopStored() {
    // Dead references are dropped on the way to the first live object.
    while (!inactive.empty()) {
        engine::GameObject* top = inactive.back().get();
        inactive.pop_back();
        if (top) return top;  // null: destroyed by other code while stored
    }
    return nullptr;
}

}  // namespace VondelFramework
