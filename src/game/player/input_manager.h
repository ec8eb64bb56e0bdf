// Turns the movement stick into the axes and the world-space move direction that the motor, climbing
// and sliding read, applies the run control, and passes jump and crouch presses on. Other code
// switches enableControl off to freeze the local player.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class Climbing;
class PlayerController;
class Sliding;

class InputManager final : public Component {
    HB_COMPONENT(InputManager)

    bool SprintButtonPressed = false;
    bool enableControl = true;
    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    PlayerController* _PlayerController = nullptr;
    Climbing* _Climbing = nullptr;
    Sliding* _Sliding = nullptr;
    // NOLINTEND(bugprone-reserved-identifier)
    bool SlidingEnabled = false;
    bool ClimbingEnabled = false;
    // Practice scenes allow sprinting from the start (matches leave it to their own rules).
    bool allowRunAtStart = false;

    float JoyX() const { return _JoyX; }
    float JoyY() const { return _JoyY; }
    // Stored as its absolute value: the sprint button only ever pushes forwards.
    void SetJoyY(float value);
    Vec3 MoveInput() const { return _MoveInput; }

    void Jump();
    void Crouch();

    void awake() override;
    void start() override;
    void update() override;
    // The frame's axes and move vector (update calls them).
    void GetJoystickInput();
    void GetRawMoveInput();

  private:
    // NOLINTBEGIN(bugprone-reserved-identifier)
    float _JoyX = 0;
    float _JoyY = 0;
    Vec3 _MoveInput{0};
    // NOLINTEND(bugprone-reserved-identifier)
};

}  // namespace hb
