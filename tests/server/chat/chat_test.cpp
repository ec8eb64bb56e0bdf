// The chat service and its client together over the loopback network on the virtual clock.
#include <gtest/gtest.h>

#include "online/chat/chat_client.h"
#include "online/rooms/room_rig.h"
#include "server/chat/chat_server.h"

namespace hb::chat {
namespace {

// The generated comparison covers the three fields, so a test can compare a whole list of
// messages, order included.
struct Received {
    std::string sender, text, channel;
    bool operator==(const Received&) const = default;
};

// A chat server and its named clients in one thread; nothing moves except inside run(). The
// members stand in order of need: clients_ comes last and so is destroyed first, while the server,
// network, sessions and clock it may still use exist.
class ChatRig {
  public:
    // Fixed seeds make each run the same. The keys are made before the server, which takes them,
    // and clients later get the public half.
    explicit ChatRig(const ChatServerConfig& config = {}) : network_(clock_), random_(3), serverRandom_(5) {
        test::RoomRig::silence(log_);
        keys_ = room::KeyPair::generate(serverRandom_);
        serverHost_ = network_.listen("chat");
        server_ =
            std::make_unique<ChatServer>(*serverHost_, clock_, serverRandom_, sessions_, keys_, log_, config);
    }
    // The subscriptions are declared last and so end first, before the chat client and the lists
    // that their callbacks write to.
    struct Client {
        std::unique_ptr<room::Host> host;
        std::unique_ptr<online::ChatClient> chat;
        std::vector<Received> messages;
        std::vector<std::pair<std::string, int>> statuses;
        std::vector<std::string> drops;
        std::vector<Subscription> subs;
    };
    // Begins to connect without waiting for the outcome. The ticket is made from name and the
    // claimed id may differ from it, so a test can present one session under another's id; left
    // empty, the claim is the name itself.
    Client& add(const std::string& name, const std::string& claimedId = {}) {
        auto c = std::make_unique<Client>();
        c->host = network_.client();
        online::ChatClientConfig config{
            "chat", "app", "1.0", claimedId.empty() ? name : claimedId, "ticket-" + name, keys_.publicKey};
        c->chat = std::make_unique<online::ChatClient>(*c->host, clock_, random_, log_, config);
        // The callbacks keep this pointer. It stays valid when the unique_ptr moves into the map,
        // because the Client itself doesn't move.
        Client* raw = c.get();
        c->subs.push_back(c->chat->onPrivateMessage.subscribe(
            [raw](const std::string& s, const std::string& t, const std::string& ch) {
                raw->messages.push_back({s, t, ch});
            }));
        c->subs.push_back(c->chat->onStatusUpdate.subscribe(
            [raw](const std::string& u, int s, const std::string&) { raw->statuses.emplace_back(u, s); }));
        c->subs.push_back(
            c->chat->onDisconnected.subscribe([raw](const std::string& r) { raw->drops.push_back(r); }));
        // Comes after the subscriptions, so that an early refusal is recorded too.
        c->chat->connect();
        // A second client under the same name replaces and destroys the first, and references to
        // the old one must not be used after that.
        clients_[name] = std::move(c);
        return *clients_[name];
    }
    Client& connected(const std::string& name) {
        Client& c = add(name);
        // 0.2 virtual seconds are about twenty rounds, enough for the key exchange and login to
        // pass back and forth.
        run(0.2);
        EXPECT_TRUE(c.chat->connected()) << name;
        return c;
    }
    void remove(const std::string& name) { clients_.erase(name); }
    // Steps of 10 ms: the server goes first, then each client, then the clock. An answer needs a
    // further round to arrive, so a test has to run for a while after sending before it checks.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.01) {
            server_->poll(0);
            server_->service();
            for (auto& [n, c] : clients_) c->chat->service();
            clock_.advance(0.01);
        }
    }
    ChatServer& server() { return *server_; }
    room::LoopbackNetwork& network() { return network_; }
    const room::KeyPair& keys() const { return keys_; }

  private:
    VirtualClock clock_;
    room::LoopbackNetwork network_;
    SeededRandomBytes random_, serverRandom_;
    test::FakeSessions sessions_;
    Log log_;
    room::KeyPair keys_;
    std::unique_ptr<room::Host> serverHost_;
    std::unique_ptr<ChatServer> server_;
    std::map<std::string, std::unique_ptr<Client>> clients_;
};

TEST(Chat, PrivateMessagesBothWaysWithTheSendersOwnCopy) {
    ChatRig rig;
    auto& alice = rig.connected("alice");
    auto& bob = rig.connected("bob");
    ASSERT_TRUE(alice.chat->sendPrivateMessage("bob", "/hi"));
    rig.run(0.1);
    ASSERT_TRUE(bob.chat->sendPrivateMessage("alice", "*5"));
    rig.run(0.1);
    // The channel is named from the reader's side, own name first, so the same message appears
    // under "alice:bob" for one and "bob:alice" for the other.
    std::vector<Received> aliceSaw{{"alice", "/hi", "alice:bob"}, {"bob", "*5", "alice:bob"}};
    std::vector<Received> bobSaw{{"alice", "/hi", "bob:alice"}, {"bob", "*5", "bob:alice"}};
    EXPECT_EQ(alice.messages, aliceSaw);
    EXPECT_EQ(bob.messages, bobSaw);
    // These are turned down by the client itself, through the return value: no recipient, no text,
    // and one byte over the limit.
    EXPECT_FALSE(alice.chat->sendPrivateMessage("", "x"));
    EXPECT_FALSE(alice.chat->sendPrivateMessage("bob", ""));
    EXPECT_FALSE(alice.chat->sendPrivateMessage("bob", std::string(kMaxMessageBytes + 1, 'x')));
}

TEST(Chat, PresenceReachesThoseWhoAskedForIt) {
    ChatRig rig;
    auto& bob = rig.connected("bob");
    bob.chat->setFriends({"alice", "carol"});
    rig.run(0.1);
    // Asked-for users who are absent are offline, while dave, who isn't in the list, has no status
    // at all.
    EXPECT_EQ(bob.chat->friendStatus("alice"), kOffline);
    EXPECT_EQ(bob.chat->friendStatus("carol"), kOffline);
    EXPECT_EQ(bob.chat->friendStatus("dave"), std::nullopt);

    auto& alice = rig.connected("alice");
    rig.run(0.1);
    EXPECT_EQ(bob.chat->friendStatus("alice"), kOnline);
    alice.chat->setStatus(2);
    rig.run(0.1);
    EXPECT_EQ(bob.chat->friendStatus("alice"), 2);
    EXPECT_TRUE(alice.statuses.empty()) << "alice asked for no one's presence";

    alice.chat->disconnect();
    rig.run(0.1);
    EXPECT_EQ(bob.chat->friendStatus("alice"), kOffline);

    // The friend list is sent again after a reconnect.
    bob.chat->disconnect();
    bob.chat->connect();
    // Replaces the earlier alice client, so the reference above is dead from here on.
    rig.connected("alice");
    rig.run(0.2);
    EXPECT_EQ(bob.chat->friendStatus("alice"), kOnline);
}

// A player who sits in the menu without chatting must not drop off the service and show offline.
TEST(Chat, AnIdleClientStaysConnectedAndOnline) {
    ChatServerConfig config;
    ChatRig rig(config);
    auto& alice = rig.connected("alice");
    auto& bob = rig.connected("bob");
    bob.chat->setFriends({"alice"});
    // Three times the idle limit with no message sent. The rig just calls service(), so what keeps
    // the link alive has to come from there.
    rig.run(3 * config.idleTimeoutSeconds);
    EXPECT_TRUE(alice.chat->connected());
    EXPECT_TRUE(alice.drops.empty());
    EXPECT_EQ(bob.chat->friendStatus("alice"), kOnline);
}

TEST(Chat, MessagesToAnAbsentUserWaitForItsNextLogin) {
    ChatServerConfig config;
    // Room for two, so that the third message pushes out "one" and leaves "two" and "three".
    config.keptPerUser = 2;
    ChatRig rig(config);
    auto& alice = rig.connected("alice");
    for (auto text : {"one", "two", "three"}) alice.chat->sendPrivateMessage("carol", text);
    rig.run(0.1);
    EXPECT_EQ(alice.messages.size(), 3u) << "the sender's copies come at once";
    EXPECT_EQ(rig.server().stats().kept, 2u);

    auto& carol = rig.connected("carol");
    rig.run(0.1);
    std::vector<Received> carolSaw{{"alice", "two", "carol:alice"}, {"alice", "three", "carol:alice"}};
    EXPECT_EQ(carol.messages, carolSaw) << "the newest, in order, the oldest given up";
    // Delivered messages leave the store, so another login wouldn't bring them again.
    EXPECT_EQ(rig.server().stats().kept, 0u);
}

// The claimed id must match the account behind the ticket. The false claim uses add(), since
// connected() would report the refusal as a failure.
TEST(Chat, TheSenderIsTheSessionsAccount) {
    ChatRig rig;
    auto& bob = rig.connected("bob");
    // Mallory's session claiming to be alice is refused...
    auto& mallory = rig.add("mallory", "alice");
    rig.run(0.2);
    EXPECT_FALSE(mallory.chat->connected());
    ASSERT_FALSE(mallory.drops.empty());
    // The client is told why it was refused, through its disconnect event.
    EXPECT_EQ(mallory.drops.back(), "the user id is not the session's");
    // ...and a message carries no sender of the client's: what bob sees is the session's name.
    rig.remove("mallory");
    // The same ticket now comes with its own id and is let in, so the mismatch alone caused the
    // refusal.
    auto& real = rig.connected("mallory");
    real.chat->sendPrivateMessage("bob", "hello");
    rig.run(0.1);
    ASSERT_EQ(bob.messages.size(), 1u);
    EXPECT_EQ(bob.messages[0].sender, "mallory");
}

TEST(Chat, BadTrafficCostsOnlyItsSender) {
    ChatServerConfig config;
    // A small allowance, so that twenty messages sent at once go well over it.
    config.privateBurst = 5;
    ChatRig rig(config);
    auto& alice = rig.connected("alice");
    auto& bob = rig.connected("bob");

    // A peer that completes the key exchange and then sends a packet it did not seal.
    auto raw = rig.network().client();
    // Speaks to the server without a ChatClient, as that would seal its packets properly.
    room::PeerId peer = raw->connect("chat");
    rig.run(0.05);
    SeededRandomBytes rawRandom(9);
    auto keys = room::KeyPair::generate(rawRandom);
    // A well-formed hello carries the exchange through, so the peer is cut off for the packet
    // after it.
    raw->send(peer, room::Lane::Control, room::Delivery::Reliable, room::makeHello(keys.publicKey));
    rig.run(0.05);
    std::vector<uint8_t> junk(40, 0xA3);
    raw->send(peer, room::Lane::Control, room::Delivery::Reliable, junk);
    rig.run(0.05);
    EXPECT_EQ(rig.server().stats().peersCutOff, 1u);

    // A flood of private messages.
    for (int i = 0; i < 20; ++i) bob.chat->sendPrivateMessage("alice", "spam");
    rig.run(0.1);
    // All twenty were sent before the clock moved, so the allowance of five had no time to refill
    // and bob is cut off.
    EXPECT_FALSE(bob.chat->connected());
    EXPECT_EQ(rig.server().stats().peersCutOff, 2u);

    // A new login and a message from alice show that the server still serves the others after both
    // cut-offs.
    auto& carol = rig.connected("carol");
    alice.chat->sendPrivateMessage("carol", "still here");
    rig.run(0.1);
    ASSERT_FALSE(carol.messages.empty());
    EXPECT_EQ(carol.messages.back().text, "still here");
    EXPECT_TRUE(alice.chat->connected());
}

}  // namespace
}  // namespace hb::chat
