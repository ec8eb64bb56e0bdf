/*
 * Turns custom-property values and tables into bytes and back, and gives typed access to a decoded
 * table. A value travels as one tag byte followed by its payload, and a table as a 16-bit count
 * followed by key and value pairs. The read functions report malformed input only through the
 * Reader's failed state, so whatever they return counts only once the caller has checked ok().
 * Nulls survive decoding as table entries, and mergeInto later takes them as removals.
 */
#include "protocol/room/value.h"

#include <cmath>

#include "protocol/room/limits.h"

namespace hb::room {

void writeValue(Writer& w, const Value& v) {
    // The tag is the variant index, so the alternatives of Value and the enumerators of ValueType
    // must keep the same order. An int32_t of 5 is written as 02 05 00 00 00; a null matches no
    // branch below and is the tag alone.
    w.u8(static_cast<uint8_t>(v.index()));
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) {
                w.u8(x ? 1 : 0);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                w.i32(x);
            } else if constexpr (std::is_same_v<T, float>) {
                w.f32(x);
            } else if constexpr (std::is_same_v<T, std::string>) {
                w.str(x);
            } else if constexpr (std::is_same_v<T, Vec3>) {
                w.f32(x.x), w.f32(x.y), w.f32(x.z);
            } else if constexpr (std::is_same_v<T, Quat>) {
                w.f32(x.x), w.f32(x.y), w.f32(x.z), w.f32(x.w);
            } else if constexpr (std::is_same_v<T, IntArray>) {
                w.u16(static_cast<uint16_t>(x.size()));
                for (int32_t i : x) w.i32(i);
            } else if constexpr (std::is_same_v<T, PlayerRef>) {
                w.i32(x.actor);
            }
        },
        v);
}

Value readValue(Reader& r) {
    switch (static_cast<ValueType>(r.u8())) {
        case ValueType::Null:
            return {};
        case ValueType::Bool: {
            // Bytes other than 0 and 1 fail the reader, which leaves one encoding for each bool.
            uint8_t b = r.u8();
            if (b > 1) r.fail();
            return b == 1;
        }
        case ValueType::Int:
            return r.i32();
        case ValueType::Float:
            return r.f32();
        case ValueType::Text:
            return r.str(kMaxTextLength);
        case ValueType::Vector: {
            float x = r.f32(), y = r.f32(), z = r.f32();
            return Vec3{x, y, z};
        }
        case ValueType::Rotation: {
            // The wire order is x, y, z, w while Quat is initialised with w first, so the parts
            // are read into locals before it is built.
            float x = r.f32(), y = r.f32(), z = r.f32(), w = r.f32();
            return Quat{w, x, y, z};
        }
        case ValueType::IntArray: {
            // An oversized count comes back as 0, so the allocation never exceeds kMaxArrayLength
            // items.
            size_t n = r.count(kMaxArrayLength);
            IntArray a(n);
            for (auto& i : a) i = r.i32();
            return a;
        }
        case ValueType::Player:
            return PlayerRef{r.i32()};
    }
    // Reached by tags above 8, which name no type.
    r.fail();
    return {};
}

void writeTable(Writer& w, const PropertyTable& t) {
    w.u16(static_cast<uint16_t>(t.size()));
    for (const auto& [k, v] : t) {
        w.str(k);
        writeValue(w, v);
    }
}

PropertyTable readTable(Reader& r, size_t maxKeys) {
    PropertyTable t;
    size_t n = r.count(maxKeys);
    for (size_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.str(kMaxNameLength);
        if (key.empty()) r.fail();
        Value v = readValue(r);
        if (!t.emplace(std::move(key), std::move(v)).second) r.fail();  // a duplicate key is malformed
    }
    return t;
}

// Returns a pointer into the table, or nullptr when the key is absent or holds another type.
// Nothing is converted: getFloat on an Int 3 gives the fallback.
template <class T>
static const T* find(const PropertyTable& t, std::string_view key) {
    auto it = t.find(key);
    return it == t.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t getInt(const PropertyTable& t, std::string_view key, int32_t fallback) {
    auto* v = find<int32_t>(t, key);
    return v ? *v : fallback;
}
float getFloat(const PropertyTable& t, std::string_view key, float fallback) {
    auto* v = find<float>(t, key);
    return v && std::isfinite(*v) ? *v : fallback;
}
bool getBool(const PropertyTable& t, std::string_view key, bool fallback) {
    auto* v = find<bool>(t, key);
    return v ? *v : fallback;
}
std::string getText(const PropertyTable& t, std::string_view key, std::string_view fallback) {
    auto* v = find<std::string>(t, key);
    return v ? *v : std::string(fallback);
}
bool hasKey(const PropertyTable& t, std::string_view key) {
    return t.find(key) != t.end();
}

// Merging {a: null, c: 3} into {a: 1, b: 2} leaves {b: 2, c: 3}; removing an absent key does
// nothing.
void mergeInto(PropertyTable& into, const PropertyTable& changes) {
    for (const auto& [k, v] : changes) {
        if (isNull(v)) {
            auto it = into.find(k);
            if (it != into.end()) into.erase(it);
        } else {
            into.insert_or_assign(k, v);
        }
    }
}

}  // namespace hb::room
