// Finding objects by name: at every level the direct children are looked at before anything deeper,
// then the search descends depth-first in child order. So a direct child wins over a deeper match,
// but a match deep under the first child wins over one under the second.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

class GameObject;
class World;

using ObjectFilter = std::function<bool(const GameObject&)>;

// The same order with any test of an object, for searches that are not by exact name.
GameObject* FindBelowMatching(const GameObject& parent, const ObjectFilter& matches);
GameObject* FindInWorldMatching(const World& world, const ObjectFilter& matches);

// Below `parent` (not `parent` itself). A filter, when given, must accept the match.
GameObject* FindBelow(const GameObject& parent, std::string_view name, const ObjectFilter& filter = {});
// Over the roots of a World as if they were the children of one node.
GameObject* FindInWorld(const World& world, std::string_view name, const ObjectFilter& filter = {});

}  // namespace engine
