/*
 * Searches one level of a tree in two passes, be it an object's children or a world's roots, and
 * recurses for the levels below. Searches by name fold name and filter into one test and take the
 * same path. Null means no match.
 */
#include "engine/core/SceneSearch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

template <class At>
GameObject* FindInLevel(size_t n, At&& at, const ObjectFilter& matches) {
    for (size_t i = 0; i < n; ++i)
        if (matches(*at(i))) return at(i);
    for (size_t i = 0; i < n; ++i)
        if (GameObject* f = FindBelowMatching(*at(i), matches)) return f;
    return nullptr;
}

// The result holds a view of the name and a reference to the filter, so it must not outlive the
// caller's arguments.
ObjectFilter Named(std::string_view name, const ObjectFilter& filter) {
    return [name, &filter](const GameObject& o) { return o.name() == name && (!filter || filter(o)); };
}

}  // namespace

GameObject* FindBelowMatching(const GameObject& parent, const ObjectFilter& matches) {
    return FindInLevel(
        parent.childCount(), [&](size_t i) { return parent.child(i); }, matches);
}

GameObject* FindInWorldMatching(const World& world, const ObjectFilter& matches) {
    return FindInLevel(
        world.rootCount(), [&](size_t i) { return world.root(i); }, matches);
}

GameObject* FindBelow(const GameObject& parent, std::string_view name, const ObjectFilter& filter) {
    return FindBelowMatching(parent, Named(name, filter));
}

GameObject* FindInWorld(const World& world, std::string_view name, const ObjectFilter& filter) {
    return FindInWorldMatching(world, Named(name, filter));
}

}  // namespace engine
