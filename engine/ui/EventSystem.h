// Turns touches into pointer events: down, up, click (down and up on the same handler), enter and
// exit. The target is the topmost UI graphic under the touch that takes raycasts; when no UI is hit,
// the world collider under it (through the main camera). Runs before Start/Update each frame.
#pragma once

#include <map>
#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Component;
class GameObject;
class World;

struct RaycastResult {
    GameObject* object = nullptr;
    bool isUI = false;
};

class EventSystem {
  public:
    // The frame step; installs itself on the World's pre-update stage through Install.
    void Process(World& world);
    static void Install(World& world, EventSystem& system);

    // Topmost UI graphic under a screen point, or the world collider there.
    static RaycastResult Raycast(Vec2 screen);
    static GameObject* RaycastUI(Vec2 screen);
    // Whether a UI element that takes raycasts lies under this touch (or point).
    bool IsPointerOverUI(int pointerId) const;
    static bool IsPointOverUI(Vec2 screen) { return RaycastUI(screen) != nullptr; }

    static EventSystem* current() { return current_; }

  private:
    struct PointerState {
        PointerEventData data;
        WeakRef<Component> pressHandler, clickHandler, hoverHandler;
        WeakRef<GameObject> pressObject, hoverObject;
    };
    void Began(PointerState& s, Vec2 pos);
    void Moved(PointerState& s, Vec2 pos);
    void Ended(PointerState& s, Vec2 pos);
    void UpdateHover(PointerState& s, GameObject* hit);

    std::map<int, PointerState> pointers_;
    static inline EventSystem* current_ = nullptr;
};

}  // namespace engine
