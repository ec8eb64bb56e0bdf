// One client's input state: touches by id with their phase, the mouse, keys and typed text. The app
// feeds it the window's events each frame, between beginFrame() and the world's frame; the interface
// reads the events in order, game code reads the state.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input_events.h"

namespace hb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 startPosition{0};
    Vec2 delta{0};  // motion since the previous frame, in window pixels
};

class Input {
  public:
    // Clears what lasts one frame (pressed and released keys, typed text, events, ended touches).
    void beginFrame();
    void handle(const InputEvent& event);

    // The events of this frame, in the order they arrived.
    const std::vector<InputEvent>& events() const { return events_; }

    // Touches (not the mouse), including those that ended this frame.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int id) const;

    Vec2 mousePosition() const { return mouse_; }
    // Relative mouse motion this frame (the look input while captured).
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 wheel() const { return wheel_; }
    bool mouseButton(int button) const { return button >= 0 && button < 3 && buttons_[button]; }
    bool mouseButtonPressed(int button) const { return button >= 0 && button < 3 && buttonsPressed_[button]; }

    bool key(Key k) const { return keys_[index(k)]; }
    bool keyPressed(Key k) const { return pressed_[index(k)]; }
    bool keyReleased(Key k) const { return released_[index(k)]; }
    const std::string& typedText() const { return text_; }

    // A captured mouse is hidden and drives looking; its buttons then fire rather than click.
    void setMouseCaptured(bool captured) { captured_ = captured; }
    bool mouseCaptured() const { return captured_; }

    // Window size in pixels; the interface scales its canvas to it.
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }

  private:
    static size_t index(Key k) {
        auto i = static_cast<size_t>(k);
        return i < kKeys ? i : 0;
    }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::vector<InputEvent> events_;
    std::vector<Touch> touches_;
    std::array<bool, kKeys> keys_{}, pressed_{}, released_{};
    std::array<bool, 3> buttons_{}, buttonsPressed_{};
    Vec2 mouse_{0}, mouseDelta_{0}, wheel_{0};
    Vec2 screen_{1920, 1080};
    std::string text_;
    bool captured_ = false;
};

}  // namespace hb
