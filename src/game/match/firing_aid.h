// The automatic firing aid of the "Easy" rooms: when the view rests on another player within the held
// weapon's reach, it fires for the player. Out of reach, the crosshair greys and tells the distance.
#pragma once

#include "engine/scene/handle.h"

namespace hb {

class PlayerNetworkController;
class RoomMultiplayerMenu;

class FiringAid {
  public:
    explicit FiringAid(RoomMultiplayerMenu& menu) : menu_(menu) {}

    bool avtoShooting = true;
    float autoShootingLength = 12;       // the held weapon's reach
    float autoShootingCheckLength = 25;  // the look ray's length
    Handle<PlayerNetworkController> playerToShoot;

    // On exactly when the room's sub-mode is "Easy".
    void CheckAutoShooting();
    // One step, each frame of the modes that use it.
    void AutoShooting();
    void UpdateAutoShootingRange();
    void SetCroshair(bool normal, float distance);

  private:
    RoomMultiplayerMenu& menu_;
};

}  // namespace hb
