/*
 * Turns each message's fields into bytes and back. The wire carries no field names, so a write
 * method and its read method must go through the same fields in the same order. encode() puts the
 * type byte in front, and decode() starts after it. A read method returns no error: it marks the
 * Reader as failed, and decode() reports that as false, so fields are to be used only after
 * decode() returned true. The checks here cover form and size; whether ids refer to something real
 * is for the caller to decide.
 */
#include "protocol/room/messages.h"

#include <bit>
#include <cmath>

#include "protocol/room/limits.h"

namespace hb::room {

namespace {
// The count takes one byte and the cast keeps only its low eight bits, so callers must keep args
// within kMaxArguments, which is also the most that readArgs accepts.
void writeArgs(Writer& w, const std::vector<Value>& args) {
    w.u8(static_cast<uint8_t>(args.size()));
    for (const auto& a : args) writeValue(w, a);
}
std::vector<Value> readArgs(Reader& r) {
    size_t n = r.u8();
    // fail() does not leave the function; the r.ok() test in the loop does the stopping. A count
    // of 17 marks the reader, the loop body never runs and the result is empty. The other lists in
    // these messages rely on the same pattern.
    if (n > kMaxArguments) r.fail();
    std::vector<Value> args;
    for (size_t i = 0; i < n && r.ok(); ++i) args.push_back(readValue(r));
    return args;
}
void writeVec(Writer& w, Vec3 v) {
    w.f32(v.x), w.f32(v.y), w.f32(v.z);
}
Vec3 readVec(Reader& r) {
    // Initialisers in one declaration run from left to right, so x is read first. Calls written as
    // function arguments would have no fixed order.
    float x = r.f32(), y = r.f32(), z = r.f32();
    return {x, y, z};
}
void writeQuat(Writer& w, Quat q) {
    w.f32(q.x), w.f32(q.y), w.f32(q.z), w.f32(q.w);
}
Quat readQuat(Reader& r) {
    float x = r.f32(), y = r.f32(), z = r.f32(), wv = r.f32();
    // The wire order is x, y, z, w, but Quat takes w first: the identity arrives as 0, 0, 0, 1 and
    // becomes {1, 0, 0, 0}.
    return {wv, x, y, z};
}
void writeF64(Writer& w, double d) {
    // Sends the exact bit pattern, so the value comes back without rounding.
    w.u64(std::bit_cast<uint64_t>(d));
}
double readF64(Reader& r) {
    double d = std::bit_cast<double>(r.u64());
    // Infinity and NaN fail the message, and the result is 0 as well, so neither ends up in a time
    // field even before decode() has reported the failure.
    if (!std::isfinite(d)) r.fail();
    return std::isfinite(d) ? d : 0;
}
void writeNames(Writer& w, const std::vector<std::string>& names) {
    w.u16(static_cast<uint16_t>(names.size()));
    for (const auto& n : names) w.str(n);
}
// The limit depends on the list: kMaxLobbyKeys for a new room, kMaxFriendsAsked for a friend
// query.
std::vector<std::string> readNames(Reader& r, size_t max) {
    size_t n = r.count(max);
    std::vector<std::string> names;
    for (size_t i = 0; i < n && r.ok(); ++i) names.push_back(r.str(kMaxNameLength));
    return names;
}
void writePlayer(Writer& w, const PlayerInfo& p) {
    w.i32(p.actor);
    w.str(p.name);
    writeTable(w, p.props);
}
PlayerInfo readPlayer(Reader& r) {
    PlayerInfo p;
    p.actor = r.i32();
    p.name = r.str(kMaxNameLength);
    p.props = readTable(r, kMaxKeysPerTable);
    return p;
}
}  // namespace

void LoginMsg::write(Writer& w) const {
    w.str(version);
    w.str(userId);
    w.str(ticket);
}
void LoginMsg::read(Reader& r) {
    version = r.str(kMaxVersionLength);
    userId = r.str(kMaxNameLength);
    ticket = r.str(kMaxTicketLength);
}

void CreateRoomMsg::write(Writer& w) const {
    w.str(name);
    w.u8(maxPlayers);
    w.u8(visible), w.u8(open);
    writeTable(w, props);
    writeNames(w, lobbyKeys);
    w.blob(joinKey);
}
void CreateRoomMsg::read(Reader& r) {
    name = r.str(kMaxNameLength);
    maxPlayers = r.u8();
    visible = r.u8() != 0;
    open = r.u8() != 0;
    // The initial properties count as one write, so at most 32 keys are taken, half of what a full
    // room table in JoinedMsg may hold.
    props = readTable(r, kMaxKeysPerWrite);
    lobbyKeys = readNames(r, kMaxLobbyKeys);
    joinKey = r.blob(64);
}

void JoinRoomMsg::write(Writer& w) const {
    w.str(name);
    w.blob(joinKey);
}
void JoinRoomMsg::read(Reader& r) {
    name = r.str(kMaxNameLength);
    joinKey = r.blob(64);
}

void PlayerPropsMsg::write(Writer& w) const {
    w.i32(actor);
    w.i32(sender);
    writeTable(w, props);
}
void PlayerPropsMsg::read(Reader& r) {
    actor = r.i32();
    sender = r.i32();
    // Requests and notices share this form, so a full table of 64 keys must pass here; the lower
    // kMaxKeysPerWrite is not applied at this point.
    props = readTable(r, kMaxKeysPerTable);
}

void RoomPropsMsg::write(Writer& w) const {
    w.i32(sender);
    writeTable(w, props);
}
void RoomPropsMsg::read(Reader& r) {
    sender = r.i32();
    props = readTable(r, kMaxKeysPerTable);
}

void FindFriendsMsg::write(Writer& w) const {
    writeNames(w, names);
}
void FindFriendsMsg::read(Reader& r) {
    names = readNames(r, kMaxFriendsAsked);
}

void PingMsg::write(Writer& w) const {
    // Times go as doubles here, while calls and observed state carry float timestamps. At 100000
    // seconds neighbouring floats are 1/128 s apart, which is too coarse for measuring a clock.
    writeF64(w, clientTime);
    writeF64(w, serverTime);
}
void PingMsg::read(Reader& r) {
    clientTime = readF64(r);
    serverTime = readF64(r);
}

void CallMsg::write(Writer& w) const {
    w.i32(sender);
    w.i32(viewId);
    w.str(method);
    w.u8(static_cast<uint8_t>(target));
    w.i32(targetActor);
    w.f32(timestamp);
    writeArgs(w, args);
}
void CallMsg::read(Reader& r) {
    sender = r.i32();
    viewId = r.i32();
    method = r.str(kMaxNameLength);
    uint8_t t = r.u8();
    // OthersBuffered is the last Target, so 5 passes and 6 fails. A value added after it needs
    // this bound moved. The cast below runs even after a failure, another reason to leave target
    // alone unless decode() succeeded.
    if (t > static_cast<uint8_t>(Target::OthersBuffered)) r.fail();
    target = static_cast<Target>(t);
    targetActor = r.i32();
    timestamp = r.f32();
    args = readArgs(r);
}

void InstantiateMsg::write(Writer& w) const {
    w.i32(owner);
    w.i32(viewId);
    w.str(templateName);
    w.u8(group);
    writeVec(w, position);
    writeQuat(w, rotation);
    w.f32(timestamp);
    writeArgs(w, args);
}
void InstantiateMsg::read(Reader& r) {
    owner = r.i32();
    viewId = r.i32();
    templateName = r.str(kMaxNameLength);
    group = r.u8();
    position = readVec(r);
    // The rotation is taken as sent and is not scaled to unit length here.
    rotation = readQuat(r);
    timestamp = r.f32();
    args = readArgs(r);
}

void SyncMsg::write(Writer& w) const {
    w.i32(sender);
    w.f32(timestamp);
    // Both counts in this message are single bytes, so senders must keep to kMaxSyncItems and
    // kMaxAnimatorValues. With four-byte numbers a full item takes 4 + 12 + 16 + 1 + 96 = 129
    // bytes, and 32 of them make 4128, well inside kMaxPacketBytes.
    w.u8(static_cast<uint8_t>(items.size()));
    for (const auto& it : items) {
        w.i32(it.viewId);
        writeVec(w, it.position);
        writeQuat(w, it.rotation);
        w.u8(static_cast<uint8_t>(it.animator.size()));
        for (float f : it.animator) w.f32(f);
    }
}
void SyncMsg::read(Reader& r) {
    sender = r.i32();
    timestamp = r.f32();
    size_t n = r.u8();
    if (n > kMaxSyncItems) r.fail();
    // Drops what an earlier read left, so a reused message object does not collect items.
    items.clear();
    for (size_t i = 0; i < n && r.ok(); ++i) {
        SyncItem it;
        it.viewId = r.i32();
        it.position = readVec(r);
        it.rotation = readQuat(r);
        size_t a = r.u8();
        if (a > kMaxAnimatorValues) r.fail();
        for (size_t j = 0; j < a && r.ok(); ++j) it.animator.push_back(r.f32());
        items.push_back(std::move(it));
    }
}

void VoiceMsg::write(Writer& w) const {
    w.i32(sender);
    w.blob(frame);
}
void VoiceMsg::read(Reader& r) {
    sender = r.i32();
    frame = r.blob(kMaxVoiceBytes);
}

void LoginResultMsg::write(Writer& w) const {
    w.u8(ok);
    w.str(reason);
    w.str(userName);
}
void LoginResultMsg::read(Reader& r) {
    ok = r.u8() != 0;
    reason = r.str(kMaxTextLength);
    userName = r.str(kMaxNameLength);
}

void RoomListMsg::write(Writer& w) const {
    // Two bytes, because kMaxRoomsListed is 500 and would not fit in one.
    w.u16(static_cast<uint16_t>(rooms.size()));
    for (const auto& room : rooms) {
        w.str(room.name);
        w.u8(room.playerCount), w.u8(room.maxPlayers);
        w.u8(room.open), w.u8(room.locked);
        writeTable(w, room.lobbyProps);
    }
}
void RoomListMsg::read(Reader& r) {
    size_t n = r.count(kMaxRoomsListed);
    rooms.clear();
    for (size_t i = 0; i < n && r.ok(); ++i) {
        RoomInfo room;
        room.name = r.str(kMaxNameLength);
        room.playerCount = r.u8();
        room.maxPlayers = r.u8();
        room.open = r.u8() != 0;
        room.locked = r.u8() != 0;
        room.lobbyProps = readTable(r, kMaxLobbyKeys);
        rooms.push_back(std::move(room));
    }
}

void JoinedMsg::write(Writer& w) const {
    w.str(room);
    w.i32(actor), w.i32(master);
    writeF64(w, roomTime);
    w.u8(maxPlayers);
    writeTable(w, roomProps);
    w.u8(static_cast<uint8_t>(players.size()));
    for (const auto& p : players) writePlayer(w, p);
}
void JoinedMsg::read(Reader& r) {
    room = r.str(kMaxNameLength);
    actor = r.i32();
    master = r.i32();
    roomTime = readF64(r);
    maxPlayers = r.u8();
    roomProps = readTable(r, kMaxKeysPerTable);
    size_t n = r.u8();
    // The cast avoids comparing signed with unsigned, as kMaxPlayersPerRoom is an int.
    if (n > static_cast<size_t>(kMaxPlayersPerRoom)) r.fail();
    players.clear();
    for (size_t i = 0; i < n && r.ok(); ++i) players.push_back(readPlayer(r));
}

void PlayerJoinedMsg::write(Writer& w) const {
    writePlayer(w, player);
}
void PlayerJoinedMsg::read(Reader& r) {
    player = readPlayer(r);
}

void FailMsg::write(Writer& w) const {
    w.u8(what);
    w.str(reason);
}
void FailMsg::read(Reader& r) {
    // Kept as a plain number and not checked against MsgType, so a value unknown to this side
    // still decodes.
    what = r.u8();
    reason = r.str(kMaxTextLength);
}

void FriendStatusMsg::write(Writer& w) const {
    w.u16(static_cast<uint16_t>(friends.size()));
    for (const auto& f : friends) {
        w.str(f.name);
        w.u8(f.online);
        w.str(f.room);
    }
}
void FriendStatusMsg::read(Reader& r) {
    size_t n = r.count(kMaxFriendsAsked);
    friends.clear();
    for (size_t i = 0; i < n && r.ok(); ++i) {
        FriendInfo f;
        f.name = r.str(kMaxNameLength);
        f.online = r.u8() != 0;
        f.room = r.str(kMaxNameLength);
        friends.push_back(std::move(f));
    }
}

}  // namespace hb::room
