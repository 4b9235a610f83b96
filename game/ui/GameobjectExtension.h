// Binding pointer-event handlers to an object from code.
#pragma once

#include <functional>

#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace VondelFramework {

class GameobjectExtension {
  public:
    // Gives `origin` an EventTrigger if it has none and appends the handler to it. Handlers add up:
    // an object set up twice calls both, so callers that may set up again bind only the first time.
    static void AddEventTriggerEvent(engine::GameObject* origin, engine::PointerEventKind eventTriggerType,
                                     std::function<void(engine::PointerEventData&)> callback);
};

}  // namespace VondelFramework
