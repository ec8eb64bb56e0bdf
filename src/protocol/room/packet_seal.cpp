/*
 * Agrees on keys for a connection and then encrypts and authenticates its packets with libsodium.
 * The client's hello carries its public key; answerHello() replies with the server's public key
 * and a fresh nonce, and both sides derive the same pair of directional keys from these.
 * PacketSeal then numbers packets per lane when sealing. When opening, it checks the header, the
 * replay window and the authentication tag in that order, and records the number only once the tag
 * has matched.
 */
#include "protocol/room/packet_seal.h"

#include <sodium.h>

#include <cstring>

namespace hb::room {

namespace {
constexpr uint64_t kWindowBits = 64;

bool sodiumReady() {
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so both
    // 0 and 1 count as ready.
    static const bool ready = sodium_init() >= 0;  // idempotent and thread-safe; holds no game state
    return ready;
}

// Byte 0 is the lane, bytes 1 to 3 stay zero and bytes 4 to 11 hold the counter, lowest byte
// first: 258 gives 2, 1, 0 and so on. All lanes share one key, so the lane must be part of the
// nonce; using a nonce twice under one key would break the cipher's protection.
void nonceFor(Lane lane, uint64_t counter, uint8_t out[crypto_aead_chacha20poly1305_IETF_NPUBBYTES]) {
    std::memset(out, 0, crypto_aead_chacha20poly1305_IETF_NPUBBYTES);
    out[0] = static_cast<uint8_t>(lane);
    for (int i = 0; i < 8; ++i) out[4 + i] = static_cast<uint8_t>(counter >> (8 * i));
}

// Binds the exchanged keys to this connection's nonce.
Key mix(const uint8_t key[crypto_kx_SESSIONKEYBYTES], const Key& nonce) {
    Key out{};
    // A keyed hash with the exchanged key as its key and the nonce as its message. Reconnecting
    // with the same key pairs still gives new keys, so packet counters can start over without
    // repeating a key and nonce pair.
    crypto_generichash(out.data(), out.size(), nonce.data(), nonce.size(), key, crypto_kx_SESSIONKEYBYTES);
    return out;
}
}  // namespace

KeyPair KeyPair::generate(RandomBytes& random) {
    sodiumReady();
    uint8_t seed[crypto_kx_SEEDBYTES];
    random.fill(seed, sizeof seed);
    KeyPair k;
    crypto_kx_seed_keypair(k.publicKey.data(), k.secretKey.data(), seed);
    // Unlike a plain memset on a buffer about to go out of scope, this call is not optimised away.
    sodium_memzero(seed, sizeof seed);
    return k;
}

std::vector<uint8_t> makeHello(const Key& clientPublic) {
    std::vector<uint8_t> p{static_cast<uint8_t>(PacketKind::Hello), kSealVersion};
    p.insert(p.end(), clientPublic.begin(), clientPublic.end());
    return p;
}

std::optional<Key> readHello(std::span<const uint8_t> packet) {
    // The size must match exactly: kind, version and a 32-byte key make 34 bytes, and anything
    // shorter or longer is refused.
    if (packet.size() != 2 + 32 || packet[0] != static_cast<uint8_t>(PacketKind::Hello) ||
        packet[1] != kSealVersion)
        return std::nullopt;
    Key k;
    std::memcpy(k.data(), packet.data() + 2, 32);
    return k;
}

std::vector<uint8_t> makeWelcome(const Key& serverPublic, const Key& nonce) {
    std::vector<uint8_t> p{static_cast<uint8_t>(PacketKind::Welcome)};
    p.insert(p.end(), serverPublic.begin(), serverPublic.end());
    p.insert(p.end(), nonce.begin(), nonce.end());
    return p;
}

std::optional<Welcome> readWelcome(std::span<const uint8_t> packet) {
    if (packet.size() != 1 + 64 || packet[0] != static_cast<uint8_t>(PacketKind::Welcome))
        return std::nullopt;
    Welcome w;
    std::memcpy(w.serverPublic.data(), packet.data() + 1, 32);
    // The nonce starts at 33, after the kind byte and the 32-byte public key.
    std::memcpy(w.nonce.data(), packet.data() + 33, 32);
    return w;
}

std::optional<SessionKeys> clientSessionKeys(const KeyPair& client, const Key& serverPublic,
                                             const Key& nonce) {
    if (!sodiumReady()) return std::nullopt;
    uint8_t rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
    // Fails when the other side's public key is not acceptable, in which case there is no session.
    if (crypto_kx_client_session_keys(rx, tx, client.publicKey.data(), client.secretKey.data(),
                                      serverPublic.data()) != 0)
        return std::nullopt;
    SessionKeys keys{mix(rx, nonce), mix(tx, nonce)};
    sodium_memzero(rx, sizeof rx);
    sodium_memzero(tx, sizeof tx);
    return keys;
}

std::optional<SessionKeys> serverSessionKeys(const KeyPair& server, const Key& clientPublic,
                                             const Key& nonce) {
    if (!sodiumReady()) return std::nullopt;
    uint8_t rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
    // Must be the server variant: libsodium makes the server's rx equal the client's tx and the
    // other way round, so each side's sending key is the other's receiving key.
    if (crypto_kx_server_session_keys(rx, tx, server.publicKey.data(), server.secretKey.data(),
                                      clientPublic.data()) != 0)
        return std::nullopt;
    SessionKeys keys{mix(rx, nonce), mix(tx, nonce)};
    sodium_memzero(rx, sizeof rx);
    sodium_memzero(tx, sizeof tx);
    return keys;
}

std::optional<HelloAnswer> answerHello(const KeyPair& server, std::span<const uint8_t> packet,
                                       RandomBytes& random, const char*& why) {
    auto clientKey = readHello(packet);
    if (!clientKey) {
        why = "bad hello";
        return std::nullopt;
    }
    Key nonce;
    random.fill(nonce.data(), nonce.size());
    // The nonce mixed in here must be the one sent in the welcome, since the client repeats the
    // derivation with it. On failure why points to a string literal, which needs no freeing; on
    // success it is left untouched.
    auto keys = serverSessionKeys(server, *clientKey, nonce);
    if (!keys) {
        why = "bad client key";
        return std::nullopt;
    }
    return HelloAnswer{*keys, makeWelcome(server.publicKey, nonce)};
}

std::vector<uint8_t> PacketSeal::seal(Lane lane, std::span<const uint8_t> plain) {
    std::vector<uint8_t> out;
    seal(lane, plain, out);
    return out;
}

void PacketSeal::seal(Lane lane, std::span<const uint8_t> plain, std::vector<uint8_t>& out) {
    // Raised before use, so with sent_ starting at 0 the first packet carries 1; open() refuses 0.
    uint64_t counter = ++sent_[static_cast<int>(lane)];
    // kOverhead has to cover the 10 header bytes and the 16-byte tag, as encryption writes
    // plain.size() + 16 bytes from offset 10. plain must not point into out, which is resized and
    // overwritten before plain is read.
    out.resize(kOverhead + plain.size());
    out[0] = static_cast<uint8_t>(PacketKind::Sealed);
    out[1] = static_cast<uint8_t>(lane);
    for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<uint8_t>(counter >> (8 * i));
    uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES];
    nonceFor(lane, counter, nonce);
    unsigned long long length = 0;
    // The header travels readable but is passed as additional data, so changing its kind, lane or
    // counter makes decryption fail.
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data() + 10, &length, plain.data(), plain.size(),
                                              out.data(), 10, nullptr, nonce, keys_.send.data());
    out.resize(10 + length);
}

PacketSeal::Opened PacketSeal::open(Lane lane, std::span<const uint8_t> packet, std::vector<uint8_t>& plain) {
    if (packet.size() < kOverhead || packet[0] != static_cast<uint8_t>(PacketKind::Sealed) ||
        packet[1] != static_cast<uint8_t>(lane))
        return Opened::Forged;
    uint64_t counter = 0;
    for (int i = 0; i < 8; ++i) counter |= static_cast<uint64_t>(packet[2 + i]) << (8 * i);
    int l = static_cast<int>(lane);
    if (counter == 0) return Opened::Forged;
    bool reliable = lane == Lane::Control;
    if (counter <= highest_[l]) {
        // Reliable lanes arrive in order: an old counter there can only be a replay.
        if (reliable || highest_[l] - counter >= kWindowBits) return Opened::Replayed;
        // Bit n stands for the packet n below the highest. With a highest of 100, counter 97 tests
        // bit 3, 37 is the oldest still accepted and 36 is too old.
        if (window_[l] & (uint64_t{1} << (highest_[l] - counter))) return Opened::Replayed;
    }
    uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES];
    nonceFor(lane, counter, nonce);
    plain.resize(packet.size() - 10);
    unsigned long long length = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, packet.data() + 10,
                                                  packet.size() - 10, packet.data(), 10, nonce,
                                                  keys_.receive.data()) != 0)
        return Opened::Forged;
    plain.resize(length);
    // The window moves only after the tag has matched. Otherwise a made-up high counter could push
    // it forward and get genuine packets refused.
    if (counter > highest_[l]) {
        uint64_t shift = counter - highest_[l];
        // Shifting a 64-bit value by 64 or more is undefined in C++, so a large jump clears the
        // window instead. Going from 100 to 103 shifts by 3: packet 100 moves to bit 3 and bit 0
        // now marks 103.
        window_[l] = shift >= kWindowBits ? 0 : window_[l] << shift;
        window_[l] |= 1;
        highest_[l] = counter;
    } else {
        window_[l] |= uint64_t{1} << (highest_[l] - counter);
    }
    return Opened::Ok;
}

}  // namespace hb::room
