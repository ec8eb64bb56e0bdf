// The camera of a player who is dead or not yet in: it orbits one of the other players (objects
// tagged "Remote"), follows smoothly, keeps itself in front of walls and turns round its target with
// the look pad. With nothing to follow it stays put and looks again every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Camera;

class Spectator final : public Component {
    HB_COMPONENT(Spectator)

    Handle<Camera> camera;
    float DistanceAway = 4;
    float DistanceUp = 1.5f;
    float smooth = 4;
    float rotateAround = 70;
    float rotationSpeed = 180;
    Vec3 offset{0, 1, 0};
    Handle<Object> target;
    std::string targetTag = "Remote";
    int CamOcclusion = -1;
    float cameraHeight = 55;
    float cameraPan = 0;
    Vec3 camPosition{0};
    Vec3 camMask{0};
    bool canChangeTarget = true;
    bool canUpdate = true;
    std::vector<Handle<Object>> otherPlayers;

    // The room's menu hears the name of a player picked at random.
    Signal<const std::string&> OnSpectatePlayer;

    void SetTarget(Object* newTarget);
    void FindTarget();
    void FindTarget(const std::string& targetName);

    void onDisable() override { canUpdate = false; }
    // Switched on, it starts at its place by the target rather than flying in from where it was left.
    void onEnable() override { snap_ = true; }
    void lateUpdate() override;

    static constexpr float kWallGap = 0.5f;  // metres kept in front of what blocks the view
    static constexpr float kHeightLimit = 5;

  private:
    bool snap_ = true;
};

}  // namespace hb
