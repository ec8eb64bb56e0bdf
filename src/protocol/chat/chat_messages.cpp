/*
 * Turns each chat message into bytes and back through a paired write and read. No field names or
 * tags are written here, so both halves of a pair must handle the same fields in the same order.
 * The reads give every string a length limit, while the writes check nothing.
 */
#include "protocol/chat/chat_messages.h"

#include "protocol/room/limits.h"

namespace hb::chat {

using room::kMaxNameLength;

void ChatLoginMsg::write(room::Writer& w) const {
    w.str(appId);
    w.str(version);
    w.str(userId);
    w.str(ticket);
}
void ChatLoginMsg::read(room::Reader& r) {
    appId = r.str(kMaxAppIdLength);
    version = r.str(room::kMaxVersionLength);
    userId = r.str(kMaxNameLength);
    ticket = r.str(room::kMaxTicketLength);
}

void ChatLoginResultMsg::write(room::Writer& w) const {
    w.u8(ok ? 1 : 0);
    w.str(userName);
    w.str(reason);
}
void ChatLoginResultMsg::read(room::Reader& r) {
    ok = r.u8() != 0;
    userName = r.str(kMaxNameLength);
    reason = r.str(room::kMaxTextLength);
}

void SetStatusMsg::write(room::Writer& w) const {
    w.u8(status);
    w.str(message);
}
void SetStatusMsg::read(room::Reader& r) {
    status = r.u8();
    // Accepts 0 to 15. A 16 fails the reader, but the message is still read, so callers must judge
    // by the reader's state.
    if (status > kMaxStatus) r.fail();
    message = r.str(kMaxStatusMessage);
}

void SetFriendsMsg::write(room::Writer& w) const {
    // The count has 16 bits, and the reading side passes kMaxFriends, 200, as its limit.
    w.u16(static_cast<uint16_t>(names.size()));
    for (auto& n : names) w.str(n);
}
void SetFriendsMsg::read(room::Reader& r) {
    size_t n = r.count(kMaxFriends);
    names.clear();
    // Stopping at the first failed read can leave a partial list in names.
    for (size_t i = 0; i < n && r.ok(); ++i) names.push_back(r.str(kMaxNameLength));
}

void SendPrivateMsg::write(room::Writer& w) const {
    w.str(to);
    w.str(text);
}
void SendPrivateMsg::read(room::Reader& r) {
    to = r.str(kMaxNameLength);
    text = r.str(kMaxMessageBytes);
}

void PrivateMsg::write(room::Writer& w) const {
    w.str(sender);
    w.str(to);
    w.str(text);
    // The cast keeps the bit pattern, so negative times survive the round trip.
    w.u64(static_cast<uint64_t>(sentAt));
}
void PrivateMsg::read(room::Reader& r) {
    sender = r.str(kMaxNameLength);
    to = r.str(kMaxNameLength);
    text = r.str(kMaxMessageBytes);
    sentAt = static_cast<int64_t>(r.u64());
}

void StatusMsg::write(room::Writer& w) const {
    w.str(user);
    w.u8(status);
    w.str(message);
}
void StatusMsg::read(room::Reader& r) {
    user = r.str(kMaxNameLength);
    status = r.u8();
    message = r.str(kMaxStatusMessage);
}

void ChatRefusedMsg::write(room::Writer& w) const {
    w.str(reason);
}
void ChatRefusedMsg::read(room::Reader& r) {
    reason = r.str(room::kMaxTextLength);
}

}  // namespace hb::chat
