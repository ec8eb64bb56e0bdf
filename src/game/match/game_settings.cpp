/*
 * Binds the rules of a mode to the keys under which the match scene stores them, and looks up team
 * names. The records nest: a GameSettings holds Teams and each of these holds Role records. Every
 * fields function describes one level, so a new member is read from the scene only once it is
 * bound here as well.
 */
#include "game/match/game_settings.h"

namespace hb {

void Role::fields(RecordBuilder<Role>& b) {
    b.field("name", &Role::name)
        .field("teamId", &Role::teamId)
        .field("color", &Role::color)
        .field("weaponsId", &Role::weaponsId)
        .field("health", &Role::health)
        .field("whenCanControl", &Role::whenCanControl)
        .field("whatDoAfterDie", &Role::whatDoAfterDie)
        .field("spawnPointType", &Role::spawnPointType)
        .field("fadeScreenBeforeRound", &Role::fadeScreenBeforeRound)
        .field("statusText", &Role::statusText);
}

void Teams::fields(RecordBuilder<Teams>& b) {
    b.field("teamName", &Teams::teamName).field("teamColor", &Teams::teamColor).field("roles", &Teams::roles);
}

// The strings are data keys and follow the members' spelling, including "enabelDamageBeforeRound"
// and "teamWinerIdWhenTimeEnded". Changing one here without changing the authored data breaks the
// match between the two.
void GameSettings::fields(RecordBuilder<GameSettings>& b) {
    b.field("gameType", &GameSettings::gameType)
        .field("haveBeforeRoundTime", &GameSettings::haveBeforeRoundTime)
        .field("availableMaps", &GameSettings::availableMaps)
        .field("roundsCount", &GameSettings::roundsCount)
        .field("roundTime", &GameSettings::roundTime)
        .field("timeBeforeRound", &GameSettings::timeBeforeRound)
        .field("timeAfterRound", &GameSettings::timeAfterRound)
        .field("endWhenOneTeamLeft", &GameSettings::endWhenOneTeamLeft)
        .field("endWhenTimeEnded", &GameSettings::endWhenTimeEnded)
        .field("endWhenOnePlayerLeft", &GameSettings::endWhenOnePlayerLeft)
        .field("teamWinerIdWhenTimeEnded", &GameSettings::teamWinerIdWhenTimeEnded)
        .field("enableCustomization", &GameSettings::enableCustomization)
        .field("enableWeapons", &GameSettings::enableWeapons)
        .field("killMessageType", &GameSettings::killMessageType)
        .field("canJoinWhenPlayRound", &GameSettings::canJoinWhenPlayRound)
        .field("teamToJoinId", &GameSettings::teamToJoinId)
        .field("enabelDamageBeforeRound", &GameSettings::enabelDamageBeforeRound)
        .field("enableDamageAfterRound", &GameSettings::enableDamageAfterRound)
        .field("howSpawnPlayers", &GameSettings::howSpawnPlayers)
        .field("spawnNumber", &GameSettings::spawnNumber)
        .field("howDamageWork", &GameSettings::howDamageWork)
        .field("spectateType", &GameSettings::spectateType)
        .field("teams", &GameSettings::teams)
        .field("UI", &GameSettings::UI)
        .field("availableButtons", &GameSettings::availableButtons)
        .field("enableHealthBar", &GameSettings::enableHealthBar)
        .field("enableRun", &GameSettings::enableRun)
        .field("canPlayAlone", &GameSettings::canPlayAlone)
        .field("playersToStartRound", &GameSettings::playersToStartRound);
}

// The result is a reference, so the empty fallback is a static that outlives the call. A real name
// refers into the teams vector and holds only while that vector is unchanged. With three teams, 0
// to 2 give their names, while -1 and 3 give the empty string.
const std::string& GameSettings::teamName(int team) const {
    static const std::string none;
    return team >= 0 && static_cast<size_t>(team) < teams.size() ? teams[static_cast<size_t>(team)].teamName
                                                                 : none;
}

}  // namespace hb
