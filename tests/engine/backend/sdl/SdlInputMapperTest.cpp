// SDL events to engine input: the mouse as touch 0, fingers with their own ids, keys, window
// signals, and (through a real SDL window of the dummy video driver) the letterbox mapping that the
// renderer's logical size applies to mouse and finger positions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace engine {
namespace {

// Hand-built SDL events go through SdlInputMapper::Handle into an Input, and Input::BeginFrame
// then turns what was queued into the touches, keys and text that the expectations read. A check
// of game input therefore needs Handle first and BeginFrame second, while a window signal is
// simply Handle's return value. The letterbox fixture takes the longer way, through a real window
// and SDL's own queue, because part of its mapping may happen there. Every mapper here is built
// for the same 1080 x 2520 frame, with y counted from the bottom.
constexpr int kW = 1080, kH = 2520;

// Fields not named here stay zero, the window id included, so a caller that needs one sets it
// afterwards. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// The button state in the event stays zero, so a drag can be recognised only from the press the
// mapper handled before.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Positions are fractions of the window from its top-left corner, not pixels as for the mouse. The
// default device only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = device;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The modifiers stay zero, so a test of Alt or Ctrl sets them on the returned event.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInputMapper, MouseIsTouchZeroWithRowsFlippedToBottomLeft) {
    SdlInputMapper mapper(kW, kH);
    Input input;
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0), input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // A mouse position means the centre of its pixel: column 100 gives 100.5, and row 0 gives 2520
    // - 0.5 = 2519.5.
    EXPECT_FLOAT_EQ(input.touch(0).position.x, 100.5f);
    EXPECT_FLOAT_EQ(input.touch(0).position.y, kH - 0.5f);  // the top row is the highest y

    mapper.Handle(MouseMotion(300, kH - 1), input);
    input.BeginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.touch(0).position.x, 300.5f);
    EXPECT_FLOAT_EQ(input.touch(0).position.y, 0.5f);

    mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 310, 2000), input);
    input.BeginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // The release brings its own position, 2520 - 2000.5 = 519.5, and does not keep that of the
    // last motion.
    EXPECT_FLOAT_EQ(input.touch(0).position.y, kH - 2000.5f);
    EXPECT_FALSE(mapper.mouseHeld());
    // An ended touch stays listed for the frame that reports it; the next BeginFrame drops it.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(SdlInputMapper, MouseWithoutTheLeftButtonOrMadeFromTouchIsNoTouch) {
    SdlInputMapper mapper(kW, kH);
    Input input;
    mapper.Handle(MouseMotion(10, 10), input);  // hovering
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), input);
    // SDL can mirror touches as mouse events and mouse presses as touches. Taking the mirrored
    // ones as well would turn one press into two touches.
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
    mapper.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), input);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(mapper.mouseHeld());
    EXPECT_EQ(mapper.fingersDown(), 0u);
}

TEST(SdlInputMapper, FingersGetTheLowestFreeIdFromOneAndNormalisedPositions) {
    SdlInputMapper mapper(kW, kH);
    Input input;
    // SDL's finger ids can be any number, so the mapper hands out small ones of its own. They
    // start at 1 because 0 belongs to the mouse.
    mapper.Handle(Finger(SDL_FINGERDOWN, 900, 0.25f, 0.0f), input);
    mapper.Handle(Finger(SDL_FINGERDOWN, 901, 1.0f, 0.75f), input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    // Fractions scale by the whole frame with no half pixel added: 0.25 x 1080 = 270, and for the
    // second finger (1 - 0.75) x 2520 = 630.
    EXPECT_FLOAT_EQ(input.touch(0).position.x, 270.0f);
    EXPECT_FLOAT_EQ(input.touch(0).position.y, static_cast<float>(kH));
    EXPECT_EQ(input.touch(1).fingerId, 2);
    EXPECT_FLOAT_EQ(input.touch(1).position.x, 1080.0f);
    EXPECT_FLOAT_EQ(input.touch(1).position.y, 630.0f);

    mapper.Handle(Finger(SDL_FINGERMOTION, 901, 0.5f, 0.5f), input);
    mapper.Handle(Finger(SDL_FINGERUP, 900, 0.25f, 0.0f), input);
    input.BeginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.touch(1).position.y, 1260.0f);

    // Id 1 is free again; a motion of a finger never pressed is ignored.
    mapper.Handle(Finger(SDL_FINGERDOWN, 902, 0.1f, 0.1f), input);
    mapper.Handle(Finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f), input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Touches are listed in order of arrival, not by id: finger 901 keeps id 2 and moves to the
    // front, and the new finger follows it with the reused id 1.
    EXPECT_EQ(input.touch(0).fingerId, 2);
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(mapper.fingersDown(), 2u);
}

TEST(SdlInputMapper, KeysMapToTheGamesKeysWithoutRepeats) {
    struct Case {
        SDL_Keycode sdl;
        // Empty for a key the game has no use for.
        std::optional<Key> key;
    };
    const Case cases[] = {{SDLK_ESCAPE, Key::Back}, {SDLK_AC_BACK, Key::Back}, {SDLK_UP, Key::Up},
                          {SDLK_DOWN, Key::Down},   {SDLK_LEFT, Key::Left},    {SDLK_RIGHT, Key::Right},
                          {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter}, {SDLK_a, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key);
    }

    SdlInputMapper mapper(kW, kH);
    Input input;
    mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input);
    input.BeginFrame();
    EXPECT_TRUE(input.keyDown(Key::Back));
    mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1), input);  // auto-repeat while held
    input.BeginFrame();
    // keyDown holds only in the frame of the press, keyHeld until the release, so a repeat must
    // not look like a second press.
    EXPECT_FALSE(input.keyDown(Key::Back));
    EXPECT_TRUE(input.keyHeld(Key::Back));
    mapper.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), input);
    input.BeginFrame();
    EXPECT_FALSE(input.keyHeld(Key::Back));
}

TEST(SdlInputMapper, F11AndAltEnterToggleFullscreenAndAreNoGameInput) {
    struct Case {
        SDL_Keycode sdl;
        Uint16 mod;
        WindowSignal signal;
        bool enterReachesTheGame;
    };
    // Alt on either side turns both Enter keys into the toggle. Enter alone or with Ctrl must
    // still reach the game, which guards against a test for just any modifier.
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, WindowSignal::ToggleFullscreen, false},
        {SDLK_RETURN, KMOD_LALT, WindowSignal::ToggleFullscreen, false},
        {SDLK_KP_ENTER, KMOD_RALT, WindowSignal::ToggleFullscreen, false},
        {SDLK_RETURN, KMOD_NONE, WindowSignal::None, true},
        {SDLK_RETURN, KMOD_LCTRL, WindowSignal::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sdl) << " mod " << c.mod);
        // A new mapper and input for each case, so that no key held in one row reaches the next.
        SdlInputMapper mapper(kW, kH);
        Input input;
        SDL_Event down = KeyEvent(SDL_KEYDOWN, c.sdl);
        // No real key is down here, so Alt can be learnt only from the event itself.
        down.key.keysym.mod = c.mod;
        EXPECT_EQ(mapper.Handle(down, input), c.signal);
        input.BeginFrame();
        EXPECT_EQ(input.keyDown(Key::Enter), c.enterReachesTheGame);
        // Held down, the toggle does not repeat; released, it signals nothing.
        down.key.repeat = 1;
        EXPECT_EQ(mapper.Handle(down, input), WindowSignal::None);
        SDL_Event up = KeyEvent(SDL_KEYUP, c.sdl);
        up.key.keysym.mod = c.mod;
        EXPECT_EQ(mapper.Handle(up, input), WindowSignal::None);
    }
}

TEST(SdlInputMapper, TypedTextBackspaceAndEnterBecomeTextEventsInOrderWithRepeats) {
    SdlInputMapper mapper(kW, kH);
    Input input;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The text field of the event is a fixed array, so the copy is bounded and terminated. The
    // bytes beyond ASCII must come out unchanged.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "h\xc3\xa9");
    mapper.Handle(typed, input);
    mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), input);
    mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, 1), input);  // held: erases again
    mapper.Handle(KeyEvent(SDL_KEYUP, SDLK_BACKSPACE), input);
    mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), input);
    input.BeginFrame();
    const auto& events = input.textEvents();
    // One insert, two erases and one commit; the release of Backspace adds nothing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, TextEvent::Kind::Insert);
    EXPECT_EQ(events[0].text, "h\xc3\xa9");
    EXPECT_EQ(events[1].kind, TextEvent::Kind::Erase);
    EXPECT_EQ(events[2].kind, TextEvent::Kind::Erase);
    EXPECT_EQ(events[3].kind, TextEvent::Kind::Commit);
    // The same Enter press counts twice, as the commit of the text and as a game key.
    EXPECT_TRUE(input.keyDown(Key::Enter));
    input.BeginFrame();
    EXPECT_TRUE(input.textEvents().empty()) << "a frame's text is read once";
}

TEST(SdlInputMapper, WindowAndAppEventsBecomeSignals) {
    struct Case {
        SDL_Event event;
        WindowSignal signal;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    const Case cases[] = {
        {quit, WindowSignal::Quit},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), WindowSignal::Quit},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowSignal::Background},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowSignal::Background},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowSignal::Foreground},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowSignal::Foreground},
        {WindowEvent(SDL_WINDOWEVENT_RESIZED), WindowSignal::None},
        {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowSignal::None},
        {WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowSignal::None},
        {background, WindowSignal::Background},
        {foreground, WindowSignal::Foreground},
    };
    // One mapper serves all rows, and neighbouring rows expect the same signal again: focus lost
    // and then minimised both give Background. Signals are thus not merged, and whoever receives
    // them must cope with repeats.
    SdlInputMapper mapper(kW, kH);
    Input input;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "event type " << c.event.type << " / " << int(c.event.window.event));
        EXPECT_EQ(mapper.Handle(c.event, input), c.signal);
    }
}

// A hidden window of the dummy video driver. With a renderer SDL itself maps window pixels into
// the logical frame; a window drawn on its surface is mapped by the mapper's window viewport.
class LetterboxedWindow : public testing::Test {
  protected:
    void Open(WindowDrawing drawing) {
        // A driver chosen in the environment wins over the dummy one.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        // Lets the old window go first; assignment alone would create the new one while the old
        // still exists.
        window_.reset();
        window_ = SdlWindow::Create({.frameWidth = kW, .frameHeight = kH, .hidden = true, .drawing = drawing},
                                    &error);
        ASSERT_TRUE(window_) << error;
    }

    // Sends a press at window pixel (x, y) through SDL's queue and maps what comes out: a mouse
    // button, or a finger (whose position SDL gives normalised over the window).
    Vec2 PressAt(int windowW, int windowH, int x, int y, bool finger = false) {
        // The new size must be in place before the press, since the mapping depends on it. Pumping
        // lets SDL take in the resize, and the flush drops the events it left, so that the press
        // is what the mapper gets.
        SDL_SetWindowSize(window_->window(), windowW, windowH);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, x, y);
        // SDL's renderer maps mouse events of its own window only, and finds it by this id.
        e.button.windowID = SDL_GetWindowID(window_->window());
        if (finger) {
            e = Finger(SDL_FINGERDOWN, 42, static_cast<float>(x) / windowW, static_cast<float>(y) / windowH);
            e.tfinger.windowID = SDL_GetWindowID(window_->window());
        }
        // The renderer does its mapping while the event is being pushed; handing `e` straight to
        // the mapper would skip it.
        SDL_PushEvent(&e);
        SdlInputMapper mapper(kW, kH);
        // Without a renderer the positions stay in window pixels, so the mapper has to know the
        // viewport. With one they are already mapped, and a viewport would map them twice.
        if (!window_->renderer())
            mapper.SetWindowViewport(FitFrame(kW, kH, windowW, windowH), windowW, windowH);
        Input input;
        SDL_Event out;
        while (SDL_PollEvent(&out)) mapper.Handle(out, input);
        input.BeginFrame();
        // A fatal assertion cannot be used in a function that returns a value, so a missing touch
        // is reported here and a position outside the frame is returned.
        EXPECT_EQ(input.touchCount(), 1);
        return input.touchCount() ? input.touch(0).position : Vec2{-1, -1};
    }

    // Null until Open has run, so a test calls Open before PressAt.
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(LetterboxedWindow, WindowPixelsMapIntoTheLogicalFrameBarsExcluded) {
    struct Case {
        int windowW, windowH, x, y;
        float screenX, screenY;  // expected, within one logical pixel step of the window's scale
        float tolerance;
    };
    // Each expectation takes off the bar, divides by the scale and flips y. In the 540 x 1460
    // window the bars are (1460 - 1260) / 2 = 100 rows, so row 730 gives (730 - 100) / 0.5 = 1260
    // from the top, about 1259.5 from the bottom. The tolerance is one window pixel in logical
    // units, 1 / 0.4 = 2.5 or 1 / 0.5 = 2.
    const Case cases[] = {
        // Exactly 40%: one window pixel is 2.5 logical pixels.
        {432, 1008, 0, 0, 0.5f, kH - 0.5f, 2.5f},
        {432, 1008, 216, 504, 540.5f, 1259.5f, 2.5f},
        {432, 1008, 431, 1007, 1078.0f, 2.0f, 2.5f},
        // Wider than the frame: 200-pixel bars left and right (scale 0.4 from the height).
        {832, 1008, 200, 1007, 0.5f, 2.0f, 2.5f},
        {832, 1008, 416, 504, 540.5f, 1259.5f, 2.5f},
        // Taller: bars above and below (scale 0.5 from the width, frame 1260 rows high).
        {540, 1460, 270, 100, 540.5f, kH - 0.5f, 2.0f},
        {540, 1460, 270, 730, 540.5f, 1259.5f, 2.0f},
    };
    // SDL maps in the first drawing mode and the mapper in the second; one table for both keeps
    // them in agreement.
    for (WindowDrawing drawing : {WindowDrawing::Gpu, WindowDrawing::Software}) {
        SCOPED_TRACE(WindowDrawingName(drawing));
        Open(drawing);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y);
            // A finger's fraction spans the bars too: 200 / 832 is about 0.24 and must still land
            // at the frame's left edge.
            for (bool finger : {false, true}) {
                SCOPED_TRACE(finger ? "finger" : "mouse");
                const Vec2 p = PressAt(c.windowW, c.windowH, c.x, c.y, finger);
                EXPECT_NEAR(p.x, c.screenX, c.tolerance);
                EXPECT_NEAR(p.y, c.screenY, c.tolerance);
            }
        }
    }
}

}  // namespace
}  // namespace engine
