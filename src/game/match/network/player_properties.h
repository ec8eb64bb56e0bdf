// Typed access to the players' and the room's custom properties of the match. A player is named by
// its actor number in the room. Counters are read and written back by the player's own client only,
// so their updates never race; the service enforces who may write what.
#pragma once

#include <string>

#include "online/rooms/room_client.h"

namespace hb {

class PlayerProperties {
  public:
    explicit PlayerProperties(online::RoomClient& rooms) : rooms_(rooms) {}

    std::string GetId(int player) const { return text(player, "BackendId"); }
    void SetId(int player, const std::string& id) { set(player, "BackendId", id); }
    std::string GetTeam(int player) const { return text(player, "TeamName"); }
    void SetTeam(int player, const std::string& teamName) { set(player, "TeamName", teamName); }
    std::string GetRole(int player) const { return text(player, "Role"); }
    void SetRole(int player, const std::string& role) { set(player, "Role", role); }
    int GetSpawnPlace(int player) const { return number(player, "Place"); }
    void SetSpawnPlace(int player, int place) { set(player, "Place", place); }
    int GetKills(int player) const { return number(player, "Kills"); }
    void SetPlusKill(int player) { set(player, "Kills", GetKills(player) + 1); }
    int GetDeaths(int player) const { return number(player, "Deaths"); }
    void SetPlusDeath(int player) { set(player, "Deaths", GetDeaths(player) + 1); }
    int GetPointsCount(int player) const { return number(player, "Points"); }
    void AddPoints(int player, int points) { set(player, "Points", GetPointsCount(player) + points); }
    int GetEvidenceCount(int player) const { return number(player, "Evidence"); }
    void SetEvidenceCount(int player, int count) { set(player, "Evidence", count); }
    void SetPlusEvidence(int player) { set(player, "Evidence", GetEvidenceCount(player) + 1); }
    int GetPing(int player) const { return number(player, "Ping"); }
    // The local player's round-trip time to the service, in milliseconds.
    void UpdatePing(int player);
    int GetColorId(int player) const { return number(player, "ColorId"); }
    void SetColorId(int player, int colorId) { set(player, "ColorId", colorId); }
    std::string GetSubName(int player) const { return text(player, "SubName"); }
    void SetSubName(int player, const std::string& name) { set(player, "SubName", name); }
    bool isDead(int player) const;
    void SetIsDead(int player, bool state);
    std::string GetDisplayName(int player) const { return text(player, "DisplayName"); }
    void SetDisplayName(int player, const std::string& name);
    // Kills, deaths, ping and points, as four updates in that order.
    void ResetPlayerScore(int player);

  private:
    std::string text(int player, std::string_view key) const;
    int number(int player, std::string_view key) const;
    void set(int player, const std::string& key, room::Value value);
    online::RoomClient& rooms_;
};

// The room's own properties of the match.
class RoomProperties {
  public:
    explicit RoomProperties(online::RoomClient& rooms) : rooms_(rooms) {}

    void ResetRoomScore() { rooms_.setRoomProperties({{"Round", 0}}); }
    void SetPlusRound() { rooms_.setRoomProperties({{"Round", GetRound() + 1}}); }
    int GetRound() const { return room::getInt(rooms_.roomProperties(), "Round", 0); }
    void SetRoundState(const std::string& state) { rooms_.setRoomProperties({{"RoundState", state}}); }
    std::string GetRoundState() const { return room::getText(rooms_.roomProperties(), "RoundState"); }
    // The server time at which the running phase's timer runs out, 0 before the first.
    void SetTimerEnd(float end) { rooms_.setRoomProperties({{"TimerEnd", end}}); }
    float GetTimerEnd() const { return room::getFloat(rooms_.roomProperties(), "TimerEnd"); }
    std::string GetGameType() const { return room::getText(rooms_.roomProperties(), "GameMode"); }
    // The sub-mode, "Normal" when the room names none.
    std::string GetGameMode() const;

  private:
    online::RoomClient& rooms_;
};

}  // namespace hb
