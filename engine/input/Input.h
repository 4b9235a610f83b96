// Touches and keys as the game reads them in a frame. Backends and the driver feed raw events; the
// World turns them into this frame's state at the start of the frame. Positions are screen pixels,
// origin bottom-left; the mouse is touch 0.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Up, Down, Left, Right, Back, Space, Enter, Count };

class Input {
public:
    // Feeding (backends, driver).
    void PushTouchDown(int fingerId, Vec2 position);
    void PushTouchMove(int fingerId, Vec2 position);
    void PushTouchUp(int fingerId, Vec2 position);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);

    // Called by the World at the start of a frame.
    void BeginFrame();

    // Reading (game). The static forms read the current World's input.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[index]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key key) const { return keyDown_[static_cast<int>(key)]; }
    bool keyHeld(Key key) const { return keyHeld_[static_cast<int>(key)]; }

    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);

private:
    enum class EventKind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 position;
        Key key;
    };
    Touch* FindTouch(int fingerId);

    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<int>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<int>(Key::Count)> keyHeld_{};
};

}  // namespace engine
