// What the local player's camera looks at: the first collider along its forward direction, and the
// player whose body that is (a collider tagged "Blood"). The modes' name, catch and kill rays use it.
#pragma once

namespace hb {

class PlayerNetworkController;
class RoomMultiplayerMenu;

struct LookedAtPlayer {
    PlayerNetworkController* player = nullptr;  // null when the ray meets no player's body
    float distance = 0;
    bool cameraExists = false;  // false while the local player has no camera to look from
};

LookedAtPlayer lookedAtPlayer(RoomMultiplayerMenu& menu, float length);

}  // namespace hb
