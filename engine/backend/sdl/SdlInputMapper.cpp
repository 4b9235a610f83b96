/*
 * Translates one SDL event at a time into pushes on Input, or into a WindowSignal returned to the
 * caller. Handle dispatches by event type; pointer events go through a conversion to bottom-left
 * screen positions, either directly from logical pixels or through a window viewport if one is
 * set. The held-mouse flag and the finger table persist between events, so that moves and releases
 * are passed on only for touches that began here. Ages are measured from the ticks given to
 * SetFrameTicks, which therefore has to come before the frame's events.
 */
#include "engine/backend/sdl/SdlInputMapper.h"

namespace engine {

std::optional<Key> KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;  // Android's back button arrives as AC_BACK
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

bool IsFullscreenToggle(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    // Either Alt key counts, since KMOD_ALT covers both.
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

void SdlInputMapper::SetWindowViewport(const FrameViewport& viewport, int windowWidth, int windowHeight) {
    // An empty viewport or a scale of zero switches back to the plain logical mapping, which also
    // keeps WindowToScreen from dividing by zero.
    windowMapped_ = viewport.width > 0 && viewport.height > 0 && viewport.scale > 0;
    viewport_ = viewport;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

Vec2 SdlInputMapper::WindowToScreen(float x, float y) const {
    // With the viewport at x = 100 and scale 0.5, window x = 150 becomes logical 100. Positions
    // over the bars are not clamped, so they fall outside the frame.
    const float lx = (x - static_cast<float>(viewport_.x)) / viewport_.scale;
    const float ly = (y - static_cast<float>(viewport_.y)) / viewport_.scale;
    return {lx, static_cast<float>(height_) - ly};
}

Vec2 SdlInputMapper::MouseToScreen(int x, int y) const {
    // Half a pixel is added before scaling, so the centre is that of the window pixel. In the
    // unmapped case below, pixel (0, 0) of a 2520-high frame becomes (0.5, 2519.5).
    if (windowMapped_) return WindowToScreen(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    return {static_cast<float>(x) + 0.5f, static_cast<float>(height_) - (static_cast<float>(y) + 0.5f)};
}

Vec2 SdlInputMapper::FingerToScreen(float x, float y) const {
    if (windowMapped_)
        return WindowToScreen(x * static_cast<float>(windowWidth_), y * static_cast<float>(windowHeight_));
    // Finger y runs from the top, so 0.25 in a 2520-high frame becomes 1890. Fingers are
    // continuous positions and get no half-pixel offset.
    return {x * static_cast<float>(width_), static_cast<float>(height_) * (1.0f - y)};
}

double SdlInputMapper::AgeOf(Uint32 timestamp) const {
    // Unsigned difference: correct across the 49-day wrap; a later stamp reads as a huge value.
    const Uint32 ms = frameTicks_ - timestamp;
    // Frame ticks of 1000 and a stamp of 984 give 0.016 s; a stamp of 1005 wraps to a value above
    // the limit and gives 0.
    return ms > 0x7fffffffu ? 0.0 : static_cast<double>(ms) / 1000.0;
}

WindowSignal SdlInputMapper::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowSignal::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowSignal::Foreground;
        case SDL_WINDOWEVENT:
            return HandleWindow(event.window);
        case SDL_TEXTINPUT:
            input.PushText(event.text.text);
            return WindowSignal::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Tested first, so the Enter of Alt+Enter neither commits text nor reaches the game.
            // Key repeats are swallowed, or holding the keys would flip the window back and forth.
            if (IsFullscreenToggle(event.key.keysym))
                return event.type == SDL_KEYDOWN && !event.key.repeat ? WindowSignal::ToggleFullscreen
                                                                      : WindowSignal::None;
            // Comes before the repeat check, so text editing sees repeats while game keys get a
            // single down per press.
            if (event.type == SDL_KEYDOWN) HandleTextKey(event.key.keysym.sym, input);
            if (event.key.repeat) return WindowSignal::None;
            if (auto key = KeyFromSdl(event.key.keysym.sym)) {
                const double age = AgeOf(event.key.timestamp);
                if (event.type == SDL_KEYDOWN)
                    input.PushKeyDown(*key, age);
                else
                    input.PushKeyUp(*key, age);
            }
            return WindowSignal::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, input);
            return WindowSignal::None;
        case SDL_MOUSEMOTION:
            // Motion without the button held is hovering, which has no touch equivalent.
            if (mouseHeld_ && event.motion.which != SDL_TOUCH_MOUSEID)
                input.PushTouchMove(0, MouseToScreen(event.motion.x, event.motion.y),
                                    AgeOf(event.motion.timestamp));
            return WindowSignal::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, input);
            return WindowSignal::None;
        default:
            return WindowSignal::None;
    }
}

void SdlInputMapper::HandleTextKey(SDL_Keycode key, Input& input) {
    // Held backspace repeats, as in any text box; a field without the focus ignores both.
    if (key == SDLK_BACKSPACE)
        input.PushTextErase();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        input.PushTextCommit();
}

void SdlInputMapper::HandleMouseButton(const SDL_MouseButtonEvent& e, Input& input) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = MouseToScreen(e.x, e.y);
    const double age = AgeOf(e.timestamp);
    // The flag keeps downs and ups strictly paired: a second down or a stray up changes nothing.
    if (e.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_) {
        mouseHeld_ = true;
        input.PushTouchDown(0, p, age);
    } else if (e.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
        mouseHeld_ = false;
        input.PushTouchUp(0, p, age);
    }
}

// Picks the lowest id not in use: with 1 and 3 taken, the next finger gets 2. The caller must have
// checked that the finger has no entry yet, or its old id would be overwritten.
int SdlInputMapper::AllocateFinger(SDL_FingerID finger) {
    auto inUse = [this](int id) {
        for (const auto& entry : fingers_)
            if (entry.second == id) return true;
        return false;
    };
    int id = 1;
    while (inUse(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInputMapper::HandleFinger(const SDL_TouchFingerEvent& e, Input& input) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const Vec2 p = FingerToScreen(e.x, e.y);
    const double age = AgeOf(e.timestamp);
    auto it = fingers_.find(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;  // a second down without an up: keep the touch going
        input.PushTouchDown(AllocateFinger(e.fingerId), p, age);
        return;
    }
    // A move or release whose down was never recorded has no touch to act on.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        input.PushTouchMove(it->second, p, age);
    } else {
        input.PushTouchUp(it->second, p, age);
        // Erased only after the push has read the id, which is then free for the next finger.
        fingers_.erase(it);
    }
}

// Focus and minimise events can both arrive for one user action, so the same signal may be
// returned twice in a row.
WindowSignal SdlInputMapper::HandleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return WindowSignal::Quit;
        // Not HIDDEN / SHOWN: SDL hides and shows the window while it sets up a GL renderer.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowSignal::Background;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return WindowSignal::Foreground;
        default:
            return WindowSignal::None;
    }
}

}  // namespace engine
