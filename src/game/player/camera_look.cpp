#include "game/player/camera_look.h"

#include <cmath>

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
    // Heading and pitch from where the rotation looks, so any rotation (a spawn point turned round, an
    // aim up or down) splits into the body's yaw and the camera's pitch the same way.
    Vec3 f = rotation * kForward;
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    float pitch = glm::degrees(-std::asin(glm::clamp(f.y, -1.0f, 1.0f)));  // positive looks down
    rotX = glm::clamp(pitch, -kPitchLimit, kPitchLimit);
    _Xrotation = rotX;
    if (_Player) {
        _Player->transform().setRotation(glm::angleAxis(glm::radians(yaw), kUp));
        transform().setLocalRotation(glm::angleAxis(glm::radians(_Xrotation), kRight));
    } else {
        transform().setRotation(glm::angleAxis(glm::radians(yaw), kUp) *
                                glm::angleAxis(glm::radians(_Xrotation), kRight));
    }
}

}  // namespace hb
