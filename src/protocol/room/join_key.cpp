/*
 * Derives a 32-byte key from a room's name and password with libsodium's unkeyed generic hash, so
 * equal inputs give equal keys.
 */
#include "protocol/room/join_key.h"

#include <sodium.h>

#include <string>

namespace hb::room {

namespace {
constexpr std::string_view kContext = "hubbub room join key v1";
constexpr size_t kJoinKeyBytes = 32;
}  // namespace

std::vector<uint8_t> joinKeyFor(std::string_view roomName, std::string_view password) {
    // No password gives an empty vector, which callers must tell apart from a key.
    if (password.empty()) return {};
    // Length-prefixed parts, so "ab"+"c" and "a"+"bc" differ.
    std::string input;
    // After the context, "ab" and "c" add 2:ab1:c, while "a" and "bc" add 1:a2:bc.
    for (std::string_view part : {kContext, roomName, password}) {
        input += std::to_string(part.size());
        input += ':';
        input += part;
    }
    std::vector<uint8_t> key(kJoinKeyBytes);
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const uint8_t*>(input.data()), input.size(),
                       nullptr, 0);
    return key;
}

}  // namespace hb::room
