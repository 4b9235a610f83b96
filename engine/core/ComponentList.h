// The enabled components of one kind in a World, kept in the order they were enabled. Components
// add themselves in OnEnable and leave in OnDisable; lookups (the main camera, colliders under a
// point, canvases) walk only what is live.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class ComponentList {
  public:
    static void Add(T* c) { items().push_back(c); }
    static void Remove(T* c) { std::erase(items(), c); }
    // The live items of `world`, in order.
    static std::vector<T*> Of(const World* world) {
        std::vector<T*> out;
        for (T* c : items())
            if (c->world() == world) out.push_back(c);
        return out;
    }

  private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
