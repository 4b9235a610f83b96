// Scene-tree helpers every panel uses to find its parts by name and to empty containers.
#pragma once

#include <string_view>

namespace engine {
class Transform;
}

namespace VondelFramework {

class TransformExtension {
  public:
    // The node named `objectname` (exact, case-sensitive) below `parent`, inactive ones included:
    // each level's direct children first, then depth-first in child order. So a direct child wins
    // over a deeper match, but a deep match under the first child wins over one under the second.
    // Null when nothing matches, or when `parent` is null.
    static engine::Transform* FindTransformRecursive(engine::Transform* parent, std::string_view objectname);

    // Destroys every child of `origin`, last first, with their subtrees. The engine's deferred
    // destruction applies: the children go at the end of the frame.
    static void ClearChilds(engine::Transform* origin);
};

}  // namespace VondelFramework
