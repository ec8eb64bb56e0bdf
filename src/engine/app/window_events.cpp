/*
 * Translates one SDL event at a time into an engine input event, or into nothing when it is of no
 * interest. Small helpers map keys, modifiers and mouse buttons; translateEvent picks the event
 * type and brings positions into pixels. Mouse positions arrive in window units and are multiplied
 * by the given scale, while touches arrive as fractions of the window and are multiplied by its
 * pixel size. No state is kept between calls.
 */
#include "engine/app/window_events.h"

#include <SDL.h>

namespace hb {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of their run, so the
// Key enumerators must stay consecutive and in the same order. SDLK_c lies 2 after SDLK_a and
// gives Key::A + 2.
Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            // A key without an entry still produces an event, with Key::Unknown.
            return Key::Unknown;
    }
}

uint8_t modsOf(Uint16 m) {
    uint8_t out = ModNone;
    // Each KMOD mask covers the left and right key together, so the result does not tell the sides
    // apart.
    if (m & KMOD_SHIFT) out |= ModShift;
    if (m & KMOD_CTRL) out |= ModCtrl;
    if (m & KMOD_ALT) out |= ModAlt;
    return out;
}

int buttonId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return kMouseRight;
        case SDL_BUTTON_MIDDLE:
            return kMouseMiddle;
        default:
            return kMouseLeft;
    }
}

}  // namespace

// With a pixelScale of 2, a click at (100, 50) is reported at (200, 100).
std::optional<InputEvent> translateEvent(const SDL_Event& e, float pixelScale) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Presses and releases share one event type, told apart by the first flag; the second
            // marks the repeats SDL sends while a key is held.
            return KeyEvent{keyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0,
                            modsOf(e.key.keysym.mod)};
        case SDL_TEXTINPUT:
            // Typed characters come separately from key presses, so one keystroke can lead to both
            // a KeyEvent and a TextEvent.
            return TextEvent{e.text.text};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; letting them through would
            // count each tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the touch event comes too
            return PointerEvent{buttonId(e.button.button),
                                e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                Vec2(e.button.x, e.button.y) * pixelScale, false};
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The movement is scaled like the position, so both are in pixels.
            return MouseMoveEvent{Vec2(e.motion.x, e.motion.y) * pixelScale,
                                  Vec2(e.motion.xrel, e.motion.yrel) * pixelScale};
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The pointer's position is asked for separately, and is in window units like the
            // other mouse positions.
            SDL_GetMouseState(&x, &y);
            // Only the position is scaled: the wheel's movement is a number of steps, with
            // fractions on smooth-scrolling devices.
            return WheelEvent{Vec2(x, y) * pixelScale, Vec2(e.wheel.preciseX, e.wheel.preciseY)};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int w = 0, h = 0;
            // Finger coordinates run from 0 to 1, so they need the window's size in pixels and no
            // pixelScale: 0.5 across a 1080-pixel window is 540.
            if (SDL_Window* win = SDL_GetMouseFocus()) SDL_GetWindowSizeInPixels(win, &w, &h);
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // The 64-bit finger id is cut to its low 16 bits so that it fits an int, then moved up
            // from kFirstTouchId: finger 3 becomes kFirstTouchId + 3.
            int id = kFirstTouchId + static_cast<int>(e.tfinger.fingerId & 0xffff);
            return PointerEvent{id, phase, Vec2(e.tfinger.x * w, e.tfinger.y * h), true};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace hb
