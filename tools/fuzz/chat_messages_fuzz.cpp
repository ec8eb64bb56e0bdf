// Feeds outside bytes to every chat message decoder. A message that decodes must encode to bytes
// that decode again to the same encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/chat/chat_messages.h"

namespace {

using namespace hb;

template <class M>
void roundTrip(std::span<const uint8_t> body) {
    room::Reader r(body);
    M m;
    if (!room::decode(r, m)) return;
    auto once = room::encode(m);
    room::Reader again(std::span<const uint8_t>(once).subspan(1));
    M n;
    if (!room::decode(again, n)) std::abort();  // what we wrote, we must read
    if (room::encode(n) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> body(data + 1, size - 1);
    switch (data[0] % 9) {
        case 0:
            roundTrip<chat::ChatLoginMsg>(body);
            break;
        case 1:
            roundTrip<chat::ChatLoginResultMsg>(body);
            break;
        case 2:
            roundTrip<chat::SetStatusMsg>(body);
            break;
        case 3:
            roundTrip<chat::SetFriendsMsg>(body);
            break;
        case 4:
            roundTrip<chat::SendPrivateMsg>(body);
            break;
        case 5:
            roundTrip<chat::PrivateMsg>(body);
            break;
        case 6:
            roundTrip<chat::StatusMsg>(body);
            break;
        default:
            roundTrip<chat::ChatRefusedMsg>(body);
    }
    return 0;
}
