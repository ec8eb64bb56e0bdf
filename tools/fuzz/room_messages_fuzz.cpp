// Feeds outside bytes to every room message decoder and to the value reader. A message that
// decodes must encode to bytes that decode again to the same encoding, so a decoder that accepts
// something its writer cannot reproduce is caught as well as one that crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/room/messages.h"
#include "protocol/room/value.h"

namespace {

using namespace hb::room;

// Decodes, encodes, decodes and encodes again, then compares the two encodings. The input itself
// is not compared, so a body that decodes may be written back in a different form without failing.
// A body that does not decode is simply refused.
template <class M>
void roundTrip(std::span<const uint8_t> body, uint8_t type) {
    Reader r(body);
    M m;
    // A message struct without a kType constant keeps its type in a field. The body starts after
    // the type byte, so the field is filled from outside, with the whole byte: 31 picks case 7 (31
    // % 24), yet the ActorMsg carries 31.
    if constexpr (!requires { M::kType; }) m.type = static_cast<MsgType>(type);
    if (!decode(r, m)) return;
    auto once = encode(m);
    // Skips the leading byte that encode() writes, so the second decode starts where the first
    // did, just past the type.
    Reader again(std::span<const uint8_t>(once).subspan(1));
    M n;
    // The type must match that of m, because the comparison below covers the encodings from their
    // first byte on.
    if constexpr (!requires { M::kType; }) n.type = m.type;
    if (!decode(again, n)) std::abort();  // what we wrote, we must read
    if (encode(n) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The type byte must exist before it is read and cut off.
    if (size == 0) return 0;
    std::span<const uint8_t> body(data + 1, size - 1);
    uint8_t type = data[0];
    // The remainder only picks which C++ type to try; the full byte is still handed on. Remainders
    // 0 to 21 each have a message, while 22 and 23 share the default case.
    switch (type % 24) {
        case 0:
            roundTrip<LoginMsg>(body, type);
            break;
        case 1:
            roundTrip<ListRoomsMsg>(body, type);
            break;
        case 2:
            roundTrip<CreateRoomMsg>(body, type);
            break;
        case 3:
            roundTrip<JoinRoomMsg>(body, type);
            break;
        case 4:
            roundTrip<LeaveRoomMsg>(body, type);
            break;
        case 5:
            roundTrip<PlayerPropsMsg>(body, type);
            break;
        case 6:
            roundTrip<RoomPropsMsg>(body, type);
            break;
        case 7:
            roundTrip<ActorMsg>(body, type);
            break;
        case 8:
            roundTrip<FindFriendsMsg>(body, type);
            break;
        case 9:
            roundTrip<PingMsg>(body, type);
            break;
        case 10:
            roundTrip<SetTimeoutMsg>(body, type);
            break;
        case 11:
            roundTrip<CallMsg>(body, type);
            break;
        case 12:
            roundTrip<InstantiateMsg>(body, type);
            break;
        case 13:
            roundTrip<DestroyMsg>(body, type);
            break;
        case 14:
            roundTrip<SyncMsg>(body, type);
            break;
        case 15:
            roundTrip<VoiceMsg>(body, type);
            break;
        case 16:
            roundTrip<LoginResultMsg>(body, type);
            break;
        case 17:
            roundTrip<RoomListMsg>(body, type);
            break;
        case 18:
            roundTrip<JoinedMsg>(body, type);
            break;
        case 19:
            roundTrip<PlayerJoinedMsg>(body, type);
            break;
        case 20:
            roundTrip<FailMsg>(body, type);
            break;
        case 21:
            roundTrip<FriendStatusMsg>(body, type);
            break;
        // 24 is even, so the low bit of the byte is also that of the remainder: 22 reads plain
        // values and 23 reads tables.
        default: {
            Reader r(body);
            // Reads items back to back, so one input can hold several. The loop ends when the
            // reader fails or runs out of bytes.
            while (r.ok() && !r.atEnd()) {
                if (type & 1)
                    (void)readTable(r, 64);
                else
                    (void)readValue(r);
            }
        }
    }
    return 0;
}
