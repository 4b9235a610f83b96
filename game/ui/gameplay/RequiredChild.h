// Looks up a child a template must have (by the panels' recursive search). A missing one is the
// template's fault: engine::ContentError naming the template and the child, so the author can mend
// the asset instead of the game failing somewhere later.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

engine::GameObject& RequiredChild(engine::Transform& root, std::string_view name,
                                  const std::string& templatePath);

// The same for a component the named child must carry; `componentName` is its name in templates.
template <class T>
T& RequiredChildComponent(engine::Transform& root, std::string_view name, const std::string& templatePath,
                          std::string_view componentName);

[[noreturn]] void ThrowMissingComponent(std::string_view child, std::string_view component,
                                        const std::string& templatePath);

}  // namespace game

#include "engine/core/GameObject.h"

namespace game {

template <class T>
T& RequiredChildComponent(engine::Transform& root, std::string_view name, const std::string& templatePath,
                          std::string_view componentName) {
    engine::GameObject& child = RequiredChild(root, name, templatePath);
    T* component = child.GetComponent<T>();
    if (!component) ThrowMissingComponent(name, componentName, templatePath);
    return *component;
}

}  // namespace game
