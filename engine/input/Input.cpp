/*
 * Collects raw touch, key and text events between frames and turns them into the state the game
 * reads for one frame. The Push methods only append to queues; BeginFrame drains them in order,
 * and what it leaves is fixed until the next BeginFrame. Touch events that must wait stay queued
 * for a later frame. The static readers go through the current World and give neutral values when
 * there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Input::PushTouchDown(int id, Vec2 p, double age) {
    // Key::Count fills the unused key field. It is one past the end of the key arrays, so
    // BeginFrame must index them for key events only.
    queue_.push_back({EventKind::Down, id, p, Key::Count, age});
}
void Input::PushTouchMove(int id, Vec2 p, double age) {
    queue_.push_back({EventKind::Move, id, p, Key::Count, age});
}
void Input::PushTouchUp(int id, Vec2 p, double age) {
    queue_.push_back({EventKind::Up, id, p, Key::Count, age});
}
void Input::PushKeyDown(Key key, double age) {
    queue_.push_back({EventKind::KeyDown, 0, {}, key, age});
}
void Input::PushKeyUp(Key key, double age) {
    queue_.push_back({EventKind::KeyUp, 0, {}, key, age});
}

// The pointer is into touches_ and goes stale once a touch is added or removed.
Touch* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame leave; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.age = 0;
    }
    keyDown_.fill(false);
    keyDownAge_.fill(0);
    textEvents_ = std::move(textQueue_);
    // A moved-from vector has no specified content, so it is cleared before new text is queued.
    textQueue_.clear();

    // A finger that began or ended this frame keeps its later events for the next frame, so that
    // a press and a release are always seen in different frames.
    std::vector<int> settled;
    std::deque<Event> later;
    auto isSettled = [&](int id) { return std::find(settled.begin(), settled.end(), id) != settled.end(); };
    while (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        if (e.kind == EventKind::KeyDown) {
            // A key pressed twice in one frame counts once, at its first press.
            if (!keyDown_[static_cast<int>(e.key)]) keyDownAge_[static_cast<int>(e.key)] = e.age;
            keyDown_[static_cast<int>(e.key)] = true;
            // Held state lasts across frames until a KeyUp. A press and release read in the same
            // frame leave keyDown true and keyHeld false, so a quick press is still seen.
            keyHeld_[static_cast<int>(e.key)] = true;
            continue;
        }
        if (e.kind == EventKind::KeyUp) {
            keyHeld_[static_cast<int>(e.key)] = false;
            continue;
        }
        // For example, down, up, down of one finger queued together take three frames: Began in
        // the first, Ended in the second, and Began again in the third.
        if (isSettled(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        Touch* t = FindTouch(e.fingerId);
        switch (e.kind) {
            case EventKind::Down:
                // A second Down for a finger that is already tracked is ignored, as are a Move and
                // an Up for one that is not.
                if (!t) {
                    touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began, e.age});
                    settled.push_back(e.fingerId);
                }
                break;
            case EventKind::Move:
                if (t) {
                    // Deltas add up over the frame: moves from x 10 to 13 and then to 18 give a
                    // delta of 8.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) {
                        t->phase = TouchPhase::Moved;
                        t->age = e.age;
                    }
                }
                break;
            case EventKind::Up:
                if (t) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                    t->age = e.age;
                    settled.push_back(e.fingerId);
                }
                break;
            default:
                break;
        }
    }
    // The deferred events keep their order and come before anything pushed after this.
    queue_ = std::move(later);
}

static const Input* CurrentInput() {
    return World::Current() ? &World::Current()->input() : nullptr;
}

int Input::TouchCount() {
    return CurrentInput() ? CurrentInput()->touchCount() : 0;
}
Touch Input::GetTouch(int i) {
    const Input* in = CurrentInput();
    return in && i >= 0 && i < in->touchCount() ? in->touch(i) : Touch{};
}
bool Input::GetKeyDown(Key k) {
    return CurrentInput() && CurrentInput()->keyDown(k);
}
bool Input::GetKey(Key k) {
    return CurrentInput() && CurrentInput()->keyHeld(k);
}

const std::vector<TextEvent>& Input::TextEvents() {
    // An empty list that lives for the whole run, so a reference can be returned without a World.
    static const std::vector<TextEvent> none;
    return CurrentInput() ? CurrentInput()->textEvents() : none;
}

double Input::EventGameTime(double age) {
    if (!World::Current()) return 0;
    const Clock& clock = World::Current()->clock();
    // With no real time in the frame there is nothing to scale by, and the division below would be
    // by zero.
    if (!(clock.unscaledDeltaTime > 0)) return clock.time;
    // The frame's game span maps its real span; an event older than the frame counts as at its start.
    const double fraction = std::clamp(age / clock.unscaledDeltaTime, 0.0, 1.0);
    // At half speed, with time 10, a real span of 0.02 and a game span of 0.01, an age of 0.005 is
    // a quarter of the frame and gives 9.9975.
    return clock.time - fraction * clock.deltaTime;
}

double Input::GetKeyDownTime(Key k) {
    const Input* in = CurrentInput();
    return EventGameTime(in && in->keyDown(k) ? in->keyDownAge(k) : 0.0);
}

}  // namespace engine
