#include "game/match/mode_rules.h"

#include "game/match/modes/death_match.h"
#include "game/match/modes/death_run.h"
#include "game/match/modes/prop_hunt.h"

namespace hb {

std::unique_ptr<ModeRules> ModeRules::create(GameType type, RoomMultiplayerMenu& menu) {
    switch (type) {
        case GameType::DeathMatch:
            return std::make_unique<DeathMatchRules>(menu, false);
        case GameType::TDM:
            return std::make_unique<DeathMatchRules>(menu, true);
        case GameType::DeathRun:
            return std::make_unique<DeathRunRules>(menu);
        case GameType::PropHunt:
            return std::make_unique<PropHuntRules>(menu);
        default:
            return std::make_unique<ModeRules>(menu);
    }
}

}  // namespace hb
