#include "game/match/modes/juggernaut.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/seekers_player_state.h"
#include "game/match/room_multiplayer_menu.h"

namespace hb {

HB_DEFINE_COMPONENT(JuggernautSettings, "JuggernautSettings") {
    t.field("juggernautRoles", &JuggernautSettings::juggernautRoles);
}

void JuggernautRules::roleApplied(PlayerNetworkController& player) {
    if (auto* state = SeekersPlayerState::of(player)) state->OnCreatePlayerJuggernaut(player);
}

void JuggernautRules::OnPlayerCreatedJuggernaut() {
    auto* s = menu.object().get<JuggernautSettings>();
    auto* p = menu.Player ? menu.Player->get<PlayerNetworkController>() : nullptr;
    if (!s || !p) return;
    int team = p->currentRole.teamId;
    // Panel 0 for the others (team 1), panel 1 for the juggernaut (team 2), none for a spectator.
    for (size_t i = 0; i < s->juggernautRoles.size(); ++i)
        if (s->juggernautRoles[i])
            s->juggernautRoles[i]->setActive(team != 0 && static_cast<int>(i) == team - 1);
}

}  // namespace hb
