// Turns SDL events into the engine's input and the run's signals. The renderer's logical size
// makes SDL report mouse positions in logical pixels and finger positions normalised over the
// logical frame (letterbox bars excluded); here they become screen pixels with the origin at the
// bottom-left. The mouse (left button) is touch 0: down, moves while held, up. Real fingers get
// ids from 1 upwards, the lowest free one, so they never collide with the mouse. The synthetic
// mouse events SDL makes from fingers (and fingers from the mouse) are dropped, so one press is
// one touch. Typed text (SDL_TEXTINPUT), backspace and enter also become text events for a
// focused text field.
//
// Every event keeps its age: the milliseconds from its SDL timestamp to the frame's start (set by
// SetFrameTicks before the frame's events are handled), so a press is judged when it happened.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/backend/sdl/WindowLayout.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

// What an event asks of the run besides input. F11 and Alt+Enter toggle fullscreen, as desktop
// programs do; those presses are not game input.
enum class WindowSignal { None, Quit, Background, Foreground, ToggleFullscreen };

std::optional<Key> KeyFromSdl(SDL_Keycode key);
bool IsFullscreenToggle(const SDL_Keysym& key);

class SdlInputMapper {
  public:
    SdlInputMapper(int logicalWidth, int logicalHeight) : width_(logicalWidth), height_(logicalHeight) {}

    void SetLogicalSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // A window without a renderer's logical size gets window coordinates from SDL: `viewport`
    // (in those coordinates, of a window `windowWidth` x `windowHeight`) is where the frame shows,
    // and mouse and finger positions are mapped through it from then on.
    void SetWindowViewport(const FrameViewport& viewport, int windowWidth, int windowHeight);

    WindowSignal Handle(const SDL_Event& event, Input& input);

    // SDL_GetTicks() when the frame that will read the next events read its clock.
    void SetFrameTicks(Uint32 ticks) { frameTicks_ = ticks; }
    // Real seconds from an event's timestamp to the frame's start; 0 for one stamped later.
    double AgeOf(Uint32 timestamp) const;

    // A mouse position in logical pixels (rows from the top), or in window coordinates once a
    // window viewport is set, as a screen position: the pixel's centre.
    Vec2 MouseToScreen(int x, int y) const;
    // A finger position normalised over the logical frame (or over the window, once a window
    // viewport is set) as a screen position.
    Vec2 FingerToScreen(float x, float y) const;

    bool mouseHeld() const { return mouseHeld_; }
    size_t fingersDown() const { return fingers_.size(); }

  private:
    void HandleTextKey(SDL_Keycode key, Input& input);
    void HandleMouseButton(const SDL_MouseButtonEvent& e, Input& input);
    void HandleFinger(const SDL_TouchFingerEvent& e, Input& input);
    WindowSignal HandleWindow(const SDL_WindowEvent& e);
    int AllocateFinger(SDL_FingerID finger);

    // A window position (rows from the top) in logical pixels, through the window viewport.
    Vec2 WindowToScreen(float x, float y) const;

    int width_, height_;
    bool windowMapped_ = false;
    FrameViewport viewport_;
    int windowWidth_ = 0, windowHeight_ = 0;
    Uint32 frameTicks_ = 0;
    bool mouseHeld_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
