// A number that the game keeps and that no one else should change: hit points, rounds, cached
// balances. It is held masked beside a check, so a memory editor that finds and rewrites it is
// noticed the next time the game reads it; the owner then asks `tampered()` and the match leaves
// the room. It reads and writes like the plain number.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/scene/field_codec.h"

namespace hb {

template <class T>
class Guarded {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "a guarded value is a number");

  public:
    Guarded(T value = T{}) { set(value); }  // NOLINT: reads like the number
    Guarded(const Guarded& other) { set(other.get()); }
    Guarded& operator=(const Guarded& other) {
        set(other.get());
        return *this;
    }
    Guarded& operator=(T value) {
        set(value);
        return *this;
    }
    operator T() const { return get(); }  // NOLINT
    Guarded& operator+=(T d) { return *this = get() + d; }
    Guarded& operator-=(T d) { return *this = get() - d; }
    Guarded& operator++() { return *this += T(1); }
    Guarded& operator--() { return *this -= T(1); }
    friend bool operator==(const Guarded& a, const Guarded& b) { return a.get() == b.get(); }
    friend bool operator==(const Guarded& a, T b) { return a.get() == b; }

    T get() const {
        uint64_t bits = stored_ ^ mask();
        if (checkOf(bits) != check_) tampered_ = true;
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
    // The stored value was changed from outside since it was last set.
    bool tampered() const {
        get();
        return tampered_;
    }

  private:
    void set(T value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        stored_ = bits ^ mask();
        check_ = checkOf(bits);
    }
    // Differs per value and per place, so equal numbers never look alike in memory.
    uint64_t mask() const {
        uint64_t z = reinterpret_cast<uintptr_t>(this) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    uint64_t checkOf(uint64_t bits) const { return ~(bits * 0x2545f4914f6cdd1dull) ^ (mask() >> 7); }

    uint64_t stored_ = 0;
    uint64_t check_ = 0;
    mutable bool tampered_ = false;
};

// Read from data like the plain number.
template <class T>
struct FieldCodec<Guarded<T>> {
    static void read(Guarded<T>& out, const Data& d, LoadContext& ctx) {
        T value{};
        FieldCodec<T>::read(value, d, ctx);
        out = value;
    }
};

}  // namespace hb
