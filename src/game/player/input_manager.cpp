/*
 * Each frame this reads the stick into two axes, then turns those into a world-space move vector,
 * so the vector always matches the axes read just before it. Jump and Crouch run outside that
 * path, when a button calls them, and go to the motor first and then to climbing or sliding if the
 * object has them. All of it obeys enableControl.
 */
#include "game/player/input_manager.h"

#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/climbing.h"
#include "game/player/input_controls.h"
#include "game/player/player_controller.h"
#include "game/player/sliding.h"

namespace hb {

HB_DEFINE_COMPONENT(InputManager, "InputManager") {
    t.field("enableControl", &InputManager::enableControl)
        .field("allowRunAtStart", &InputManager::allowRunAtStart)
        .op("Jump", &InputManager::Jump)
        .op("Crouch", &InputManager::Crouch);
}

void InputManager::awake() {
    _PlayerController = object().get<PlayerController>();
    _Climbing = object().get<Climbing>();
    ClimbingEnabled = _Climbing != nullptr;
    _Sliding = object().get<Sliding>();
    SlidingEnabled = _Sliding != nullptr;
}

void InputManager::start() {
    // The wrapper is a temporary, but its canRun refers to the engine controls' own flag, so the
    // write lasts.
    if (allowRunAtStart) game::InputControls::of(world()).canRun = true;
}

void InputManager::SetJoyY(float value) {
    _JoyY = std::abs(value);
}

void InputManager::update() {
    GetJoystickInput();
    GetRawMoveInput();
}

void InputManager::GetJoystickInput() {
    if (!enableControl) {
        // Zeroed axes also give a zero move vector in the same frame, as GetRawMoveInput runs
        // next.
        _JoyX = _JoyY = 0;
        return;
    }
    auto controls = game::InputControls::of(world());
    SprintButtonPressed = controls.Run();
    if (SprintButtonPressed && controls.canRun) {
        // Sprinting runs straight ahead; a sideways stick freezes the axes until the run ends.
        if (_JoyX == 0) _JoyY = 1;
        return;
    }
    Vec2 stick = controls.MoveInput();
    _JoyX = stick.x;
    _JoyY = stick.y;
}

void InputManager::GetRawMoveInput() {
    Vec3 v = transform().right() * _JoyX + transform().forward() * _JoyY;
    float l = glm::length(v);
    // Only pushes longer than 1 are shortened: (1, 1) has length 1.41 and becomes 0.71 on each
    // axis, while a half push keeps its length.
    _MoveInput = l > 1 ? v / l : v;
}

void InputManager::Jump() {
    if (!enableControl) return;
    if (_PlayerController) _PlayerController->Jump();
    if (ClimbingEnabled && _Climbing) _Climbing->ClimbJump();
}

void InputManager::Crouch() {
    if (!enableControl) return;
    if (_PlayerController) _PlayerController->Crouch();
    if (SlidingEnabled && _Sliding) _Sliding->CheckForSlide();
}

}  // namespace hb
