// The name of the player under the crosshair, for the modes that show it (the hunger games and the
// two social rooms): a short look ray from the local player's camera; a body part of a player shows
// that player's display name, anything else clears it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class RoomMultiplayerMenu;
class Text;

class PlayerNameLook final : public Component {
    HB_COMPONENT(PlayerNameLook)
  public:
    float otherPlayerRaycastLength = 12;
    Handle<Text> otherPlayerName;
    Handle<Object> otherPlayer;  // the root of the player looked at

    // One look, each frame while a mode that shows names runs.
    void UpdateOtherPlayerName(RoomMultiplayerMenu& menu);
    void Clear();
};

}  // namespace hb
