// Outside bytes as a stream of voice packets from one remote player, read as the voice chat reads
// them: a sequence number, then a coded frame, through the jitter buffer into the decoder. The
// input is cut into packets by a length byte before each; a run takes at most kMaxPackets, as
// many as a second of a talker's voice, so a long input costs no more decoding than that.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "online/voice/jitter_buffer.h"
#include "online/voice/voice_codec.h"
#include "protocol/room/wire.h"

constexpr int kMaxPackets = 50;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hb::online::VoiceDecoder decoder;  // as long-lived as a remote player's
    hb::online::JitterBuffer buffer;
    std::vector<float> out;
    std::span<const uint8_t> in(data, size);
    for (int packets = 0; !in.empty() && packets < kMaxPackets; ++packets) {
        size_t length = std::min<size_t>(in[0], in.size() - 1);
        auto packet = in.subspan(1, length);
        in = in.subspan(1 + length);
        hb::room::Reader r(packet);
        uint16_t sequence = r.u16();
        if (!r.ok() || r.remaining() == 0) continue;
        auto rest = r.rest();
        buffer.push(sequence, {rest.begin(), rest.end()});
        // Play one frame for every packet, as the clock would.
        auto frame = buffer.pop();
        decoder.decode(frame ? std::span<const uint8_t>(*frame) : std::span<const uint8_t>(), out);
    }
    return 0;
}
