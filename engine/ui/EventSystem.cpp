/*
 * Follows each finger from down to up and turns its touches into handler calls. Process picks the
 * finger's PointerState and passes it to Began, Moved or Ended, which raycast, look for a handler
 * from the hit object upward and send the event. UI is tried before world colliders. The state
 * kept per finger links the steps: what was pressed decides who gets the up and whether a click
 * follows.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The nearest component from `hit` upward that handles events of interface I.
template <class I>
Component* FindHandler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->component(i);
            // Disabled components are passed over, so an event meant for a disabled handler goes
            // on to the next one up.
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c)) return c;
        }
    }
    return nullptr;
}

template <class I, class F>
void Send(Component* c, F&& f) {
    // Checked again at sending, since a handler that ran after the lookup may have disabled this
    // one.
    if (!c || !c->isActiveAndEnabled()) return;
    // An exception ends only this handler's call; the remaining events and touches of the frame
    // are still processed.
    try {
        f(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
        log::Error("UI: pointer handler of '" + c->gameObject()->name() + "' failed: " + e.what());
    }
}

// Depth-first in drawing order; the last hit is the topmost.
void RaycastTree(GameObject* o, Vec2 canvasPoint, GameObject*& topmost) {
    // An inactive object takes its whole subtree out of the search.
    if (!o->activeInHierarchy()) return;
    if (auto* g = o->GetComponent<Graphic>();
        g && g->isActiveAndEnabled() && g->raycastTarget && g->RaycastHit(canvasPoint))
        topmost = o;
    for (size_t i = 0; i < o->childCount(); ++i) RaycastTree(o->child(i), canvasPoint, topmost);
}

}  // namespace

void EventSystem::Install(World& world, EventSystem& system) {
    current_ = &system;
    // The lambda holds a reference, so the system must outlive the World's use of this step.
    world.AddSystem(FrameStage::PreUpdate, [&system](World& w) { system.Process(w); });
}

GameObject* EventSystem::RaycastUI(Vec2 screen) {
    auto canvases = Canvas::Sorted();
    // Sorted lists the first drawn first, so walking backward lets the topmost canvas with a hit
    // win.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        GameObject* topmost = nullptr;
        RaycastTree(canvas->gameObject(), canvas->ScreenToCanvas(screen), topmost);
        if (topmost) return topmost;
    }
    return nullptr;
}

RaycastResult EventSystem::Raycast(Vec2 screen) {
    if (GameObject* ui = RaycastUI(screen)) return {ui, true};
    if (Camera* cam = Camera::main()) {
        Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        if (Collider2D* c = Physics2D::OverlapPoint(world.xy())) return {c->gameObject(), false};
    }
    return {};
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.overUI;
}

void EventSystem::Process(World& world) {
    current_ = this;
    // The raycasts below convert points with the canvas scale, so a changed screen size must reach
    // the canvases first.
    for (Canvas* c : Canvas::Sorted()) c->ApplyScreen();
    for (const Touch& t : world.input().touches()) {
        // Creates the state at a finger's first touch and finds the same one in later frames.
        PointerState& s = pointers_[t.fingerId];
        s.data.pointerId = t.fingerId;
        s.data.delta = t.deltaPosition;
        s.data.eventTime = Input::EventGameTime(t.age);
        switch (t.phase) {
            case TouchPhase::Began:
                Began(s, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Moved(s, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Ended(s, t.position);
                // Erased only after Ended has finished using the state; a reused finger id then
                // starts with nothing left over.
                pointers_.erase(t.fingerId);
                break;
        }
    }
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    Component* now = hit ? FindHandler<IPointerEnterHandler>(hit) : nullptr;
    Component* before = s.hoverHandler.get();
    s.data.pointerEnter = hit;
    // Handlers are compared, not hit objects, so sliding between two children of one handler sends
    // neither exit nor enter.
    if (now == before) return;
    if (before) {
        // Looked up from the old enter handler's object, as exit may be handled by another
        // component there or further up.
        Component* exit = FindHandler<IPointerExitHandler>(before->gameObject());
        Send<IPointerExitHandler>(exit, [&](auto& h) { h.OnPointerExit(s.data); });
    }
    s.hoverHandler = now;
    Send<IPointerEnterHandler>(now, [&](auto& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::Began(PointerState& s, Vec2 pos) {
    RaycastResult hit = Raycast(pos);
    s.data.position = s.data.pressPosition = pos;
    s.data.overUI = hit.isUI;
    UpdateHover(s, hit.object);
    Component* down = hit.object ? FindHandler<IPointerDownHandler>(hit.object) : nullptr;
    s.pressHandler = down;
    // Kept apart from the down handler: the two may be different components, even on different
    // objects.
    s.clickHandler = hit.object ? FindHandler<IPointerClickHandler>(hit.object) : nullptr;
    s.pressObject = hit.object;
    s.data.pointerPress = down ? down->gameObject() : hit.object;
    Send<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(s.data); });
}

void EventSystem::Moved(PointerState& s, Vec2 pos) {
    // A touch that stays put is not raycast again, so hover and overUI change only with its
    // position.
    if (pos == s.data.position) return;
    s.data.position = pos;
    RaycastResult hit = Raycast(pos);
    s.data.overUI = hit.isUI;
    UpdateHover(s, hit.object);
}

void EventSystem::Ended(PointerState& s, Vec2 pos) {
    s.data.position = pos;
    RaycastResult hit = Raycast(pos);
    s.data.overUI = hit.isUI;
    // Searched from the pressed object, not the one now under the finger, so a button is released
    // even when the finger has slid off it.
    Component* up = s.pressObject ? FindHandler<IPointerUpHandler>(s.pressObject.get()) : nullptr;
    Send<IPointerUpHandler>(up, [&](auto& h) { h.OnPointerUp(s.data); });
    Component* click = hit.object ? FindHandler<IPointerClickHandler>(hit.object) : nullptr;
    // A click needs the same handler at both ends: down on a button's label and up on its icon
    // counts, up on another button does not. It follows the up, so a Button has its scale back
    // before its listeners run.
    if (click && click == s.clickHandler.get())
        Send<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(s.data); });
    // The finger is gone, so whatever it hovered gets its exit.
    UpdateHover(s, nullptr);
}

}  // namespace engine
