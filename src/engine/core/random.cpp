/*
 * Produces repeatable numbers from a seeded four-word state, and fills byte buffers from that
 * generator or from the operating system.
 */
#include "engine/core/random.h"

#include <sys/random.h>

#include <stdexcept>

namespace hb {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    // Each call advances the seed, so the words differ and cannot all be zero, a state next would
    // never leave.
    for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::next() {  // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // 64 bits hold even the full int range; range(3, 7) has a span of 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

void SystemRandomBytes::fill(uint8_t* out, size_t size) {
    while (size > 0) {
        // May deliver fewer bytes than asked, hence the loop.
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) throw std::runtime_error("the system random source failed");
        out += got;
        size -= static_cast<size_t>(got);
    }
}

void SeededRandomBytes::fill(uint8_t* out, size_t size) {
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(random_.next() >> 56);
}

}  // namespace hb
