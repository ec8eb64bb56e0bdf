// The chat service's messages: presence and private messages between accounts. They travel over
// the room protocol's transport and sealing (a key exchange, then every packet sealed), on the
// reliable lane only, with the room protocol's byte forms (room::encode and room::decode).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/room/messages.h"
#include "protocol/room/wire.h"

namespace hb::chat {

inline constexpr size_t kMaxMessageBytes = 2000;  // one private message's text
inline constexpr size_t kMaxStatusMessage = 128;
inline constexpr size_t kMaxFriends = 200;
inline constexpr size_t kMaxAppIdLength = 64;

// Presence as numbers on the wire. Any value up to kMaxStatus passes through; these two are what
// the service itself reports.
inline constexpr uint8_t kOnline = 0;
inline constexpr uint8_t kOffline = 1;
inline constexpr uint8_t kMaxStatus = 15;

enum class ChatMsgType : uint8_t {
    // client to service
    Login = 1,
    SetStatus,
    SetFriends,
    SendPrivate,
    KeepAlive,  // no body: the client is still there, though it has nothing to say
    // service to client
    LoginResult = 64,
    Private,
    Status,
    Refused,
};

struct ChatLoginMsg {
    static constexpr ChatMsgType kType = ChatMsgType::Login;
    std::string appId, version, userId, ticket;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct ChatLoginResultMsg {
    static constexpr ChatMsgType kType = ChatMsgType::LoginResult;
    bool ok = false;
    std::string userName, reason;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct SetStatusMsg {
    static constexpr ChatMsgType kType = ChatMsgType::SetStatus;
    uint8_t status = kOnline;
    std::string message;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct SetFriendsMsg {
    static constexpr ChatMsgType kType = ChatMsgType::SetFriends;
    std::vector<std::string> names;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct SendPrivateMsg {
    static constexpr ChatMsgType kType = ChatMsgType::SendPrivate;
    std::string to, text;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct KeepAliveMsg {
    static constexpr ChatMsgType kType = ChatMsgType::KeepAlive;
    void write(room::Writer&) const {}
    void read(room::Reader&) {}
};

// A private message as delivered, to its receiver and as the sender's own copy. The sender is the
// one the service logged in, never a name the client gave.
struct PrivateMsg {
    static constexpr ChatMsgType kType = ChatMsgType::Private;
    std::string sender, to, text;
    int64_t sentAt = 0;  // unix seconds, the service's clock
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct StatusMsg {
    static constexpr ChatMsgType kType = ChatMsgType::Status;
    std::string user;
    uint8_t status = kOffline;
    std::string message;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

struct ChatRefusedMsg {
    static constexpr ChatMsgType kType = ChatMsgType::Refused;
    std::string reason;
    void write(room::Writer& w) const;
    void read(room::Reader& r);
};

// The private channel between two users as one side names it: its own name first.
inline std::string channelName(const std::string& own, const std::string& other) {
    return own + ":" + other;
}

}  // namespace hb::chat
