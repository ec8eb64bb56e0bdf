/*
 * Both checks stop at the first key they refuse and return its reason, so one bad key turns down
 * the whole set of changes.
 */
#include "server/rooms/room_rules.h"

#include <algorithm>

namespace hb::rooms {

std::string RoomRules::checkPlayerWrite(bool own, bool senderIsMaster,
                                        const room::PropertyTable& changes) const {
    if (own) return {};
    if (!senderIsMaster) return "only the master writes another player's properties";
    for (const auto& [key, value] : changes) {
        if (!masterWritablePlayerKeys.contains(key)) return "only its owner writes " + key;
    }
    return {};
}

std::string RoomRules::checkRoomWrite(bool senderIsMaster, const std::vector<std::string>& lobbyKeys,
                                      const room::PropertyTable& changes) const {
    for (const auto& [key, value] : changes) {
        bool lobby = std::find(lobbyKeys.begin(), lobbyKeys.end(), key) != lobbyKeys.end();
        // This comes before the master check, so even the master is refused here.
        if (fixedRoomKeys.contains(key) || (lobby && !masterWritableLobbyKeys.contains(key)))
            return key + " is fixed when the room is made";
        // A lobby key that gets this far is master-writable: MapName needs the master when listed,
        // but any player may write it when not.
        if (!senderIsMaster && (masterOnlyRoomKeys.contains(key) || lobby))
            return "only the master writes " + key;
    }
    return {};
}

}  // namespace hb::rooms
