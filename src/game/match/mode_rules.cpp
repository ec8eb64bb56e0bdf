/*
 * Maps a room's game type to a newly made rules object, which the caller owns. Each rules object
 * keeps a reference to the menu passed in, so the menu must outlive it.
 */
#include "game/match/mode_rules.h"

#include "game/match/modes/death_match.h"
#include "game/match/modes/death_run.h"
#include "game/match/modes/gifts_farming.h"
#include "game/match/modes/hide_and_seek.h"
#include "game/match/modes/hunger_games.h"
#include "game/match/modes/impostor.h"
#include "game/match/modes/juggernaut.h"
#include "game/match/modes/murder.h"
#include "game/match/modes/prop_hunt.h"
#include "game/match/modes/traitor_hunt.h"

namespace hb {

std::unique_ptr<ModeRules> ModeRules::create(GameType type, RoomMultiplayerMenu& menu) {
    switch (type) {
        // Free-for-all and team deathmatch share one class; the flag is false for the first and
        // true for the second, and switches the team behaviour on.
        case GameType::DeathMatch:
            return std::make_unique<DeathMatchRules>(menu, false);
        case GameType::TDM:
            return std::make_unique<DeathMatchRules>(menu, true);
        case GameType::DeathRun:
            return std::make_unique<DeathRunRules>(menu);
        case GameType::PropHunt:
            return std::make_unique<PropHuntRules>(menu);
        case GameType::HideAndSeek:
            return std::make_unique<HideAndSeekRules>(menu);
        case GameType::Juggernaut:
            return std::make_unique<JuggernautRules>(menu);
        case GameType::Impostor:
            return std::make_unique<ImpostorRules>(menu);
        case GameType::Murder:
            return std::make_unique<MurderRules>(menu);
        case GameType::TTT:
            return std::make_unique<TraitorHuntRules>(menu);
        case GameType::HungerGames:
            return std::make_unique<HungerGamesRules>(menu);
        case GameType::GiftsFarming:
            return std::make_unique<GiftsFarmingRules>(menu);
        case GameType::JustChatting:
            return std::make_unique<JustChattingRules>(menu);
        // A type without a case still gets an object whose hooks do nothing, so the result is
        // never null and callers may use it unchecked. A new mode therefore needs a case here, or
        // it runs silently without rules.
        default:
            return std::make_unique<ModeRules>(menu);
    }
}

}  // namespace hb
