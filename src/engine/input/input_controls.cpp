#include "engine/input/input_controls.h"

#include <algorithm>

namespace hb {

namespace {
// Axes move past this before anything counts as moving. The axis is single precision while the
// comparison is made in double, so a stick that reads 0.1f (just above a tenth) already moves.
constexpr double kMoveThreshold = 0.1;
}  // namespace

InputControls::InputControls() {
    bindings_ = {
        {std::string(controls::kJump), Key::Space, -1},
        {std::string(controls::kReload), Key::R, -1},
        {std::string(controls::kFire), Key::Unknown, kMouseLeft},
        {std::string(controls::kFire2), Key::Unknown, kMouseRight},
        {std::string(controls::kCrouch), Key::C, -1},
        {std::string(controls::kRun), Key::LeftShift, -1},
        {std::string(controls::kPickUp), Key::E, -1},
        {std::string(controls::kAction), Key::Q, -1},
        {std::string(controls::kZoom), Key::Unknown, kMouseRight},
        {std::string(controls::kNextWeapon), Key::X, -1},
        {std::string(controls::kTalk), Key::V, -1},
    };
}

InputControls::Action& InputControls::action(std::string_view name) {
    auto it = actions_.find(name);
    if (it == actions_.end()) it = actions_.emplace(std::string(name), Action{}).first;
    return it->second;
}

void InputControls::refresh(Action& a) {
    bool now = a.forced || std::any_of(a.sources.begin(), a.sources.end(), [](auto& s) { return s.second; });
    if (now && !a.nowHeld) a.downLatch = true;
    if (!now && a.nowHeld) a.releaseLatch = true;
    a.nowHeld = now;
}

Vec2 InputControls::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return Vec2(0);
    const Axis& a = it->second;
    if (a.forced) return a.forcedValue;
    Vec2 sum = a.desktop;
    for (auto& [src, v] : a.sources) sum += v;
    if (name == controls::kJoystick && glm::length(sum) > 1) sum = glm::normalize(sum);
    return sum;
}

bool InputControls::down(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.downLatch;
}

bool InputControls::held(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.nowHeld;
}

bool InputControls::released(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.releaseLatch;
}

bool InputControls::moving() const {
    Vec2 m = moveInput();
    double x = m.x, y = m.y;
    return x > kMoveThreshold || x < -kMoveThreshold || y > kMoveThreshold || y < -kMoveThreshold;
}

void InputControls::beginFrame() {
    for (auto& [name, a] : actions_) {
        a.downLatch = a.forcedDown;
        a.releaseLatch = a.forcedRelease;
        a.forcedDown = a.forcedRelease = false;
        a.wasHeld = a.nowHeld;
    }
    offered_.clear();
}

void InputControls::offer(std::string_view name) {
    if (!offered(name)) offered_.emplace_back(name);
}

bool InputControls::offered(std::string_view name) const {
    return std::find(offered_.begin(), offered_.end(), name) != offered_.end();
}

void InputControls::setHeld(std::string_view name, const void* source, bool held) {
    Action& a = action(name);
    if (held)
        a.sources[source] = true;
    else
        a.sources.erase(source);
    refresh(a);
}

void InputControls::setAxis(std::string_view name, const void* source, Vec2 value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    if (value == Vec2(0))
        it->second.sources.erase(source);
    else
        it->second.sources[source] = value;
}

void InputControls::readDesktop(const Input& input, float frameSeconds) {
    for (const KeyBinding& b : bindings_) {
        bool on = false;
        // A click or a key pressed and let go within one frame still presses its control for that
        // frame, as a quick tap on the screen does.
        if (offered(b.control)) {
            if (b.mouseButton >= 0)
                on = input.mouseCaptured() &&
                     (input.mouseButton(b.mouseButton) || input.mouseButtonPressed(b.mouseButton));
            else
                on = input.key(b.key) || input.keyPressed(b.key) ||
                     (b.key == Key::LeftShift &&
                      (input.key(Key::RightShift) || input.keyPressed(Key::RightShift)));
        }
        setHeld(b.control, kDesktop, on);
    }
    auto axisFor = [&](std::string_view name) -> Axis& {
        auto it = axes_.find(name);
        if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
        return it->second;
    };
    Axis& move = axisFor(controls::kJoystick);
    move.desktop = Vec2(0);
    if (offered(controls::kJoystick)) {
        // Forward is +y on the stick.
        move.desktop.x = (input.key(Key::D) ? 1.f : 0.f) - (input.key(Key::A) ? 1.f : 0.f);
        move.desktop.y = (input.key(Key::W) ? 1.f : 0.f) - (input.key(Key::S) ? 1.f : 0.f);
    }
    Axis& look = axisFor(controls::kTouchpad);
    look.desktop = Vec2(0);
    if (offered(controls::kTouchpad) && input.mouseCaptured()) {
        // Window y grows downwards; looking up is +y.
        // The look axis is a rate that the camera multiplies by the frame time; the mouse gives a
        // distance, so it is divided by the frame time here: the turn then follows the hand exactly,
        // at any frame rate and any speed.
        float seconds = frameSeconds > kShortestFrame ? frameSeconds : kShortestFrame;
        look.desktop = Vec2(input.mouseDelta().x, -input.mouseDelta().y) * (mouseLookScale / seconds);
    }
}

void InputControls::force(std::string_view name, bool held) {
    Action& a = action(name);
    bool was = a.nowHeld;
    a.forced = held;
    refresh(a);
    // Forcing happens between frames; the frame that follows must still see the press or release.
    a.forcedDown |= a.nowHeld && !was;
    a.forcedRelease |= !a.nowHeld && was;
}

void InputControls::forceAxis(std::string_view name, Vec2 value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    it->second.forced = true;
    it->second.forcedValue = value;
}

}  // namespace hb
