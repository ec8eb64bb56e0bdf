/*
 * Each button checks its control every frame and acts only in the frame of the press, so holding
 * jump or crouch does not repeat it. All of them reach the player through inputManager(), which
 * keeps the found component in a handle; while there is no player, presses are dropped.
 */
#include "game/player/player_buttons.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/player/input_controls.h"
#include "game/player/input_manager.h"

namespace hb {

HB_DEFINE_COMPONENT(JumpButton, "JumpButton") {}
HB_DEFINE_COMPONENT(CrouchButton, "CrouchButton") {}
HB_DEFINE_COMPONENT(SprintButton, "SprintButton") {}

void PlayerButton::start() {
    inputManager();
}

InputManager* PlayerButton::inputManager() {
    // The player may arrive after the buttons (a spawn), so a missing one is looked for again.
    if (!_InputManager)
        if (Object* player = world().findWithTag("Player")) _InputManager = player->get<InputManager>();
    return _InputManager.get();
}

void JumpButton::update() {
    auto controls = game::InputControls::of(world());
    if (controls.kit.down(controls::kJump))
        if (auto* im = inputManager()) im->Jump();
}

void CrouchButton::update() {
    auto controls = game::InputControls::of(world());
    if (controls.kit.down(controls::kCrouch))
        if (auto* im = inputManager()) im->Crouch();
}

void SprintButton::update() {
    auto controls = game::InputControls::of(world());
    auto* im = inputManager();
    if (!im) return;
    if (controls.kit.down(controls::kRun)) {
        // A sideways stick is left alone, as in GetJoystickInput. While control is enabled,
        // InputManager's own update writes both the axis and the flag again from the controls.
        if (im->JoyX() == 0) im->SetJoyY(1);
        im->SprintButtonPressed = true;
    } else if (controls.kit.released(controls::kRun)) {
        im->SprintButtonPressed = false;
    }
}

}  // namespace hb
