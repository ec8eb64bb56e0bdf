// How the menu reads the rooms of the lobby. Room properties come from other players' clients, so
// every property may be missing or of another type: each reads with a fallback, and a map name is
// only ever looked up among the authored maps, never used as a path or loaded as it stands.
#pragma once

#include <string>
#include <vector>

#include "protocol/room/messages.h"

namespace hb {

// One room as the browser shows it.
struct RoomListing {
    std::string name;
    std::string gameMode;
    std::string mapName;
    std::string subMode;
    int roundDuration = -1;
    int language = 0;
    int players = 0, maxPlayers = 0;
    bool locked = false;
};

RoomListing readRoomListing(const room::RoomInfo& info);

// "Fast", "Normal", "Long" for lengths 0 to 2, "-" for anything else.
std::string roundDurationLabel(int duration);

// The played time of a mode, from its minutes: "-", "{m} m", "{h} h" or "{h} h {m} m".
std::string playedTimeText(int minutes);

// The index of the authored map of that name, or -1: the name is never taken as a scene of its own.
int findMapIndex(const std::vector<std::string>& mapNames, const std::string& name);

// The key that opens a protected room: the lowercase hexadecimal SHA-256 of the room's name followed
// by the password, so the same password gives another key in another room. The clear password never
// leaves the client; empty for an empty password.
std::string roomPasswordKey(const std::string& roomName, const std::string& password);

// A name for a room whose name was left blank: "Server " and a number from 111 to 99998.
bool roomNameIsBlank(const std::string& name);
// A typed room name is kept when it has 5 to 29 characters.
bool roomNameAccepted(const std::string& name);
constexpr int kMinRoomNumber = 111, kMaxRoomNumber = 99998;

}  // namespace hb
