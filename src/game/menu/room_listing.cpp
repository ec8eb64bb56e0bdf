/*
 * Turns a room's lobby data into the fields the browser shows, and holds the small rules for
 * labels, played time, map lookup, room names and password keys. The functions share no state and
 * can be called in any order; odd input ends in a fallback value, not an error.
 */
#include "game/menu/room_listing.h"

#include <sodium.h>

#include <algorithm>

#include "engine/ui/utf8.h"
#include "protocol/room/value.h"

namespace hb {

namespace {
// A number property that may arrive as a whole number or a float; anything else is the fallback.
int readNumber(const room::PropertyTable& props, const char* key, int fallback) {
    auto it = props.find(key);
    if (it == props.end()) return fallback;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
    return fallback;
}
}  // namespace

RoomListing readRoomListing(const room::RoomInfo& info) {
    RoomListing r;
    r.name = info.name;
    r.players = info.playerCount;
    r.maxPlayers = info.maxPlayers;
    r.locked = info.locked;
    const auto& p = info.lobbyProps;
    r.gameMode = room::getText(p, "GameMode");
    r.mapName = room::getText(p, "MapName");
    r.subMode = room::getText(p, "GameSubMode");
    // The fallback of -1 is a length that `roundDurationLabel` shows as "-".
    r.roundDuration = readNumber(p, "RoundDuration", -1);
    // A missing or negative language becomes 0.
    r.language = std::max(0, readNumber(p, "Language", 0));
    return r;
}

std::string roundDurationLabel(int duration) {
    switch (duration) {
        case 0:
            return "Fast";
        case 1:
            return "Normal";
        case 2:
            return "Long";
        default:
            return "-";
    }
}

// 135 minutes give 2 and 15, so "2 h 15 m"; 120 give "2 h", 45 give "45 m", and zero or less gives
// "-".
std::string playedTimeText(int minutes) {
    int h = std::max(0, minutes) / 60, m = std::max(0, minutes) % 60;
    if (h == 0) return m == 0 ? "-" : std::to_string(m) + " m";
    return m == 0 ? std::to_string(h) + " h" : std::to_string(h) + " h " + std::to_string(m) + " m";
}

int findMapIndex(const std::vector<std::string>& mapNames, const std::string& name) {
    auto it = std::find(mapNames.begin(), mapNames.end(), name);
    return it == mapNames.end() ? -1 : static_cast<int>(it - mapNames.begin());
}

std::string roomPasswordKey(const std::string& roomName, const std::string& password) {
    if (password.empty()) return {};
    std::string salted = roomName + password;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(salted.data()), salted.size());
    // Two digits for each of the 32 digest bytes and one place for the closing null, 65 in all.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// An empty name counts as blank too, since `all_of` is true for an empty range.
bool roomNameIsBlank(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

// Five spaces pass this test, so blank names have to be caught with `roomNameIsBlank`.
bool roomNameAccepted(const std::string& name) {
    size_t n = utf8::length(name);
    return n >= 5 && n < 30;
}

}  // namespace hb
