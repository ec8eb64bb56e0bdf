// The player's state in hide and seek, juggernaut and impostor, kept alike on every copy: whether this
// player catches hiders (a seeker), the catching volume that a seeker carries, the outline that shows
// the juggernaut through walls, and the colour that an impostor-room player wears. The role's set-up
// on each copy calls these, so a newcomer who receives the role sees the same.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;
class Outline;
class PlayerNetworkController;

class SeekersPlayerState final : public Component {
    HB_COMPONENT(SeekersPlayerState)
  public:
    // Authored on the player template.
    Handle<Object> playerCatcher;     // the seeker's catching volume, active for team 2 only
    Handle<Outline> highlightEffect;  // the outline seen through walls

    // State.
    bool canCatch = false;  // the local seeker catches hiders by looking at them
    Color playerCurrentCustomColor{1, 1, 1, 1};

    // Hide and seek: the team's clothes and, for a seeker, the catching volume.
    void SetHideAndSeekClothes(PlayerNetworkController& player);
    // Juggernaut: the outline on the juggernaut (team 2), off on everyone else.
    void OnCreatePlayerJuggernaut(PlayerNetworkController& player);
    void SetHighlight(bool active);
    // Impostor: the body wears the colour that the master gave this player.
    void SetCustomColor(PlayerNetworkController& player, Color color);

    static SeekersPlayerState* of(PlayerNetworkController& player);
};

}  // namespace hb
