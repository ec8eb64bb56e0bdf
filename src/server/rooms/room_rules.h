// Who may write which custom property. A player writes its own properties freely; another
// player's only when it is the master and only the keys the master hands out (team, role, spawn
// place, colour, alias), so counters change only through their owner. Room keys listed in the
// lobby, and the password digest, are fixed when the room is made, but for the map, which the
// master changes when the room votes for another; the round counter and state only the master
// writes.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/room/value.h"

namespace hb::rooms {

struct RoomRules {
    std::set<std::string, std::less<>> masterWritablePlayerKeys{"TeamName", "Role", "Place", "ColorId",
                                                                "SubName"};
    std::set<std::string, std::less<>> masterOnlyRoomKeys{"Round", "RoundState", "TimerEnd"};
    std::set<std::string, std::less<>> fixedRoomKeys{"Pass"};  // besides the lobby keys
    std::set<std::string, std::less<>> masterWritableLobbyKeys{"MapName"};

    // An empty text when allowed, else why not.
    std::string checkPlayerWrite(bool own, bool senderIsMaster, const room::PropertyTable& changes) const;
    std::string checkRoomWrite(bool senderIsMaster, const std::vector<std::string>& lobbyKeys,
                               const room::PropertyTable& changes) const;
};

}  // namespace hb::rooms
