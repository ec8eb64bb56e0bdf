// Placing players. The master divides the room's players into the mode's two sides and gives each a
// role and a spawn place, as player properties; every client then (re)spawns its own player object
// from those properties into a team, a role and a spawn point, or makes it a spectator.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "game/match/game_settings.h"

namespace hb {

class Object;
class RoomMultiplayerMenu;

class Spawning {
  public:
    explicit Spawning(RoomMultiplayerMenu& menu) : menu_(menu) {}

    // (Re)spawns the local player into `team`; at its spawn place when `needChangePose`.
    void OnCreatePlayer(int team, bool needChangePose);
    void InstantiatePlayer();
    void SetPlayerTeam(int id);
    void SetPlayerRole();
    void SetSpawnPlace();
    void SetRoundStateSettings();
    void AllowControl(bool state);
    void SetSpectator(bool active);
    void SpectateRandomPlayer();
    // The spectator camera follows `target` (the own body after a death); the local player stops.
    void OnCreateCamera(Object& target);

    // At the round start of a mode that divides then: a player whose side or role changed is respawned.
    void RespawnIfMoved();
    // At the round start: control for roles that wait for it.
    void GiveControlAtRoundStart();

    // The role of that name (a later team's wins); the first role of team 0 when none has it.
    const Role& GetRoleByName(const std::string& roleName) const;
    // The first team of that name; 0 when none.
    int getTeamIdByName(const std::string& teamName) const;
    // The role of the local player's last spawn.
    const Role& currentRole() const;

    // Master.
    void DivideTeams();
    void SetSpawnPlacesBeforeDivide();
    // 0 to max - 1 in random order.
    std::vector<int> GetRandomPointsNumber(int max);

    // A late joiner's side: the smaller one, or either at random when they are even.
    int GetTeam();
    // A late joiner's own place in `team`: one that no other player spawning from the same points
    // holds, so that it does not come in inside someone (any place when all are held).
    void TakeFreePlace(int team);

  private:
    const GameSettings& settings() const;
    const Role& roleOrLast(const Teams& team, size_t index) const;
    // The spawn points that `role` spawns from in `team`; none for a role placed where it stands.
    const std::vector<Handle<Object>>* spawnPoints(const Role& role, int team) const;
    RoomMultiplayerMenu& menu_;
    std::string currentRoleName_;
};

}  // namespace hb
