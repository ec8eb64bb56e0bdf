// The rules of a game mode as the match scene authors them: its teams and their roles, its round
// lengths and end conditions, who may hurt whom and how players are placed. The match controller
// picks the record of the room's mode; every other part of the match reads it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

namespace hb {

class Object;

// The mode's key everywhere: the room property "GameMode", the music prefix, the layout tag, the
// rules key and the game argument of the played-time and result reports.
enum class GameType {
    HideAndSeek,
    ZombieEscape,
    DeathRun,
    Slender,
    Murder,
    TTT,
    DeathMatch,
    HungerGames,
    PropHunt,
    GiftsFarming,
    TDM,
    JustChatting,
    ArmsRace,
    Liquidation,
    Wingman,
    Juggernaut,
    Impostor,
};
template <>
struct EnumNames<GameType> {
    static constexpr std::array<std::string_view, 17> names{
        "HideAndSeek", "ZombieEscape", "DeathRun", "Slender",      "Murder",  "TTT",
        "DeathMatch",  "HungerGames",  "PropHunt", "GiftsFarming", "TDM",     "JustChatting",
        "ArmsRace",    "Liquidation",  "Wingman",  "Juggernaut",   "Impostor"};
};

// The phases of a round, exchanged between clients by name.
enum class RoundState { None, WaitPlayer, StartRound, PlayRound, EndRound };
template <>
struct EnumNames<RoundState> {
    static constexpr std::array<std::string_view, 5> names{"None", "WaitPlayer", "StartRound", "PlayRound",
                                                           "EndRound"};
};

enum class HowSpawnPlayers { SpawnThenDivide, SpawnAndDivide, DontDivide };
template <>
struct EnumNames<HowSpawnPlayers> {
    static constexpr std::array<std::string_view, 3> names{"SpawnThenDivide", "SpawnAndDivide", "DontDivide"};
};

enum class SpawnPointNumber { Teams, TeamsRandom, All, AllRandom };
template <>
struct EnumNames<SpawnPointNumber> {
    static constexpr std::array<std::string_view, 4> names{"Teams", "TeamsRandom", "All", "AllRandom"};
};

enum class HowDamageWork { DisableDamageOnSameTeams, DisableDamage, EnableDamage };
template <>
struct EnumNames<HowDamageWork> {
    static constexpr std::array<std::string_view, 3> names{"DisableDamageOnSameTeams", "DisableDamage",
                                                           "EnableDamage"};
};

enum class SpawnPointType { Team, All, Custom, None };
template <>
struct EnumNames<SpawnPointType> {
    static constexpr std::array<std::string_view, 4> names{"Team", "All", "Custom", "None"};
};

enum class WhatDoAfterDie { ChangeTeam, ShowDie, Respawn };
template <>
struct EnumNames<WhatDoAfterDie> {
    static constexpr std::array<std::string_view, 3> names{"ChangeTeam", "ShowDie", "Respawn"};
};

enum class WhenCanControl { BeforeStartRound, AfterStartRound };
template <>
struct EnumNames<WhenCanControl> {
    static constexpr std::array<std::string_view, 2> names{"BeforeStartRound", "AfterStartRound"};
};

enum class KillMessageType { None, Standart, Simple };
template <>
struct EnumNames<KillMessageType> {
    static constexpr std::array<std::string_view, 3> names{"None", "Standart", "Simple"};
};

enum class SpectateType { None, Change };
template <>
struct EnumNames<SpectateType> {
    static constexpr std::array<std::string_view, 2> names{"None", "Change"};
};

// The member name of an enumeration value, and back (nothing for an unknown name).
template <class E>
std::string_view enumName(E value) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::string_view();
}
template <class E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// One role of a team: what its players carry, how much they endure and where they appear.
struct Role {
    std::string name;  // written to the player property "Role"
    int teamId = 0;
    Color color{1, 1, 1, 1};
    std::vector<int> weaponsId;
    int health = 100;
    WhenCanControl whenCanControl = WhenCanControl::BeforeStartRound;
    WhatDoAfterDie whatDoAfterDie = WhatDoAfterDie::ShowDie;
    SpawnPointType spawnPointType = SpawnPointType::Team;
    bool fadeScreenBeforeRound = false;
    std::string statusText;  // translation key shown on that fade
    static void fields(RecordBuilder<Role>& b);
};

// One team; its last role is its default role.
struct Teams {
    std::string teamName;  // written to the player property "TeamName"
    Color teamColor{1, 1, 1, 1};
    std::vector<Role> roles;
    static void fields(RecordBuilder<Teams>& b);
};

struct GameSettings {
    GameType gameType = GameType::HideAndSeek;
    bool haveBeforeRoundTime = false;
    std::vector<int> availableMaps;  // indices into the controller's `maps` for the map vote
    int roundsCount = 1;
    int roundTime = 0;        // seconds of PlayRound
    int timeBeforeRound = 0;  // seconds of the pre-round timer
    int timeAfterRound = 0;   // seconds of EndRound; 0 or less: no timer
    bool endWhenOneTeamLeft = false;
    bool endWhenTimeEnded = false;
    bool endWhenOnePlayerLeft = false;
    int teamWinerIdWhenTimeEnded = 0;  // 0 no one, 1 the first side, 2 the second side
    bool enableCustomization = true;
    bool enableWeapons = true;
    KillMessageType killMessageType = KillMessageType::None;
    bool canJoinWhenPlayRound = false;
    int teamToJoinId = 0;
    bool enabelDamageBeforeRound = false;
    bool enableDamageAfterRound = false;
    HowSpawnPlayers howSpawnPlayers = HowSpawnPlayers::SpawnThenDivide;
    SpawnPointNumber spawnNumber = SpawnPointNumber::Teams;
    HowDamageWork howDamageWork = HowDamageWork::DisableDamageOnSameTeams;
    SpectateType spectateType = SpectateType::None;
    // 0 the players on no side (spectators), 1 the first side, 2 the second side.
    std::vector<Teams> teams;
    Handle<Object> UI;  // the mode's own heads-up display
    std::vector<int> availableButtons;
    bool enableHealthBar = false;
    bool enableRun = false;
    bool canPlayAlone = false;
    int playersToStartRound = 2;
    static void fields(RecordBuilder<GameSettings>& b);

    // The team's name, or empty when the mode has no such team.
    const std::string& teamName(int team) const;
};

}  // namespace hb
