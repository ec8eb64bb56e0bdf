// Bounds of the room protocol. Both sides check them: a peer that sends past one is cut off, and
// our own client refuses to send past one, so a bug shows up at its source.
#pragma once

#include <cstddef>

namespace hb::room {

inline constexpr size_t kMaxPacketBytes = 16 * 1024;  // one datagram's payload, sealed
inline constexpr size_t kMaxNameLength = 64;          // user, room, template and method names, keys
inline constexpr size_t kMaxVersionLength = 32;
inline constexpr size_t kMaxTicketLength = 512;
inline constexpr size_t kMaxTextLength = 1024;  // one text value
inline constexpr size_t kMaxArrayLength = 256;  // one int array value
inline constexpr size_t kMaxArguments = 16;     // of one remote call
inline constexpr size_t kMaxKeysPerWrite = 32;
inline constexpr size_t kMaxKeysPerTable = 64;  // player or room properties
inline constexpr size_t kMaxLobbyKeys = 16;
inline constexpr size_t kMaxAnimatorValues = 24;  // of one observed object
inline constexpr size_t kMaxSyncItems = 32;       // observed objects in one update
inline constexpr size_t kMaxFriendsAsked = 200;
inline constexpr size_t kMaxRoomsListed = 500;
inline constexpr size_t kMaxVoiceBytes = 1200;
inline constexpr int kMaxPlayersPerRoom = 20;

// Network object ids: below kFirstPlayerViewId they belong to the scene (the room controller, map
// objects), which every client has from loading the map. A player's objects take ids
// actor * kViewsPerActor + n, so a client picks ids without asking and the service can tell
// whose id it is.
inline constexpr int kViewsPerActor = 1000;
inline constexpr int kFirstPlayerViewId = kViewsPerActor;
inline constexpr int kMaxObjectsPerActor = 64;

}  // namespace hb::room
