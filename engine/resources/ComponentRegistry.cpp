/*
 * Holds the one registry, built on the first Instance call, and looks component names up by
 * typeid.
 */
#include "engine/resources/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const std::string& ComponentRegistry::NameOf(const Component& c) const {
    // Static so that the returned reference outlives the call.
    static const std::string none;
    auto it = names_.find(std::type_index(typeid(c)));
    return it == names_.end() ? none : it->second;
}

}  // namespace engine
