// Marks an object as made by a pool and names the pool that takes it back. Added by the pool at
// creation, never by templates.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace VondelFramework {

class Pool;

class PoolMember : public engine::ComponentT<PoolMember> {
  public:
    // Weak so that an object outliving SimplePool::Clear() reads as not pooled instead of dangling.
    std::weak_ptr<Pool> myPool;
};

}  // namespace VondelFramework
