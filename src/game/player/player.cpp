/*
 * Adds the player's component types to the registry it is given, from the motor and its input to
 * the animation and the spectator camera. The layout editor's types are not among them;
 * registerLayoutComponents adds those.
 */
#include "game/player/player.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/registry.h"
#include "game/player/blob_shadow_script.h"
#include "game/player/bone_rotator.h"
#include "game/player/camera_bob.h"
#include "game/player/camera_look.h"
#include "game/player/climbing.h"
#include "game/player/input_manager.h"
#include "game/player/movement_audio_manager.h"
#include "game/player/orbit_camera.h"
#include "game/player/player_animation.h"
#include "game/player/player_buttons.h"
#include "game/player/player_controller.h"
#include "game/player/player_state.h"
#include "game/player/pointer_capture.h"
#include "game/player/sliding.h"

namespace hb {

void registerPlayerComponents(ComponentRegistry& registry) {
    registry.add<PlayerController>();
    registry.add<PlayerState>();
    registry.add<InputManager>();
    registry.add<Climbing>();
    registry.add<Sliding>();
    registry.add<MovementAudioManager>();
    registry.add<CameraLook>();
    registry.add<CameraBob>();
    registry.add<BlobShadowScript>();
    registry.add<BoneRotator>();
    // Only the concrete buttons are registered. Their shared base, PlayerButton, declares no
    // component name of its own.
    registry.add<JumpButton>();
    registry.add<CrouchButton>();
    registry.add<SprintButton>();
    registry.add<PointerCapture>();
    registry.add<PlayerAnimation>();
    // Declared in orbit_camera.h.
    registry.add<Spectator>();
}

}  // namespace hb
