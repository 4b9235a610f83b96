/*
 * Collects handlers in a single EventTrigger per object, adding that component the first time it
 * is needed.
 */
#include "game/ui/GameobjectExtension.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace VondelFramework {

void GameobjectExtension::AddEventTriggerEvent(engine::GameObject* origin,
                                               engine::PointerEventKind eventTriggerType,
                                               std::function<void(engine::PointerEventData&)> callback) {
    // A null object is ignored, so callers may pass the result of a failed lookup.
    if (!origin) return;
    engine::EventTrigger* trigger = origin->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = origin->AddComponent<engine::EventTrigger>();
    trigger->Add(eventTriggerType, std::move(callback));
}

}  // namespace VondelFramework
