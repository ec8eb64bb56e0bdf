/*
 * Switches a player's catching ability, outline and body colour by mode. Team 2 decides both the
 * catching and the outline, so currentRole must be set before these methods are called. The two
 * handles are optional, and an empty one skips its effect.
 */
#include "game/match/player/seekers_player_state.h"

#include "engine/render/outline.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "game/match/player/player_network_controller.h"

namespace hb {

namespace {
constexpr int kSeekersTeam = 2;
}

HB_DEFINE_COMPONENT(SeekersPlayerState, "SeekersPlayerState") {
    t.field("playerCatcher", &SeekersPlayerState::playerCatcher)
        .field("highlightEffect", &SeekersPlayerState::highlightEffect);
}

// Null when the player's object has no such component.
SeekersPlayerState* SeekersPlayerState::of(PlayerNetworkController& player) {
    return player.object().get<SeekersPlayerState>();
}

void SeekersPlayerState::SetHideAndSeekClothes(PlayerNetworkController& player) {
    player.appearance().SetColoredTeamClothes();
    // Written for both outcomes, so a player who stops being a seeker also loses the ability and
    // the volume.
    bool seeker = player.currentRole.teamId == kSeekersTeam;
    canCatch = seeker;
    if (playerCatcher) playerCatcher->setActive(seeker);
}

void SeekersPlayerState::OnCreatePlayerJuggernaut(PlayerNetworkController& player) {
    SetHighlight(player.currentRole.teamId == kSeekersTeam);
}

void SeekersPlayerState::SetHighlight(bool active) {
    if (highlightEffect) highlightEffect->setEnabled(active);
}

void SeekersPlayerState::SetCustomColor(PlayerNetworkController& player, Color color) {
    playerCurrentCustomColor = color;
    player.appearance().SetNewColor(CustomizationType::Body, color);
}

}  // namespace hb
