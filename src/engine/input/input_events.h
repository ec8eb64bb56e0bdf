// What the window hands the engine: pointer (touch or mouse), wheel, key and text events. The app
// layer translates its platform's events into these; tests build them directly.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/math.h"

namespace hb {

// Keys by what they mean, independent of the platform's codes.
enum class Key : uint16_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum KeyMod : uint8_t { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4 };

enum class PointerPhase { Down, Move, Up, Cancel };

// Mouse buttons use these pointer ids; touches use their own (any id not below kFirstTouchId).
inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseRight = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kFirstTouchId = 16;

struct PointerEvent {
    int id = kMouseLeft;  // a mouse button or a touch id
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0};  // window pixels, origin top left
    bool touch = false;
};

// The mouse moved; `delta` is the relative motion, which is what counts while the mouse is captured.
struct MouseMoveEvent {
    Vec2 position{0};
    Vec2 delta{0};
};

struct WheelEvent {
    Vec2 position{0};
    Vec2 delta{0};  // in notches; positive y scrolls up (towards the start of a list)
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool repeat = false;
    uint8_t mods = ModNone;
};

// Typed text (already composed by the platform), UTF-8.
struct TextEvent {
    std::string text;
};

using InputEvent = std::variant<PointerEvent, MouseMoveEvent, WheelEvent, KeyEvent, TextEvent>;

}  // namespace hb
