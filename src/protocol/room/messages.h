// The room protocol's messages. Each is one sealed packet: a type byte, then its fields. Messages
// that both sides send (calls, objects, observed state, voice) share one form; the service fills in
// the sender and the server timestamp and ignores whatever a client put there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/room/value.h"
#include "protocol/room/wire.h"

namespace hb::room {

enum class MsgType : uint8_t {
    // client to service
    Login = 1,
    ListRooms,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    SetPlayerProps,
    SetRoomProps,
    SetMaster,
    CloseConnection,
    FindFriends,
    Ping,
    SetTimeout,
    // both ways
    Call = 32,
    Instantiate,
    Destroy,
    Sync,
    Voice,
    Batch,  // several of the others in one packet (protocol/room/batch.h)
    // service to client
    LoginResult = 64,
    RoomList,
    Joined,
    JoinFailed,
    PlayerJoined,
    PlayerLeft,
    MasterChanged,
    PlayerProps,
    RoomProps,
    FriendStatus,
    Pong,
    Refused,
    Left,
};

// Who receives a remote call. The buffered forms are also kept by the service and replayed to
// players who join later, until their object is destroyed or their sender leaves.
enum class Target : uint8_t { All, Others, Master, Player, AllBuffered, OthersBuffered };
inline bool isBuffered(Target t) {
    return t == Target::AllBuffered || t == Target::OthersBuffered;
}

struct LoginMsg {
    static constexpr MsgType kType = MsgType::Login;
    std::string version, userId, ticket;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct ListRoomsMsg {
    static constexpr MsgType kType = MsgType::ListRooms;
    void write(Writer&) const {}
    void read(Reader&) {}
};

struct CreateRoomMsg {
    static constexpr MsgType kType = MsgType::CreateRoom;
    std::string name;
    uint8_t maxPlayers = 10;
    bool visible = true, open = true;
    PropertyTable props;
    std::vector<std::string> lobbyKeys;  // keys of props shown in the room list
    std::vector<uint8_t> joinKey;        // empty for an open room
    void write(Writer& w) const;
    void read(Reader& r);
};

struct JoinRoomMsg {
    static constexpr MsgType kType = MsgType::JoinRoom;
    std::string name;
    std::vector<uint8_t> joinKey;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct LeaveRoomMsg {
    static constexpr MsgType kType = MsgType::LeaveRoom;
    void write(Writer&) const {}
    void read(Reader&) {}
};

struct PlayerPropsMsg {  // SetPlayerProps to the service, PlayerProps from it
    MsgType type = MsgType::SetPlayerProps;
    int32_t actor = 0;
    int32_t sender = 0;
    PropertyTable props;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct RoomPropsMsg {  // SetRoomProps to the service, RoomProps from it
    MsgType type = MsgType::SetRoomProps;
    int32_t sender = 0;
    PropertyTable props;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct ActorMsg {  // SetMaster, CloseConnection, PlayerLeft, MasterChanged
    MsgType type = MsgType::SetMaster;
    int32_t actor = 0;
    void write(Writer& w) const { w.i32(actor); }
    void read(Reader& r) { actor = r.i32(); }
};

struct FindFriendsMsg {
    static constexpr MsgType kType = MsgType::FindFriends;
    std::vector<std::string> names;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct PingMsg {  // Ping to the service, Pong from it
    MsgType type = MsgType::Ping;
    double clientTime = 0;
    double serverTime = 0;  // the room's time (seconds since its creation), or 0 outside a room
    void write(Writer& w) const;
    void read(Reader& r);
};

struct SetTimeoutMsg {
    static constexpr MsgType kType = MsgType::SetTimeout;
    float seconds = 0;
    void write(Writer& w) const { w.f32(seconds); }
    void read(Reader& r) { seconds = r.f32(); }
};

struct CallMsg {
    static constexpr MsgType kType = MsgType::Call;
    int32_t sender = 0;
    int32_t viewId = 0;
    std::string method;
    Target target = Target::All;
    int32_t targetActor = 0;  // for Target::Player
    float timestamp = 0;      // server time of the call, seconds
    std::vector<Value> args;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct InstantiateMsg {
    static constexpr MsgType kType = MsgType::Instantiate;
    int32_t owner = 0;
    int32_t viewId = 0;
    std::string templateName;
    uint8_t group = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float timestamp = 0;
    std::vector<Value> args;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct DestroyMsg {
    static constexpr MsgType kType = MsgType::Destroy;
    int32_t viewId = 0;
    void write(Writer& w) const { w.i32(viewId); }
    void read(Reader& r) { viewId = r.i32(); }
};

// Observed state of one object: where it is and its animator parameters.
struct SyncItem {
    int32_t viewId = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    std::vector<float> animator;
};

struct SyncMsg {
    static constexpr MsgType kType = MsgType::Sync;
    int32_t sender = 0;
    float timestamp = 0;
    std::vector<SyncItem> items;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct VoiceMsg {
    static constexpr MsgType kType = MsgType::Voice;
    int32_t sender = 0;
    std::vector<uint8_t> frame;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct LoginResultMsg {
    static constexpr MsgType kType = MsgType::LoginResult;
    bool ok = false;
    std::string reason;
    std::string userName;  // the name the session gave, which is the player's name in rooms
    void write(Writer& w) const;
    void read(Reader& r);
};

struct RoomInfo {
    std::string name;
    uint8_t playerCount = 0, maxPlayers = 0;
    bool open = true;
    bool locked = false;  // joining needs a key
    PropertyTable lobbyProps;
};

struct RoomListMsg {
    static constexpr MsgType kType = MsgType::RoomList;
    std::vector<RoomInfo> rooms;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct PlayerInfo {
    int32_t actor = 0;
    std::string name;
    PropertyTable props;
};

struct JoinedMsg {
    static constexpr MsgType kType = MsgType::Joined;
    std::string room;
    int32_t actor = 0, master = 0;
    double roomTime = 0;
    uint8_t maxPlayers = 0;
    PropertyTable roomProps;
    std::vector<PlayerInfo> players;  // including the joining one
    void write(Writer& w) const;
    void read(Reader& r);
};

struct PlayerJoinedMsg {
    static constexpr MsgType kType = MsgType::PlayerJoined;
    PlayerInfo player;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct FailMsg {  // JoinFailed, Refused, Left
    MsgType type = MsgType::JoinFailed;
    uint8_t what = 0;  // the refused request's MsgType
    std::string reason;
    void write(Writer& w) const;
    void read(Reader& r);
};

struct FriendInfo {
    std::string name;
    bool online = false;
    std::string room;  // empty when not in a room
};

struct FriendStatusMsg {
    static constexpr MsgType kType = MsgType::FriendStatus;
    std::vector<FriendInfo> friends;
    void write(Writer& w) const;
    void read(Reader& r);
};

// Encodes a message with its type byte.
template <class M>
std::vector<uint8_t> encode(const M& m) {
    Writer w;
    if constexpr (requires { M::kType; }) {
        w.u8(static_cast<uint8_t>(M::kType));
    } else {
        w.u8(static_cast<uint8_t>(m.type));
    }
    m.write(w);
    return w.take();
}

// Decodes the fields after the type byte; false when malformed or followed by extra bytes.
template <class M>
bool decode(Reader& r, M& m) {
    m.read(r);
    return r.ok() && r.atEnd();
}

}  // namespace hb::room
