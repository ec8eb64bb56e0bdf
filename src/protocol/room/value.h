// Values that travel in custom properties and remote-call arguments. "Player" is its own type so a
// receiver that takes a player is told apart from one that takes an int.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "protocol/room/wire.h"

namespace hb::room {

struct PlayerRef {
    int32_t actor = 0;
    bool operator==(const PlayerRef&) const = default;
};

using IntArray = std::vector<int32_t>;

// Null means "absent": writing it removes a key.
using Value =
    std::variant<std::monostate, bool, int32_t, float, std::string, Vec3, Quat, IntArray, PlayerRef>;

enum class ValueType : uint8_t { Null, Bool, Int, Float, Text, Vector, Rotation, IntArray, Player };

inline bool isNull(const Value& v) {
    return v.index() == 0;
}

using PropertyTable = std::map<std::string, Value, std::less<>>;

void writeValue(Writer& w, const Value& v);
Value readValue(Reader& r);
void writeTable(Writer& w, const PropertyTable& t);
PropertyTable readTable(Reader& r, size_t maxKeys);

// Typed reads with a default for absent keys or keys of another type.
int32_t getInt(const PropertyTable& t, std::string_view key, int32_t fallback = 0);
bool getBool(const PropertyTable& t, std::string_view key, bool fallback = false);
// A number that is not finite reads as the default too.
float getFloat(const PropertyTable& t, std::string_view key, float fallback = 0);
std::string getText(const PropertyTable& t, std::string_view key, std::string_view fallback = {});
bool hasKey(const PropertyTable& t, std::string_view key);

// Applies a write: null values remove their keys.
void mergeInto(PropertyTable& into, const PropertyTable& changes);

}  // namespace hb::room
