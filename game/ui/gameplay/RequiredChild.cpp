/*
 * Turns a failed template lookup into a ContentError that carries the template's path, so callers
 * get a reference and need no null check.
 */
#include "game/ui/gameplay/RequiredChild.h"

#include "engine/core/ContentError.h"
#include "engine/core/Transform.h"
#include "game/ui/TransformExtension.h"

namespace game {

engine::GameObject& RequiredChild(engine::Transform& root, std::string_view name,
                                  const std::string& templatePath) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&root, name);
    if (!found)
        throw engine::ContentError::InFile(templatePath,
                                           "the template has no child named '" + std::string(name) + "'");
    return found->gameObject();
}

// RequiredChildComponent calls this when its pointer is null and then dereferences that pointer,
// so this must throw and never return.
void ThrowMissingComponent(std::string_view child, std::string_view component,
                           const std::string& templatePath) {
    throw engine::ContentError::InFile(templatePath, "the child '" + std::string(child) + "' has no " +
                                                         std::string(component) + " component");
}

}  // namespace game
