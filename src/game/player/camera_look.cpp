#include "game/player/camera_look.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/foundation/settings.h"
#include "game/player/input_controls.h"

namespace hb {

namespace {
constexpr float kDefaultSensitivity = 0.8f;  // the settings' default, for worlds without settings
}

HB_DEFINE_COMPONENT(CameraLook, "CameraLook") {
    t.field("_CanRotateCamera", &CameraLook::_CanRotateCamera);
}

void CameraLook::awake() {
    _Player = object().parent();
}

void CameraLook::update() {
    GetTouchInput();
    SetRotationValues();
    if (_CanRotateCamera) RotateCamera();
}

void CameraLook::GetTouchInput() {
    Vec2 look = game::InputControls::of(world()).LookInput();
    _TouchX = look.x;
    _TouchY = look.y;
    auto* settings = world().services().find<Settings>();
    Sensitivity = (settings ? settings->GetSensitivity() : kDefaultSensitivity) * kSensitivityScale;
}

void CameraLook::SetRotationValues() {
    float dt = world().deltaTime();
    rotX = glm::clamp(rotX - _TouchY * Sensitivity * dt, -kPitchLimit, kPitchLimit);
    rotY = _TouchX * Sensitivity * dt;
    _Xrotation = rotX;
}

void CameraLook::RotateCamera() {
    transform().setLocalRotation(glm::angleAxis(glm::radians(_Xrotation), kRight));
    if (!_Player || rotY == 0) return;
    // The turn also goes into the pose the body is drawn from between physics steps, so it shows now.
    Transform& body = _Player->transform();
    Quat turn = glm::angleAxis(glm::radians(rotY), body.up());
    body.setRotation(turn * body.rotation());
    body.previousRotation = glm::normalize(turn * body.previousRotation);
}

void CameraLook::SetRotationValues(Quat rotation) {
    world().log().info("Set rotation ({}, {}, {}, {})", rotation.x, rotation.y, rotation.z, rotation.w);
    transform().setRotation(rotation);
    Vec3 e = eulerFromQuat(rotation);
    float pitch = e.x > 180 ? e.x - 360 : e.x;
    rotX = glm::clamp(pitch, -kPitchLimit, kPitchLimit);
    _Xrotation = rotX;
    if (_Player) {
        // The body faces the rotation's heading; the camera keeps only the pitch.
        _Player->transform().setRotation(glm::angleAxis(glm::radians(e.y), kUp));
        transform().setLocalRotation(glm::angleAxis(glm::radians(_Xrotation), kRight));
    }
}

}  // namespace hb
