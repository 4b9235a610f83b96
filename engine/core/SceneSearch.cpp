#include "engine/core/SceneSearch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

template <class At>
GameObject* FindInLevel(size_t n, At&& at, std::string_view name, const ObjectFilter& filter) {
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = at(i);
        if (o->name() == name && (!filter || filter(*o))) return o;
    }
    for (size_t i = 0; i < n; ++i)
        if (GameObject* f = FindBelow(*at(i), name, filter)) return f;
    return nullptr;
}

}  // namespace

GameObject* FindBelow(const GameObject& parent, std::string_view name, const ObjectFilter& filter) {
    return FindInLevel(parent.childCount(), [&](size_t i) { return parent.child(i); }, name, filter);
}

GameObject* FindInWorld(const World& world, std::string_view name, const ObjectFilter& filter) {
    return FindInLevel(world.rootCount(), [&](size_t i) { return world.root(i); }, name, filter);
}

}  // namespace engine
