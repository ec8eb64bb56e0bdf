/*
 * Turns the team, role and spawn place stored per player in menu_.players() into a placed,
 * controllable player object on this client, and on the master writes those properties for the
 * whole room. DivideTeams moves nobody: it only stores its results, and RespawnIfMoved or a later
 * OnCreatePlayer applies them on each client. Between spawns, currentRoleName_ keeps the role the
 * object was set up with, so a role written since then shows up as a difference. Spectating runs
 * beside this path, by switching the spectator object on and, after a death, stopping the player
 * object.
 */
#include "game/match/spawning.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/match/display/match_display.h"
#include "game/match/map_settings.h"
#include "game/match/mode_rules.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/input_manager.h"
#include "game/player/orbit_camera.h"
#include "game/player/player_animation.h"

namespace hb {

namespace {
// Also the shortest permutation that is drawn, and the number of places assumed when a role has no
// list of points.
constexpr int kSpawnPlaces = 10;  // the places of one permutation
}

const GameSettings& Spawning::settings() const {
    return menu_.currentGameSettings;
}

// The order matters: SetPlayerRole reads the team id that SetPlayerTeam stores, and both
// SetSpawnPlace and SetRoundStateSettings read the role name that SetPlayerRole stores. Placing
// the player earlier would use the points of its previous role.
void Spawning::OnCreatePlayer(int team, bool needChangePose) {
    InstantiatePlayer();
    SetSpectator(false);
    SetPlayerTeam(team);
    SetPlayerRole();
    if (needChangePose) SetSpawnPlace();
    SetRoundStateSettings();
    menu_.SetVoiceChat(true);
    menu_.OnSpawnPlayer.raise();
    menu_.mode().spawned();
}

// An existing object is kept, so a respawn reuses it with a new team, role and place. A new one
// starts at the origin until SetSpawnPlace moves it.
void Spawning::InstantiatePlayer() {
    if (menu_.Player) return;
    menu_.Player = menu_.network().Instantiate(menu_.Controller, Vec3(0), Quat(1, 0, 0, 0), 0);
}

void Spawning::SetPlayerTeam(int id) {
    menu_.playerTeamId = id;
    menu_.playerTeam = settings().teamName(id);
    int me = menu_.localPlayer();
    std::string current = menu_.players().GetTeam(me);
    // A player who holds a side keeps it until the master's division or a team change writes another.
    if (current.empty() || current == settings().teamName(0)) menu_.players().SetTeam(me, menu_.playerTeam);
}

// The team must have at least one role, since back() on an empty list is undefined; DivideTeams
// checks this before it calls. With two roles, index 0 gives the first, and index 1 or 5 gives the
// second.
const Role& Spawning::roleOrLast(const Teams& team, size_t index) const {
    return index < team.roles.size() ? team.roles[index] : team.roles.back();
}

// A role already written for this player wins over the team's default, which is the last role in
// its list. A negative team id turns into a huge size_t and fails the bounds check.
void Spawning::SetPlayerRole() {
    int me = menu_.localPlayer();
    const auto& teams = settings().teams;
    auto id = static_cast<size_t>(menu_.playerTeamId);
    if (menu_.players().GetRole(me).empty() && id < teams.size() && !teams[id].roles.empty())
        menu_.players().SetRole(me, teams[id].roles.back().name);
    // The player object takes this role on every copy until the next spawn.
    currentRoleName_ = menu_.players().GetRole(me);
    if (menu_.Player)
        if (auto* player = menu_.Player->get<PlayerNetworkController>())
            player->SetupPlayer(currentRoleName_);
}

// Looks up the role stored at the last spawn, not the player's present property; RespawnIfMoved
// depends on that difference.
const Role& Spawning::currentRole() const {
    return GetRoleByName(currentRoleName_);
}

// Points into the map's own list, so the caller must not keep it beyond the map. Null means no
// map, a role without points, or a team-bound role outside teams 1 and 2: SetSpawnPlace then
// leaves the player where it is, and TakeFreePlace assumes kSpawnPlaces.
const std::vector<Handle<Object>>* Spawning::spawnPoints(const Role& role, int team) const {
    MapSettings* map = MapSettings::instance(menu_.world());
    if (!map) return nullptr;
    switch (role.spawnPointType) {
        case SpawnPointType::Custom:
            return settings().gameType == GameType::HungerGames ? &map->hungerGamesSpawnPoints
                                                                : &map->randomSpawnPoints;
        case SpawnPointType::All:
            return &map->randomSpawnPoints;
        case SpawnPointType::Team:
            if (team == 2) return &map->secondTeamSpawnPoints;
            if (team == 1) return &map->firstTeamSpawnPoints;
            return nullptr;
        case SpawnPointType::None:
            break;
    }
    return nullptr;
}

void Spawning::SetSpawnPlace() {
    if (!menu_.Player) return;
    const std::vector<Handle<Object>>* points = spawnPoints(currentRole(), menu_.playerTeamId);
    if (!points || points->empty()) return;
    // A place beyond the list (a map with fewer points than players) wraps round it.
    int place = std::max(0, menu_.players().GetSpawnPlace(menu_.localPlayer()));
    // With 4 points, place 11 lands on point 11 % 4 = 3. The caller has ruled out an empty list,
    // which would divide by zero here.
    Object* point = (*points)[static_cast<size_t>(place) % points->size()].get();
    if (!point) return;
    if (auto* player = menu_.Player->get<PlayerNetworkController>()) {
        player->SetSpawnPosition(*point);
    } else {
        menu_.Player->transform().setPosition(point->transform().position());
        menu_.Player->transform().setRotation(point->transform().rotation());
    }
}

void Spawning::TakeFreePlace(int team) {
    // The role that the spawn into `team` will give, as SetPlayerRole chooses it.
    int me = menu_.localPlayer();
    const auto& teams = settings().teams;
    std::string roleName = menu_.players().GetRole(me);
    if (roleName.empty() && static_cast<size_t>(team) < teams.size() &&
        !teams[static_cast<size_t>(team)].roles.empty())
        roleName = teams[static_cast<size_t>(team)].roles.back().name;
    const Role& role = GetRoleByName(roleName);
    const std::vector<Handle<Object>>* points = spawnPoints(role, team);
    int count = points && !points->empty() ? static_cast<int>(points->size()) : kSpawnPlaces;
    // The places held by those who spawn from the same list: the side's players, or everyone on a
    // side when the list is shared.
    bool shared = role.spawnPointType != SpawnPointType::Team;
    std::vector<bool> held(static_cast<size_t>(count), false);
    for (int p : menu_.roomPlayers()) {
        if (p == me) continue;
        std::string side = menu_.players().GetTeam(p);
        // Spectators carry the name of team 0, so they and players without a side hold no place.
        if (side.empty() || side == settings().teamName(0)) continue;
        if (!shared && side != settings().teamName(team)) continue;
        int place = menu_.players().GetSpawnPlace(p);
        // Wraps as SetSpawnPlace does, so that places are compared by the point they lead to: with
        // 10 points, place 12 holds point 2. The local player was skipped above, so its old place
        // can be drawn again.
        if (place >= 0) held[static_cast<size_t>(place % count)] = true;
    }
    std::vector<int> free;
    for (int i = 0; i < count; ++i)
        if (!held[static_cast<size_t>(i)]) free.push_back(i);
    int place =
        free.empty()
            ? menu_.world().random().range(0, count - 1)
            : free[static_cast<size_t>(menu_.world().random().range(0, static_cast<int>(free.size()) - 1))];
    menu_.players().SetSpawnPlace(me, place);
}

void Spawning::SetRoundStateSettings() {
    switch (menu_.roundState) {
        case RoundState::WaitPlayer:
        case RoundState::PlayRound:
            AllowControl(true);
            break;
        case RoundState::StartRound:
            // The other roles stay still through the pre-round and get control from
            // GiveControlAtRoundStart. A player who spawns during PlayRound gets it at once,
            // whatever its role says.
            AllowControl(currentRole().whenCanControl == WhenCanControl::BeforeStartRound);
            // A role that waits in the dark (the seekers) learns it here: the pre-round's roles are
            // given after its start, so the state change alone came too early to know.
            if (currentRole().fadeScreenBeforeRound)
                menu_.display().FadeScreen(true, menu_.GetTranslate(currentRole().statusText));
            break;
        case RoundState::EndRound:
            AllowControl(false);
            break;
        case RoundState::None:
            break;
    }
}

// Control is held in three places, which have to agree: the network controller, the animation and
// the input. A component that is absent is skipped.
void Spawning::AllowControl(bool state) {
    if (!menu_.Player) return;
    if (auto* player = menu_.Player->get<PlayerNetworkController>()) player->AllowControlPlayer(state);
    if (auto* animation = menu_.Player->getInChildren<PlayerAnimation>(true))
        animation->activeControl = state;
    if (auto* input = menu_.Player->getInChildren<InputManager>(true)) input->enableControl = state;
}

// Leaving the spectator view does not bring voice chat back; OnCreatePlayer does that itself.
void Spawning::SetSpectator(bool active) {
    if (active) menu_.SetVoiceChat(false);
    if (menu_.spectator) menu_.spectator->object().setActive(active);
}

// Writing team 0's name gives up the side, so GetTeam and TakeFreePlace stop counting this player
// and the next SetPlayerTeam may write a new side.
void Spawning::SpectateRandomPlayer() {
    menu_.players().SetTeam(menu_.localPlayer(), settings().teamName(0));
    if (menu_.spectator) menu_.spectator->FindTarget();
    SetSpectator(true);
    menu_.mode().spectating();
}

// Unlike SpectateRandomPlayer, this leaves the team property alone, so a dead player still counts
// for its side.
void Spawning::OnCreateCamera(Object& target) {
    if (menu_.spectator) menu_.spectator->SetTarget(&target);
    SetSpectator(true);
    if (menu_.Player)
        if (auto* player = menu_.Player->get<PlayerNetworkController>()) player->SpectatePlayer();
    menu_.mode().spectating();
}

void Spawning::RespawnIfMoved() {
    int me = menu_.localPlayer();
    const Role& role = currentRole();
    std::string team = menu_.players().GetTeam(me);
    // The role the player was spawned with against what the master's division wrote since.
    if (settings().teamName(role.teamId) != team || role.name != menu_.players().GetRole(me))
        OnCreatePlayer(getTeamIdByName(team), true);
}

void Spawning::GiveControlAtRoundStart() {
    if (menu_.Player && currentRole().whenCanControl == WhenCanControl::AfterStartRound) AllowControl(true);
}

const Role& Spawning::GetRoleByName(const std::string& roleName) const {
    // Static, so the returned reference stays valid after the call. It is returned when no role
    // matches and team 0 is missing or has no roles.
    static const Role none;
    const auto& teams = settings().teams;
    const Role* found = !teams.empty() && !teams[0].roles.empty() ? &teams[0].roles[0] : &none;
    for (const Teams& team : teams) {
        for (const Role& role : team.roles) {
            if (role.name == roleName) {
                found = &role;
                // Leaves only the inner loop; the search goes on through the later teams, which is
                // why a later match replaces this one.
                break;
            }
        }
    }
    return *found;
}

int Spawning::getTeamIdByName(const std::string& teamName) const {
    const auto& teams = settings().teams;
    for (size_t i = 0; i < teams.size(); ++i)
        if (teams[i].teamName == teamName) return static_cast<int>(i);
    return 0;
}

// Draws without replacement, so no number repeats. For max 3, drawing index 1 from {0, 1, 2} gives
// 1 and leaves {0, 2} for the next draw. A max of 0 or less gives an empty list.
std::vector<int> Spawning::GetRandomPointsNumber(int max) {
    std::vector<int> left;
    left.reserve(static_cast<size_t>(std::max(max, 0)));
    for (int i = 0; i < max; ++i) left.push_back(i);
    std::vector<int> out;
    while (!left.empty()) {
        int at = menu_.world().random().range(0, static_cast<int>(left.size()) - 1);
        out.push_back(left[static_cast<size_t>(at)]);
        left.erase(left.begin() + at);
    }
    return out;
}

void Spawning::DivideTeams() {
    if (!menu_.isMaster()) return;
    const GameSettings& s = settings();
    // Sides are teams 1 and 2, and each needs a role for roleOrLast; otherwise nothing is written
    // and teamsDivided is not called.
    if (s.teams.size() < 3 || s.teams[1].roles.empty() || s.teams[2].roles.empty()) return;
    std::vector<int> players = menu_.roomPlayers();
    menu_.mode().dividingTeams(players);
    auto count = static_cast<int>(players.size());
    // Beyond ten players the places go on past the permutation, so that none repeats.
    std::vector<int> places = GetRandomPointsNumber(std::max(kSpawnPlaces, count));
    // Places within a side in random order: the rank of each player's draw among the side's draws,
    // so a side of n fills its first n points, shuffled.
    auto rankWithin = [&](size_t begin, size_t end, size_t at) {
        // If the side's draws are 7, 2 and 9, its players get places 1, 0 and 2. The draws are
        // distinct, so no two ranks are equal.
        int rank = 0;
        for (size_t j = begin; j < end; ++j)
            if (places[j] < places[at]) ++rank;
        return rank;
    };
    // Size of the second side. An even split rounds down, so 5 players give 2 against 3, and a
    // lone player goes to the first side. In the remaining modes the second side has 1 player
    // below 7 and 2 from 7 on.
    int second = 0;
    if (s.gameType == GameType::Juggernaut)
        second = 1;
    else if (s.gameType == GameType::TDM || s.gameType == GameType::Liquidation)
        second = count >= 2 ? count / 2 : 0;
    else
        second = count < 7 ? 1 : 2;
    // In an empty room this brings 1 down to 0, so the loop below never draws from an empty list.
    second = std::min(second, count);
    auto& props = menu_.players();
    // Picks the second side's players at random. Here k numbers the seat, which sets place and
    // role, while at is only the position in the shrinking list; erasing the player keeps it from
    // being picked twice or joining the first side.
    for (int k = 0; k < second; ++k) {
        int at = menu_.world().random().range(0, static_cast<int>(players.size()) - 1);
        int p = players[static_cast<size_t>(at)];
        if (s.spawnNumber == SpawnPointNumber::AllRandom)
            props.SetSpawnPlace(p, places[static_cast<size_t>(k)]);
        if (s.spawnNumber == SpawnPointNumber::Teams) props.SetSpawnPlace(p, k);
        if (s.spawnNumber == SpawnPointNumber::TeamsRandom)
            props.SetSpawnPlace(p, rankWithin(0, static_cast<size_t>(second), static_cast<size_t>(k)));
        props.SetRole(p, roleOrLast(s.teams[2], static_cast<size_t>(k)).name);
        props.SetTeam(p, s.teams[2].teamName);
        players.erase(players.begin() + at);
    }
    // Whoever is left forms the first side, in list order, so the roles go out in that order.
    // Their draws start at index second: with second = 2, the first of them takes places[2], which
    // nobody on the other side has.
    for (size_t i = 0; i < players.size(); ++i) {
        int p = players[i];
        if (s.spawnNumber == SpawnPointNumber::AllRandom)
            props.SetSpawnPlace(p, places[static_cast<size_t>(second) + i]);
        if (s.spawnNumber == SpawnPointNumber::Teams) props.SetSpawnPlace(p, static_cast<int>(i));
        if (s.spawnNumber == SpawnPointNumber::TeamsRandom)
            props.SetSpawnPlace(p, rankWithin(static_cast<size_t>(second), static_cast<size_t>(count),
                                              static_cast<size_t>(second) + i));
        props.SetTeam(p, s.teams[1].teamName);
        props.SetRole(p, roleOrLast(s.teams[1], i).name);
    }
    menu_.mode().teamsDivided();
}

// Gives everyone a distinct place and the first side's last role, replacing any role they had, but
// leaves the team property unchanged. The permutation is at least as long as the player list, so
// places[i] stays in range.
void Spawning::SetSpawnPlacesBeforeDivide() {
    if (!menu_.isMaster()) return;
    const GameSettings& s = settings();
    std::vector<int> players = menu_.roomPlayers();
    std::vector<int> places = GetRandomPointsNumber(std::max(kSpawnPlaces, static_cast<int>(players.size())));
    for (size_t i = 0; i < players.size(); ++i) {
        menu_.players().SetSpawnPlace(players[i], places[i]);
        if (s.teams.size() > 1 && !s.teams[1].roles.empty())
            menu_.players().SetRole(players[i], s.teams[1].roles.back().name);
    }
}

// Counts by the team property, so players without a side or on team 0 count for neither. With 3
// against 2 it returns 2; with 2 against 2 it draws one.
int Spawning::GetTeam() {
    int first = 0, second = 0;
    for (int p : menu_.roomPlayers()) {
        std::string team = menu_.players().GetTeam(p);
        if (team == settings().teamName(1)) ++first;
        if (team == settings().teamName(2)) ++second;
    }
    if (first == second) return menu_.world().random().range(1, 2);
    return first < second ? 1 : 2;
}

}  // namespace hb
