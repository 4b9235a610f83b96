// The store of one template's objects: creates them on demand, hands stored ones out again (last
// given back, first reused) and takes them back. SimplePool keeps one per template; game code goes
// through SimplePool rather than using a Pool directly.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace VondelFramework {

// Always owned by a shared_ptr: its objects keep a weak reference back to it.
class Pool : public std::enable_shared_from_this<Pool> {
  public:
    Pool(const engine::GameObject* templateObject, size_t initialQty);

    // An active object of the template at that world placement: a stored one when there is one,
    // otherwise a new root of the current World named "<template> (<n>)". Null without a World.
    engine::GameObject* Spawn(engine::Vec3 position, float rotationDegrees);
    // Deactivates the object and stores it for reuse.
    void Despawn(engine::GameObject* obj);

    int nextId = 1;
    // Used as a stack. Weak, because other code may destroy an object while it is stored.
    std::vector<engine::WeakRef<engine::GameObject>> inactive;
    engine::WeakRef<engine::GameObject> lastObjectActive;
    const engine::GameObject* prefab = nullptr;

  private:
    engine::GameObject* CreateNew(engine::Vec3 position, float rotationDegrees);
    engine::GameObject* PopStored();
};

}  // namespace VondelFramework
