// Sealing of room packets. A client opens with a key exchange against the service's long-term key
// (which the client may pin), mixed with a fresh nonce from the service, so every connection has
// its own keys and a recorded session cannot be replayed. After that every packet is encrypted
// and authenticated with a per-lane counter as its nonce: reliable lanes must count up strictly,
// unreliable ones within a sliding window, and a counter is never used twice under one key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/random.h"
#include "protocol/room/transport.h"

namespace hb::room {

using Key = std::array<uint8_t, 32>;

struct KeyPair {
    Key publicKey{}, secretKey{};
    static KeyPair generate(RandomBytes& random);
};

struct SessionKeys {
    Key receive{}, send{};
};

enum class PacketKind : uint8_t { Hello = 0xA1, Welcome = 0xA2, Sealed = 0xA3 };
inline constexpr uint8_t kSealVersion = 1;

std::vector<uint8_t> makeHello(const Key& clientPublic);
std::optional<Key> readHello(std::span<const uint8_t> packet);
std::vector<uint8_t> makeWelcome(const Key& serverPublic, const Key& nonce);
struct Welcome {
    Key serverPublic{}, nonce{};
};
std::optional<Welcome> readWelcome(std::span<const uint8_t> packet);

std::optional<SessionKeys> clientSessionKeys(const KeyPair& client, const Key& serverPublic,
                                             const Key& nonce);
std::optional<SessionKeys> serverSessionKeys(const KeyPair& server, const Key& clientPublic,
                                             const Key& nonce);

// A service's answer to a client's first packet: the session's keys and the welcome that carries the
// service's key and a fresh nonce. Nullopt, with `why` set, for a packet that is no hello or a client
// key that yields no session.
struct HelloAnswer {
    SessionKeys keys;
    std::vector<uint8_t> welcome;
};
std::optional<HelloAnswer> answerHello(const KeyPair& server, std::span<const uint8_t> packet,
                                       RandomBytes& random, const char*& why);

class PacketSeal {
  public:
    enum class Opened { Ok, Replayed, Forged };

    explicit PacketSeal(const SessionKeys& keys) : keys_(keys) {}
    std::vector<uint8_t> seal(Lane lane, std::span<const uint8_t> plain);
    // The same into `out`, which keeps its capacity for the next packet.
    void seal(Lane lane, std::span<const uint8_t> plain, std::vector<uint8_t>& out);
    // Opens a packet that arrived on `lane`; `plain` holds the message when Ok.
    Opened open(Lane lane, std::span<const uint8_t> packet, std::vector<uint8_t>& plain);

    static constexpr size_t kOverhead = 1 + 1 + 8 + 16;

  private:
    SessionKeys keys_;
    uint64_t sent_[kLaneCount] = {};
    uint64_t highest_[kLaneCount] = {};
    uint64_t window_[kLaneCount] = {};  // bit i: highest - i was seen
};

}  // namespace hb::room
