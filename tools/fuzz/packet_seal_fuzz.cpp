// Outside bytes against the packet seal: the hello and welcome readers, and opening sealed
// packets on every lane with one session's keys, so counter windows are driven by the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/room/packet_seal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hb::room;
    std::span<const uint8_t> input(data, size);
    (void)readHello(input);
    (void)readWelcome(input);

    // One fixed session, so that some inputs seal with it (the fuzzer cannot forge a tag, but the
    // replay window sees every header it makes up before the tag check).
    SessionKeys keys;
    for (size_t i = 0; i < keys.send.size(); ++i) keys.send[i] = keys.receive[i] = static_cast<uint8_t>(i);
    PacketSeal sender(keys), receiver(keys);
    std::vector<uint8_t> plain;
    size_t at = 0;
    while (at < size) {
        size_t length = std::min<size_t>(data[at] + 1, size - at);
        auto chunk = input.subspan(at, length);
        Lane lane = static_cast<Lane>(data[at] % kLaneCount);
        (void)receiver.open(lane, chunk, plain);
        // A genuine packet must still open after whatever came before it.
        auto sealed = sender.seal(lane, chunk);
        if (receiver.open(lane, sealed, plain) != PacketSeal::Opened::Ok) std::abort();
        if (plain.size() != chunk.size() || !std::equal(plain.begin(), plain.end(), chunk.begin()))
            std::abort();
        at += length;
    }
    return 0;
}
