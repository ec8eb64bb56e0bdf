/*
 * Keeps one sealed connection to the chat service, moved along by service(). connect() makes a
 * fresh key pair and opens a peer; the transport's Connected event sends the hello, the welcome
 * that comes back yields the session keys, and only then does the login go out. An accepted login
 * makes the state Connected and sends the stored status and friends. Later failures and
 * disconnect() end in dropped(), which resets the session and raises onDisconnected.
 */
#include "online/chat/chat_client.h"

#include "protocol/room/limits.h"

namespace hb::online {

using namespace hb::room;
using namespace hb::chat;

ChatClient::ChatClient(Host& host, const Clock& clock, RandomBytes& random, Log& log, ChatClientConfig config)
    : host_(host), clock_(clock), random_(random), log_(log), config_(std::move(config)) {}

ChatClient::~ChatClient() {
    if (peer_) host_.disconnect(peer_);
}

void ChatClient::connect() {
    if (connection_ != ChatConnection::Offline) return;
    ephemeral_ = KeyPair::generate(random_);
    // onTransport() takes a missing seal as the sign that the next packet is a welcome, so an old
    // one must not remain.
    seal_.reset();
    peer_ = host_.connect(config_.address);
    // The state stays Offline and no signal is raised; the caller learns of it from connection().
    if (!peer_) {
        log_.warning("chat: cannot use the address '{}'", config_.address);
        return;
    }
    connection_ = ChatConnection::Connecting;
    connectStarted_ = clock_.now();
}

void ChatClient::disconnect() {
    if (!peer_) return;
    // Must precede dropped(), which discards the seal this message needs; the flush sends it
    // before the peer is closed.
    if (connected()) sendMessage(encode(SetStatusMsg{kOffline, {}}));
    host_.flush();
    host_.disconnect(peer_);
    // Zeroed before dropped(), because an onDisconnected handler may call connect() and a later
    // reset would lose the new peer.
    peer_ = 0;
    dropped("disconnected");
}

void ChatClient::service() {
    events_.clear();
    host_.poll(events_, 0);
    // Handlers raised from here must not call service(), which would clear events_ during this
    // loop.
    for (auto& e : events_) onTransport(e);
    // The state is Connecting until the login is accepted, so this one limit covers transport,
    // handshake and login together.
    if (connection_ == ChatConnection::Connecting &&
        clock_.now() - connectStarted_ > config_.connectTimeoutSeconds) {
        if (peer_) host_.disconnect(peer_);
        peer_ = 0;
        dropped("the chat service did not answer");
    }
    // Each message sent restarts the interval: with 15 seconds, one sent at 100 puts the next
    // keep-alive off to 115 at the earliest.
    if (connected() && clock_.now() - lastSent_ >= config_.keepAliveSeconds)
        sendMessage(encode(KeepAliveMsg{}));
    host_.flush();
}

void ChatClient::onTransport(NetEvent& event) {
    // Drops late events from an earlier peer.
    if (event.peer != peer_ || peer_ == 0) return;
    switch (event.type) {
        case NetEvent::Type::Connected:
            // Sent directly, since sendMessage() drops everything until there is a seal.
            host_.send(peer_, Lane::Control, Delivery::Reliable, makeHello(ephemeral_.publicKey));
            return;
        case NetEvent::Type::Disconnected:
            peer_ = 0;
            return dropped("connection lost");
        case NetEvent::Type::Received:
            break;
    }
    if (!seal_) {
        auto welcome = readWelcome(event.data);
        if (!welcome) return dropped("the chat service did not answer the handshake");
        // Compared before the login is sent, so a service with the wrong key does not get the
        // ticket.
        if (config_.serverKey && *config_.serverKey != welcome->serverPublic)
            return dropped("the chat service's key is not the expected one");
        auto keys = clientSessionKeys(ephemeral_, welcome->serverPublic, welcome->nonce);
        if (!keys) return dropped("key exchange failed");
        seal_.emplace(*keys);
        sendMessage(encode(ChatLoginMsg{config_.appId, config_.version, config_.userId, config_.ticket}));
        return;
    }
    std::vector<uint8_t> plain;
    // A packet that does not open is skipped and the connection goes on.
    if (seal_->open(event.lane, event.data, plain) != PacketSeal::Opened::Ok) return;
    dispatch(plain);
}

void ChatClient::dispatch(std::span<const uint8_t> plain) {
    Reader r(plain);
    auto type = static_cast<ChatMsgType>(r.u8());
    switch (type) {
        case ChatMsgType::LoginResult: {
            ChatLoginResultMsg m;
            if (!decode(r, m)) return;
            if (!m.ok) {
                log_.warning("chat: login refused: {}", m.reason);
                return dropped(m.reason);
            }
            userName_ = m.userName;
            connection_ = ChatConnection::Connected;
            if (status_ != kOnline || !statusMessage_.empty())
                sendMessage(encode(SetStatusMsg{status_, statusMessage_}));
            if (!friends_.empty()) sendMessage(encode(SetFriendsMsg{friends_}));
            return onConnected.raise();
        }
        case ChatMsgType::Private: {
            PrivateMsg m;
            if (!decode(r, m) || userName_.empty()) return;
            // For the user "ann", a message from "bob" and the echo of her own to "bob" both give
            // "bob", so they share a channel.
            const std::string& other = m.sender == userName_ ? m.to : m.sender;
            return onPrivateMessage.raise(m.sender, m.text, channelName(userName_, other));
        }
        case ChatMsgType::Status: {
            StatusMsg m;
            if (!decode(r, m)) return;
            // Stored before the signal, so a handler that asks friendStatus() gets the new value.
            friendStatus_[m.user] = m.status;
            return onStatusUpdate.raise(m.user, m.status, m.message);
        }
        case ChatMsgType::Refused: {
            ChatRefusedMsg m;
            if (!decode(r, m)) return;
            return onRefused.raise(m.reason);
        }
        default:
            return;  // from a newer service: not ours to read
    }
}

void ChatClient::dropped(const std::string& reason) {
    // A second call finds Offline and stays silent, so each connection reports its end once.
    // status_ and friends_ are kept for the next login.
    bool was = connection_ != ChatConnection::Offline;
    connection_ = ChatConnection::Offline;
    seal_.reset();
    friendStatus_.clear();
    if (was) onDisconnected.raise(reason);
}

void ChatClient::sendMessage(const std::vector<uint8_t>& plain) {
    // The sealed size is what must fit, hence the overhead; a message that fails any test here is
    // dropped without a sign to the caller.
    if (!peer_ || !seal_ || plain.size() + PacketSeal::kOverhead > kMaxPacketBytes) return;
    host_.send(peer_, Lane::Control, Delivery::Reliable, seal_->seal(Lane::Control, plain));
    lastSent_ = clock_.now();
}

void ChatClient::setStatus(uint8_t status, const std::string& message) {
    status_ = std::min(status, kMaxStatus);
    statusMessage_ = message.substr(0, kMaxStatusMessage);
    if (connected()) sendMessage(encode(SetStatusMsg{status_, statusMessage_}));
}

void ChatClient::setFriends(std::vector<std::string> names) {
    // Unusable names go first, so they take no places from the kMaxFriends that are kept.
    std::erase_if(names, [](const std::string& n) { return n.empty() || n.size() > kMaxNameLength; });
    if (names.size() > kMaxFriends) names.resize(kMaxFriends);
    friends_ = std::move(names);
    if (connected()) sendMessage(encode(SetFriendsMsg{friends_}));
}

std::optional<uint8_t> ChatClient::friendStatus(const std::string& name) const {
    auto it = friendStatus_.find(name);
    if (it == friendStatus_.end()) return std::nullopt;
    return it->second;
}

bool ChatClient::sendPrivateMessage(const std::string& to, const std::string& text) {
    if (!connected() || to.empty() || to.size() > kMaxNameLength || text.empty() ||
        text.size() > kMaxMessageBytes)
        return false;
    sendMessage(encode(SendPrivateMsg{to, text}));
    // True means the checks passed, not that the message was delivered.
    return true;
}

}  // namespace hb::online
