// The key a client shows to join a protected room. The room list carries the menu's own salted
// password digest so the menu can check a typed password before joining; the service keeps this
// second, differently derived digest, never lists it, and refuses a join without it. Knowing the
// listed digest therefore does not let anyone in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace hb::room {

// Empty for an empty password.
std::vector<uint8_t> joinKeyFor(std::string_view roomName, std::string_view password);

}  // namespace hb::room
