/*
 * Reads and writes match properties by key directly through the room client, keeping no copy here.
 * The typed accessors in the header go through the small helpers below, so a key's type and its
 * fallback are settled in one place.
 */
#include "game/match/network/player_properties.h"

#include <cmath>

namespace hb {

std::string PlayerProperties::text(int player, std::string_view key) const {
    return room::getText(rooms_.playerProperties(player), key);
}

int PlayerProperties::number(int player, std::string_view key) const {
    // A missing counter reads as 0, so the first SetPlusKill writes 1.
    return room::getInt(rooms_.playerProperties(player), key, 0);
}

void PlayerProperties::set(int player, const std::string& key, room::Value value) {
    // Only this one key is passed on, so changing several properties takes several separate
    // updates.
    rooms_.setPlayerProperties(player, {{key, std::move(value)}});
}

void PlayerProperties::UpdatePing(int) {
    // Seconds become whole milliseconds, rounded to the nearest: 0.0456 gives 46.
    int ms = static_cast<int>(std::lround(rooms_.roundTripSeconds() * 1000));
    set(rooms_.localActor(), "Ping", ms);
}

bool PlayerProperties::isDead(int player) const {
    return room::getBool(rooms_.playerProperties(player), "isDead", false);
}

// These three always write the local player's own properties, whoever is named.
void PlayerProperties::SetIsDead(int, bool state) {
    set(rooms_.localActor(), "isDead", state);
}

void PlayerProperties::SetDisplayName(int, const std::string& name) {
    set(rooms_.localActor(), "DisplayName", name);
}

void PlayerProperties::ResetPlayerScore(int player) {
    set(player, "Kills", 0);
    set(player, "Deaths", 0);
    set(player, "Ping", static_cast<int>(std::lround(rooms_.roundTripSeconds() * 1000)));
    set(player, "Points", 0);
}

std::string RoomProperties::GetGameMode() const {
    // The sub-mode has its own key; GetGameType reads "GameMode" instead.
    std::string mode = room::getText(rooms_.roomProperties(), "GameSubMode");
    return mode.empty() ? "Normal" : mode;
}

}  // namespace hb
