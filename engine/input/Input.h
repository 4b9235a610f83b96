// Touches and keys as the game reads them in a frame. Backends and the driver feed raw events; the
// World turns them into this frame's state at the start of the frame. Positions are screen pixels,
// origin bottom-left; the mouse is touch 0.
//
// Event times: a backend that knows when an event happened passes its age, the real seconds
// between the event and the start of the frame that will read it (the driver's events have age 0:
// they happen at the frame time). The readers turn an age into a moment of the game clock, never
// earlier than the previous frame, so a rhythm judged at the event time is judged where the player
// pressed, not up to a frame later.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // Real seconds from the event that set this frame's phase to the frame's start.
    double age = 0;
};

enum class Key { Up, Down, Left, Right, Back, Space, Enter, Count };

// Text typed into the focused text field, in the order it was typed: text from the platform's
// text entry (a keyboard, a phone's soft keyboard, an input method), one character erased before
// the caret, or the entry confirmed.
struct TextEvent {
    enum class Kind { Insert, Erase, Commit };
    Kind kind = Kind::Insert;
    std::string text;  // UTF-8, for Insert
};

class Input {
  public:
    // Feeding (backends, driver).
    void PushTouchDown(int fingerId, Vec2 position, double age = 0);
    void PushTouchMove(int fingerId, Vec2 position, double age = 0);
    void PushTouchUp(int fingerId, Vec2 position, double age = 0);
    void PushKeyDown(Key key, double age = 0);
    void PushKeyUp(Key key, double age = 0);
    void PushText(std::string utf8) { textQueue_.push_back({TextEvent::Kind::Insert, std::move(utf8)}); }
    void PushTextErase() { textQueue_.push_back({TextEvent::Kind::Erase, {}}); }
    void PushTextCommit() { textQueue_.push_back({TextEvent::Kind::Commit, {}}); }

    // Whether a text field has the focus, so the backend turns the platform's text entry on (and
    // a phone shows its keyboard). Set by the field; read by the backend once per frame.
    void SetTextEntryWanted(bool wanted) { textEntryWanted_ = wanted; }
    bool textEntryWanted() const { return textEntryWanted_; }

    // Called by the World at the start of a frame.
    void BeginFrame();

    // Reading (game). The static forms read the current World's input.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[index]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key key) const { return keyDown_[static_cast<int>(key)]; }
    bool keyHeld(Key key) const { return keyHeld_[static_cast<int>(key)]; }
    // Age of the first press of `key` read this frame (0 when it did not go down).
    double keyDownAge(Key key) const { return keyDownAge_[static_cast<int>(key)]; }
    // This frame's text events, oldest first.
    const std::vector<TextEvent>& textEvents() const { return textEvents_; }

    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    // The game-clock moment of an event of this frame that is `age` real seconds old: the frame's
    // game time less that age at the time scale, no earlier than the previous frame's game time.
    static double EventGameTime(double age);
    // The game-clock moment `key` went down (the frame's game time when it did not).
    static double GetKeyDownTime(Key key);
    static const std::vector<TextEvent>& TextEvents();

  private:
    enum class EventKind { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 position;
        Key key;
        double age;
    };
    Touch* FindTouch(int fingerId);

    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<int>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<int>(Key::Count)> keyHeld_{};
    std::array<double, static_cast<int>(Key::Count)> keyDownAge_{};
    std::vector<TextEvent> textQueue_;
    std::vector<TextEvent> textEvents_;
    bool textEntryWanted_ = false;
};

}  // namespace engine
