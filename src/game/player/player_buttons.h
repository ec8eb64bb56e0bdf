// The on-screen jump, crouch and sprint buttons' link to the local player. Each sits beside a touch
// button of the same control (which also lets the desktop's key for it work while it is shown) and
// passes a press on to the InputManager of the object tagged "Player".
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class InputManager;

class PlayerButton : public Component {
  public:
    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    Handle<InputManager> _InputManager;
    // NOLINTEND(bugprone-reserved-identifier)
    void start() override;

  protected:
    InputManager* inputManager();
};

class JumpButton final : public PlayerButton {
    HB_COMPONENT(JumpButton)
    void update() override;
};

class CrouchButton final : public PlayerButton {
    HB_COMPONENT(CrouchButton)
    void update() override;
};

class SprintButton final : public PlayerButton {
    HB_COMPONENT(SprintButton)
    void update() override;
};

}  // namespace hb
