// The state that the murder-like modes give a player object, shown alike on every copy: the murder
// disguise (an alias and a clothes colour that stand in for the player's own), the outline that lets
// partners of the second side see each other, the identification of a dead body in the traitor hunt,
// and the teleport of a player.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "protocol/room/messages.h"

namespace hb {

class Object;
class PlayerNetworkController;

class MurderPlayerState {
  public:
    explicit MurderPlayerState(PlayerNetworkController& player) : player_(player) {}

    // On the owner's copy: the disguise the master assigned ("ColorId" and "SubName"), or a new one
    // written to the own properties first; every copy then wears it.
    void SetupMurderPlayer();
    void SetupMurderPlayer(int colorId, const std::string& name);
    // On every copy. An unknown colour id is ignored.
    void NetSetupMurderPlayer(int colorId, std::string name);

    // The partner outline: on only when this copy and the local player are both of the second side.
    void UpdateHighlight();
    void SetHighlight(bool active);

    // The traitor hunt's body search: every copy marks the body found and tells who found it.
    void IdentifyBody();
    void NetIdentifyBody(const std::string& nameOfFounder);

    // Teleports the player: at once on the owner's copy, else through the owner.
    void MovePlayer(const Object& moveTo);
    void NetMovePlayer(Vec3 position, Quat rotation);

    std::string subName;
    int currentColorId = -1;
    Color playerCurrentCustomColor{1, 1, 1, 1};
    bool changedMaterial = false;

  private:
    void movePlayer(Vec3 position, Quat rotation);
    PlayerNetworkController& player_;
};

}  // namespace hb
