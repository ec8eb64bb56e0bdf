// Several room messages in one packet: what the writer makes and what the reader refuses.
#include <gtest/gtest.h>

#include "protocol/room/batch.h"
#include "protocol/room/messages.h"

namespace hb::test {
namespace {

using room::BatchWriter;
using Bytes = std::vector<uint8_t>;

// Takes the type byte off before splitBatch sees the rest. The empty check comes first, since
// packet[0] may not be read without it. The parts are spans into packet, so they are copied out
// before they are returned.
std::vector<Bytes> split(const Bytes& packet, bool& ok) {
    std::vector<std::span<const uint8_t>> parts;
    ok = !packet.empty() && packet[0] == static_cast<uint8_t>(room::MsgType::Batch) &&
         room::splitBatch(std::span<const uint8_t>(packet).subspan(1), parts);
    std::vector<Bytes> out;
    for (auto p : parts) out.emplace_back(p.begin(), p.end());
    return out;
}

TEST(RoomBatch, MessagesComeBackInOrderAndALoneOneIsSentAsItself) {
    Bytes call = room::encode(room::CallMsg{3, 1, "NetStartRound"});
    Bytes destroy = room::encode(room::DestroyMsg{3001});
    // 700 does not fit in one byte, so this message needs the high byte of its two-byte length as
    // well.
    Bytes big(700, 0x20);
    big[0] = static_cast<uint8_t>(room::MsgType::Voice);

    BatchWriter w;
    w.add(call);
    auto lone = w.packet();
    EXPECT_EQ(Bytes(lone.begin(), lone.end()), call);
    // One byte for the batch type, then two bytes of length before each message.
    EXPECT_EQ(w.sizeWith(destroy.size()), 1 + 2 + call.size() + 2 + destroy.size());

    w.add(destroy);
    w.add(big);
    auto packet = w.packet();
    bool ok = false;
    auto parts = split(Bytes(packet.begin(), packet.end()), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(parts, (std::vector<Bytes>{call, destroy, big}));

    // After a clear, the next message is again a lone one and goes out without the batch type or a
    // length.
    w.clear();
    EXPECT_TRUE(w.empty());
    w.add(destroy);
    auto again = w.packet();
    EXPECT_EQ(Bytes(again.begin(), again.end()), destroy);
}

TEST(RoomBatch, MalformedBatchesAreRefusedWhole) {
    const uint8_t batch = static_cast<uint8_t>(room::MsgType::Batch);
    const uint8_t call = static_cast<uint8_t>(room::MsgType::Call);
    struct Case {
        const char* what;
        Bytes packet;
    };
    // Lengths are two bytes, low byte first: 3, 0 announces three bytes, but only two follow. In
    // the last case the first message is whole, and the single 9 left over is too short for
    // another length.
    std::vector<Case> cases = {
        {"no message at all", {batch}},
        {"a length cut short", {batch, 1}},
        {"a length past the end", {batch, 3, 0, call, 0}},
        {"an empty message", {batch, 0, 0, 1, 0, call}},
        {"a batch inside a batch", {batch, 1, 0, call, 2, 0, batch, call}},
        {"a good message, then junk", {batch, 1, 0, call, 9}},
    };
    for (auto& c : cases) {
        bool ok = true;
        auto parts = split(c.packet, ok);
        EXPECT_FALSE(ok) << c.what;
    }
}

}  // namespace
}  // namespace hb::test
