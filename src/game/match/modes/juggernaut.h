// Juggernaut: one heavily armoured player (team 2) against everyone else (team 1). Every copy shows
// the juggernaut outlined through walls; each player sees the panel of his side. The others win by
// bringing the juggernaut down, the juggernaut by outlasting them or the clock.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;

class JuggernautSettings final : public Component {
    HB_COMPONENT(JuggernautSettings)
  public:
    std::vector<Handle<Object>> juggernautRoles;  // role panels: 0 the others, 1 the juggernaut
};

class JuggernautRules final : public ModeRules {
  public:
    using ModeRules::ModeRules;

    void spawned() override { OnPlayerCreatedJuggernaut(); }
    void roleApplied(PlayerNetworkController& player) override;
    void OnPlayerCreatedJuggernaut();
};

}  // namespace hb
