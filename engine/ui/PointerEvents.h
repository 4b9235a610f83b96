// Pointer events sent by the EventSystem, and the interfaces a component implements to receive
// them. An event goes to the nearest object, from the one hit upward, with a handler of its kind.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class PointerEventKind { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the touch went down
    Vec2 delta;
    GameObject* pointerPress = nullptr;  // what received the down
    GameObject* pointerEnter = nullptr;  // what the pointer is over
    bool overUI = false;
    // Game-clock moment of the touch event being delivered (Input::EventGameTime of its age).
    double eventTime = 0;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

}  // namespace engine
