#include "game/match/mode_rules.h"

#include "game/match/modes/death_match.h"
#include "game/match/modes/murder.h"
#include "game/match/modes/traitor_hunt.h"

namespace hb {

std::unique_ptr<ModeRules> ModeRules::create(GameType type, RoomMultiplayerMenu& menu) {
    switch (type) {
        case GameType::DeathMatch:
            return std::make_unique<DeathMatchRules>(menu, false);
        case GameType::TDM:
            return std::make_unique<DeathMatchRules>(menu, true);
        case GameType::Murder:
            return std::make_unique<MurderRules>(menu);
        case GameType::TTT:
            return std::make_unique<TraitorHuntRules>(menu);
        default:
            return std::make_unique<ModeRules>(menu);
    }
}

}  // namespace hb
