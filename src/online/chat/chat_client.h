// The client of the chat service: one per running game client. It connects as the account of the
// backend session (the application id, a version and the user id go along; the service takes the
// name from the session), reports the player's presence, registers the friends whose presence it
// wants and sends and receives private messages. Every private message arrives through
// onPrivateMessage with its channel, named from this side ("own:other"), the player's own sent
// messages included, as the service echoes them. Call service() once a frame; everything is raised
// from there, on the game's thread. There is no reconnect timer: the owner connects again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "protocol/chat/chat_messages.h"
#include "protocol/room/packet_seal.h"
#include "protocol/room/transport.h"

namespace hb::online {

struct ChatClientConfig {
    std::string address;  // "127.0.0.1:5057", or a loopback host's name
    std::string appId;
    std::string version = "1.0";
    std::string userId;  // the account user name; the service checks it against the session
    std::string ticket;  // the backend session's ticket
    std::optional<room::Key> serverKey;
    double connectTimeoutSeconds = 10;
    // A connection with nothing to send says it is still there this often, well inside the
    // service's idle time-out, so a player who only reads stays online.
    double keepAliveSeconds = 15;
};

enum class ChatConnection { Offline, Connecting, Connected };

class ChatClient {
  public:
    ChatClient(room::Host& host, const Clock& clock, RandomBytes& random, Log& log, ChatClientConfig config);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    void connect();
    // Sends what is queued (the offline status, say) and ends the connection.
    void disconnect();
    void service();

    ChatConnection connection() const { return connection_; }
    bool connected() const { return connection_ == ChatConnection::Connected; }
    const std::string& userName() const { return userName_; }

    // Presence: chat::kOnline, chat::kOffline or another small number the game gives meaning to.
    void setStatus(uint8_t status, const std::string& message = {});
    // The friends whose presence this client wants; replaces the earlier list, and is sent again
    // after a reconnect. Names past chat::kMaxFriends are left out.
    void setFriends(std::vector<std::string> names);
    // A friend's last reported status, or none before the service said.
    std::optional<uint8_t> friendStatus(const std::string& name) const;
    // False when not connected, or the receiver or text is empty or too long.
    bool sendPrivateMessage(const std::string& to, const std::string& text);

    Signal<> onConnected;
    Signal<const std::string&> onDisconnected;  // with the reason
    // sender, text, channel
    Signal<const std::string&, const std::string&, const std::string&> onPrivateMessage;
    // user, status, message
    Signal<const std::string&, int, const std::string&> onStatusUpdate;
    Signal<const std::string&> onRefused;

  private:
    void onTransport(room::NetEvent& event);
    void dispatch(std::span<const uint8_t> plain);
    void dropped(const std::string& reason);
    void sendMessage(const std::vector<uint8_t>& plain);

    room::Host& host_;
    const Clock& clock_;
    RandomBytes& random_;
    Log& log_;
    ChatClientConfig config_;
    ChatConnection connection_ = ChatConnection::Offline;
    room::PeerId peer_ = 0;
    double connectStarted_ = 0;
    double lastSent_ = 0;
    room::KeyPair ephemeral_;
    std::optional<room::PacketSeal> seal_;
    std::string userName_;
    uint8_t status_ = chat::kOnline;
    std::string statusMessage_;
    std::vector<std::string> friends_;
    std::map<std::string, uint8_t> friendStatus_;
    std::vector<room::NetEvent> events_;
};

}  // namespace hb::online
