#include "game/match/mode_rules.h"

#include "game/match/modes/death_match.h"
#include "game/match/modes/gifts_farming.h"
#include "game/match/modes/hunger_games.h"

namespace hb {

std::unique_ptr<ModeRules> ModeRules::create(GameType type, RoomMultiplayerMenu& menu) {
    switch (type) {
        case GameType::DeathMatch:
            return std::make_unique<DeathMatchRules>(menu, false);
        case GameType::TDM:
            return std::make_unique<DeathMatchRules>(menu, true);
        case GameType::HungerGames:
            return std::make_unique<HungerGamesRules>(menu);
        case GameType::GiftsFarming:
            return std::make_unique<GiftsFarmingRules>(menu);
        case GameType::JustChatting:
            return std::make_unique<JustChattingRules>(menu);
        default:
            return std::make_unique<ModeRules>(menu);
    }
}

}  // namespace hb
