// First-person look: the look pad (or the captured mouse) pitches the camera and turns the whole
// player body. Every frame's turn is applied once, in that frame, so the turn rate does not depend
// on the frame rate and the view answers at once; the motor reads the body's facing in its steps.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace hb {

class Object;

class CameraLook final : public Component {
    HB_COMPONENT(CameraLook)

    // The player rig's fields keep their established names, leading underscore and all.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    Object* _Player = nullptr;
    float rotX = 0;         // accumulated pitch, degrees (positive looks down)
    float rotY = 0;         // this frame's yaw step, degrees
    float Sensitivity = 0;  // degrees per second per unit of pad axis
    float _TouchX = 0, _TouchY = 0;
    float _Xrotation = 0;
    bool _CanRotateCamera = true;
    // NOLINTEND(bugprone-reserved-identifier)

    static constexpr float kSensitivityScale = 110;  // the settings' sensitivity to degrees per second
    static constexpr float kPitchLimit = 90;

    void awake() override;
    void update() override;

    void GetTouchInput();
    void SetRotationValues();
    void RotateCamera();
    // Spawning: the camera takes this world rotation and the pitch restarts from it.
    void SetRotationValues(Quat rotation);
    void SetRecoil(Quat rotation) { SetRotationValues(rotation); }
};

}  // namespace hb
