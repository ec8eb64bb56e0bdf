// The named controls that game code reads: the axes "Joystick" (move) and "Touchpad" (look) and the
// actions Jump, Reload, Fire, Fire2, Crouch, Run, PickUp, Action, Zoom, NextWeapon and Talk.
// On-screen controls feed them (each touch its own control, so moving, looking and firing work at
// once); on a desktop the keys and the captured mouse feed the same names, each only while its
// on-screen control is offered.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace hb {

namespace controls {
inline constexpr std::string_view kJoystick = "Joystick";
inline constexpr std::string_view kTouchpad = "Touchpad";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kFire2 = "Fire2";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kRun = "Run";
inline constexpr std::string_view kPickUp = "PickUp";
inline constexpr std::string_view kAction = "Action";  // a second contextual action
inline constexpr std::string_view kZoom = "Zoom";
inline constexpr std::string_view kNextWeapon = "NextWeapon";
inline constexpr std::string_view kTalk = "Talk";  // push-to-talk, held
}  // namespace controls

struct KeyBinding {
    std::string control;
    Key key = Key::Unknown;
    int mouseButton = -1;  // used instead of the key while the mouse is captured
};

class InputControls {
  public:
    InputControls();

    // --- Reading (game code) ---
    Vec2 axis(std::string_view name) const;
    // Went down this frame (a tap that also ended this frame still counts).
    bool down(std::string_view name) const;
    bool held(std::string_view name) const;
    bool downOrHeld(std::string_view name) const { return down(name) || held(name); }
    bool released(std::string_view name) const;

    Vec2 moveInput() const { return axis(controls::kJoystick); }
    Vec2 lookInput() const { return axis(controls::kTouchpad); }
    bool moving() const;
    bool fire() const { return downOrHeld(controls::kFire) || downOrHeld(controls::kFire2); }
    bool pickUp() const { return down(controls::kPickUp); }
    // The game may allow sprinting with the Run control (kept across matches).
    bool canRun = false;

    // --- Feeding (on-screen controls and the frame loop) ---
    // Starts a frame: forgets last frame's presses and which controls were offered.
    void beginFrame();
    // The on-screen control of that name is shown this frame; desktop keys for it then work.
    void offer(std::string_view name);
    bool offered(std::string_view name) const;
    // An on-screen control holds an action (each control is its own source, so two fire buttons
    // pressing and releasing do not cancel each other).
    void setHeld(std::string_view name, const void* source, bool held);
    void setAxis(std::string_view name, const void* source, Vec2 value);
    // Adds the desktop's keys and mouse for the offered controls; call after the on-screen controls.
    // `frameSeconds` is the real length of the frame whose mouse motion this is.
    void readDesktop(const Input& input, float frameSeconds);

    // Keys: WASD move, the captured mouse looks, Space, R, left/right button, C, Shift, E, Q by default.
    std::vector<KeyBinding>& bindings() { return bindings_; }
    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // Look-axis seconds per pixel of mouse motion: at 60 frames a second a pixel reads as 0.1 units.
    float mouseLookScale = 0.1f / 60;
    static constexpr float kShortestFrame = 1.0f / 2000;

    // For tests and the playtest tool: hold or set a control regardless of what is offered.
    void force(std::string_view name, bool held);
    void forceAxis(std::string_view name, Vec2 value);

  private:
    struct Action {
        std::map<const void*, bool> sources;
        bool wasHeld = false;
        bool nowHeld = false;
        bool downLatch = false;  // went down since beginFrame
        bool releaseLatch = false;
        bool forced = false;
        // A forced press or release between frames, shown in the next frame.
        bool forcedDown = false;
        bool forcedRelease = false;
    };
    struct Axis {
        std::map<const void*, Vec2> sources;
        Vec2 desktop{0};
        bool forced = false;
        Vec2 forcedValue{0};
    };
    Action& action(std::string_view name);
    void refresh(Action& a);
    std::map<std::string, Action, std::less<>> actions_;
    std::map<std::string, Axis, std::less<>> axes_;
    std::vector<std::string> offered_;
    std::vector<KeyBinding> bindings_;
    static inline const char kDesktopTag = 0;  // the source id of the desktop's keys
    static constexpr const void* kDesktop = &kDesktopTag;
};

}  // namespace hb
