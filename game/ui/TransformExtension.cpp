/*
 * Finds scene nodes by name and empties containers, with null input giving a null result or no
 * action.
 */
#include "game/ui/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneSearch.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace VondelFramework {

engine::Transform* TransformExtension::FindTransformRecursive(engine::Transform* parent,
                                                              std::string_view objectname) {
    if (!parent) return nullptr;
    engine::GameObject* found = engine::FindBelow(parent->gameObject(), objectname);
    return found ? &found->transform() : nullptr;
}

void TransformExtension::ClearChilds(engine::Transform* origin) {
    if (!origin) return;
    engine::World* world = origin->gameObject().world();
    if (!world) return;
    // Walking from the last index down keeps the remaining indices valid even if a destroyed child
    // leaves the list at once; with no children the loop starts at -1 and does nothing.
    for (int i = origin->childCount() - 1; i >= 0; --i) world->Destroy(&origin->GetChild(i)->gameObject());
}

}  // namespace VondelFramework
