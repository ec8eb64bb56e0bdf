// The room service over real sockets on 127.0.0.1, and what it refuses: writes and closes against
// the rules, other versions, forged, malformed, oversized and flooding traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "online/rooms/room_rig.h"
#include "protocol/room/limits.h"
#include "protocol/room/packet_seal.h"

namespace hb::test {
namespace {

using online::CreateRoomOptions;
using room::Target;
using Mode = RoomRig::Mode;

constexpr int kSceneObject = 5;  // a network id of the map's own objects

// Both properties are lobby keys, but the rule tests expect different things of them after
// creation: the master may still change MapName, while a write to GameMode is refused even from
// the master.
CreateRoomOptions village() {
    CreateRoomOptions o;
    o.name = "Village";
    o.props = {{"MapName", std::string("Village")}, {"GameMode", std::string("DeathMatch")}};
    o.lobbyKeys = {"MapName", "GameMode"};
    return o;
}

// Two players in one room.
struct Pair {
    RoomRig& rig;
    online::RoomClient& ann;
    online::RoomClient& bob;
    // ann makes the room, which makes her its master; the rule tests count on that. The waits use
    // EXPECT because a constructor cannot hold an ASSERT, so a failed wait is reported and the
    // test goes on. It ends when ann's list shows both players, not merely when bob is in.
    explicit Pair(RoomRig& r) : rig(r), ann(r.connected("ann")), bob(r.connected("bob")) {
        ann.createRoom(village());
        EXPECT_TRUE(rig.until([&] { return ann.inRoom(); }));
        bob.joinRoom("Village");
        EXPECT_TRUE(rig.until([&] { return bob.inRoom() && ann.players().size() == 2; }));
    }
};

TEST(RoomSockets, TwoClientsShareARoomPropertiesCallsAndObjects) {
    RoomRig rig(Mode::Sockets);
    Pair p(rig);
    EXPECT_EQ(p.bob.userName(), "bob");
    EXPECT_EQ(p.ann.player(p.bob.localActor())->name, "bob");
    p.bob.setPlayerProperties(p.bob.localActor(), {{"DisplayName", std::string("Bobby")}});
    p.ann.setRoomProperties({{"Round", 1}});
    ASSERT_TRUE(rig.until([&] {
        return room::getText(p.ann.playerProperties(p.bob.localActor()), "DisplayName") == "Bobby" &&
               room::getInt(p.bob.roomProperties(), "Round") == 1;
    }));

    rig.run(0.3);
    // Target::All includes the caller, so ann records her own call too. The timestamp check below
    // compares bob's copy with that one.
    p.ann.call(1, "NetStartTimer", Target::All, {10.0f});
    auto& bobCalls = rig.client("bob").calls;
    ASSERT_TRUE(rig.until([&] { return !bobCalls.empty(); }));
    EXPECT_EQ(bobCalls[0].sender, p.ann.localActor());
    EXPECT_NEAR(bobCalls[0].timestamp, rig.client("ann").calls[0].timestamp, 0.05);
    EXPECT_NEAR(p.bob.serverTime(), p.ann.serverTime(), 0.05);

    // bob has the id as soon as instantiate returns, but ann knows the object only once the
    // service has passed it on. The state update waits for that.
    int body = p.bob.instantiate("Player", 0, {0, 1, 0}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(rig.until([&] { return p.ann.objects().contains(body); }));
    p.bob.updateObserved(body, {{5, 1, 0}, Quat{1, 0, 0, 0}, {}});
    ASSERT_TRUE(rig.until([&] {
        // observed gives nothing until a first state has arrived, so the result is tested before
        // its position is read.
        auto s = p.ann.observed(body);
        return s && s->position.x == 5;
    }));
    // bob's object goes with him: ann must lose both the player and the object he made, though he
    // never destroyed it.
    p.bob.leaveRoom();
    ASSERT_TRUE(rig.until([&] { return !p.ann.objects().contains(body) && p.ann.players().size() == 1; }));
}

// A player who drops an object and at once makes another, as a change of map does with its player,
// gets the same id again; the service's word of the first one's end must not take the second.
TEST(RoomObjects, AnObjectMadeAgainUnderItsOldIdOutlivesTheOldOnesEnd) {
    RoomRig rig(Mode::Loopback);
    Pair p(rig);
    int first = p.ann.instantiate("Player", 0, {}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(rig.until([&] { return p.bob.objects().contains(first); }));
    p.ann.destroy(first);
    // The height of 2 tells the second object from the first, which stood at 0. Since the ids are
    // equal, the position is what shows which of the two bob is left with.
    int second = p.ann.instantiate("Player", 0, {0, 2, 0}, Quat{1, 0, 0, 0});
    // The rest of the test means something only if the id really is used again, so a different id
    // stops it here.
    ASSERT_EQ(second, first);
    // Time for the word of the first object's end to come back to ann. There is no event to wait
    // for, because the point is that nothing more happens to the second object.
    rig.run(0.5);
    EXPECT_TRUE(p.ann.objects().contains(second));
    ASSERT_TRUE(p.bob.objects().contains(second));
    EXPECT_FLOAT_EQ(p.bob.objects().at(second).position.y, 2);
    EXPECT_TRUE(rig.client("ann").refusals.empty());
}

TEST(RoomSends, ACallWaitsNoLongerThanItsLongestForTheRoomsSend) {
    rooms::RoomServerConfig config;
    // The room's send is made rare and the longest wait short, so the two are easy to tell apart:
    // a call held for the room's send could take up to 0.5 s, one sent by its own limit about 0.03
    // s.
    config.roomSendSeconds = 0.5;
    config.maxReliableWaitSeconds = 0.03;
    RoomRig rig(Mode::Loopback, config);
    Pair p(rig);
    int body = p.bob.instantiate("Player", 0, {0, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(rig.until([&] { return p.ann.objects().contains(body); }));
    auto& bobCalls = rig.client("bob").calls;
    for (int i = 0; i < 5; ++i) {
        rig.run(0.13);  // at other moments of the room's send interval
        double sent = rig.clock().now();
        p.ann.call(1, "NetOnSendUIStatus", Target::Others, {std::string("hi")});
        ASSERT_TRUE(rig.until([&] { return bobCalls.size() == static_cast<size_t>(i + 1); }));
        // Three steps are allowed on top of the longest wait, for the call to pass from ann
        // through the service to bob.
        EXPECT_LE(rig.clock().now() - sent, 0.03 + 3 * RoomRig::kStepSeconds) << i;
    }
    // Observed state goes with the room's send, and gets there.
    p.bob.updateObserved(body, {{4, 0, 0}, Quat{1, 0, 0, 0}, {}});
    ASSERT_TRUE(rig.until([&] { return p.ann.observed(body) && p.ann.observed(body)->position.x == 4; }, 1));
}

// Rooms send at moments of their own. A pass that runs long, as a busy one does, must not leave the
// rooms that fell due during it sending together from then on.
TEST(RoomSends, RoomsKeepTheirOwnMomentsAfterALongPass) {
    rooms::RoomServerConfig config;
    config.roomSendSeconds = 0.1;
    config.maxReliableWaitSeconds = 1;  // calls wait for the room's send, so they show when it is
    RoomRig rig(Mode::Loopback, config);
    Pair first(rig);
    auto& cat = rig.connected("cat");
    auto& dan = rig.connected("dan");
    CreateRoomOptions second = village();
    second.name = "Yard";
    cat.createRoom(second);
    ASSERT_TRUE(rig.until([&] { return cat.inRoom(); }));
    dan.joinRoom("Yard");
    ASSERT_TRUE(rig.until([&] { return dan.inRoom() && cat.players().size() == 2; }));

    // Each step a call to each room's first player; the steps at which they arrive are its sends.
    auto sends = [&](double seconds) {
        // Returns the moments at which each room's first player received calls during the given
        // time. The counts are taken at the start, so calls from an earlier run are not noted
        // again.
        std::vector<double> annSends, catSends;
        size_t annSeen = rig.client("ann").calls.size(), catSeen = rig.client("cat").calls.size();
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            first.bob.call(1, "NetOnSendUIStatus", Target::Others, {std::string("a")});
            dan.call(1, "NetOnSendUIStatus", Target::Others, {std::string("b")});
            rig.step();
            // A send's calls may take two steps to be read: arrivals a step apart are one send.
            auto note = [&](const std::string& name, size_t& seen, std::vector<double>& at) {
                // The seen count moves on at every step, whether or not the arrival is noted. With
                // arrivals at t and one step later, the first is noted and the second falls within
                // 1.5 steps of it, so they make one send.
                size_t now = rig.client(name).calls.size();
                bool arrived = now != std::exchange(seen, now);
                if (arrived && (at.empty() || rig.clock().now() - at.back() > 1.5 * RoomRig::kStepSeconds))
                    at.push_back(rig.clock().now());
            };
            note("ann", annSeen, annSends);
            note("cat", catSeen, catSends);
        }
        return std::pair(annSends, catSends);
    };
    // The smallest distance between any moment in one list and any in the other. If either list is
    // empty it stays 1e9.
    auto apart = [](const std::vector<double>& a, const std::vector<double>& b) {
        double closest = 1e9;
        for (double x : a)
            for (double y : b) closest = std::min(closest, std::abs(x - y));
        return closest;
    };
    auto [annBefore, catBefore] = sends(1);
    // At an interval of 0.1 s about ten sends fit into one second; eight leaves room for those cut
    // off at the ends.
    ASSERT_GE(annBefore.size(), 8u);
    // The rooms must start out apart, or finding them apart after the long pass would not show
    // that anything was kept.
    ASSERT_GE(apart(annBefore, catBefore), 0.015);

    // Both rooms fall due during one long pass, and both send in the next one.
    first.bob.call(1, "NetOnSendUIStatus", Target::Others, {std::string("a")});
    dan.call(1, "NetOnSendUIStatus", Target::Others, {std::string("b")});
    rig.step();
    // The clock jumps by 0.25 s with no step in between, which is more than two intervals of 0.1
    // s. Both rooms are therefore overdue when the next step runs.
    rig.virtualClock().advance(0.25);
    rig.step();

    auto [annAfter, catAfter] = sends(1);
    // Both lists need entries before they are compared, because an empty one would give a distance
    // of 1e9 and pass.
    ASSERT_GE(annAfter.size(), 8u);
    ASSERT_GE(catAfter.size(), 8u);
    EXPECT_GE(apart(annAfter, catAfter), 0.015);
    // ...and each goes on at its interval, without a burst to catch up.
    for (size_t i = 1; i < annAfter.size(); ++i)
        EXPECT_NEAR(annAfter[i] - annAfter[i - 1], 0.1, RoomRig::kStepSeconds * 1.5) << i;
}

TEST(RoomRules, WritesAndClosesAgainstTheRulesAreRefusedAndPutBack) {
    RoomRig rig;
    Pair p(rig);
    int annActor = p.ann.localActor(), bobActor = p.bob.localActor();
    // Gives ann's counter a value that bob will try to overwrite with 0. The case then checks that
    // 3 comes back, and not merely that the key is missing.
    p.ann.setPlayerProperties(annActor, {{"Kills", 3}});
    rig.run(0.2);

    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> restored;
    };
    // Each restored check reads the writer's own copy, since that is where a refused write could
    // linger. What the other player sees is checked after the loop.
    std::vector<Case> cases = {
        {"a counter of another player, even by the master",
         [&] {
             p.ann.setPlayerProperties(bobActor, {{"Deaths", 9}});
         },
         [&] { return !room::hasKey(p.ann.playerProperties(bobActor), "Deaths"); }},
        {"another player's team by a non-master",
         [&] {
             p.bob.setPlayerProperties(annActor, {{"TeamName", std::string("Red")}});
         },
         [&] { return !room::hasKey(p.bob.playerProperties(annActor), "TeamName"); }},
        {"another player's counter by a non-master",
         [&] {
             p.bob.setPlayerProperties(annActor, {{"Kills", 0}});
         },
         [&] { return room::getInt(p.bob.playerProperties(annActor), "Kills") == 3; }},
        {"the round by a non-master",
         [&] {
             p.bob.setRoomProperties({{"Round", 7}});
         },
         [&] { return !room::hasKey(p.bob.roomProperties(), "Round"); }},
        {"a lobby key after creation, even by the master",
         [&] {
             p.ann.setRoomProperties({{"GameMode", std::string("Murder")}});
         },
         [&] { return room::getText(p.ann.roomProperties(), "GameMode") == "DeathMatch"; }},
        {"the map by a non-master",
         [&] {
             p.bob.setRoomProperties({{"MapName", std::string("Island")}});
         },
         [&] { return room::getText(p.bob.roomProperties(), "MapName") == "Village"; }},
    };
    for (auto& c : cases) {
        // The refusals of both clients are added up because the cases differ in who writes. The
        // count is taken before the write, so a refusal from an earlier case cannot satisfy the
        // wait. The restored check alone would not do: it can already hold before the service has
        // answered.
        size_t before = rig.client("ann").refusals.size() + rig.client("bob").refusals.size();
        c.act();
        EXPECT_TRUE(rig.until([&] {
            return rig.client("ann").refusals.size() + rig.client("bob").refusals.size() > before &&
                   c.restored();
        })) << c.what;
    }
    // Nothing of it reached the other side.
    EXPECT_FALSE(room::hasKey(p.bob.playerProperties(bobActor), "Deaths"));
    EXPECT_EQ(room::getText(p.bob.roomProperties(), "MapName"), "Village");

    // What the master may hand out goes through.
    p.ann.setPlayerProperties(bobActor, {{"TeamName", std::string("Blue")}, {"Place", 2}});
    ASSERT_TRUE(
        rig.until([&] { return room::getText(p.bob.playerProperties(bobActor), "TeamName") == "Blue"; }));
    // The master moves the room to another map, as a passed map vote does.
    p.ann.setRoomProperties({{"MapName", std::string("Island")}});
    ASSERT_TRUE(rig.until([&] { return room::getText(p.bob.roomProperties(), "MapName") == "Island"; }));

    // Closing: refused to a non-master; the master's close puts the player out.
    size_t bobRefusals = rig.client("bob").refusals.size();
    p.bob.closeConnection(annActor);
    // Waiting for the refusal shows that the service has dealt with the request, so ann still
    // being in the room afterwards is its decision and not just a delay.
    ASSERT_TRUE(rig.until([&] { return rig.client("bob").refusals.size() == bobRefusals + 1; }));
    EXPECT_TRUE(p.ann.inRoom());
    int body = p.ann.instantiate("Crate", 0, {}, Quat{1, 0, 0, 0});
    rig.run(0.2);
    p.bob.destroy(body);  // not his: the service refuses, ann keeps it
    rig.run(0.2);
    EXPECT_TRUE(p.ann.objects().contains(body));
    // One refusal for the close and one for the destroy. Any further one, from ann's crate for
    // instance, would not be bob's.
    EXPECT_EQ(rig.client("bob").refusals.size(), bobRefusals + 2);
    std::string why;
    auto sub = p.bob.onLeftRoom.subscribe([&](const std::string& r) { why = r; });
    p.ann.closeConnection(bobActor);
    // Both sides are waited for: bob learns that he is out, and ann's list shrinks to herself.
    ASSERT_TRUE(rig.until([&] { return !p.bob.inRoom() && p.ann.players().size() == 1; }));
    EXPECT_EQ(why, "closed by the master");
}

// Two writes of one key that cross on their way to the service: the one it takes last is the
// value on every client, the writers' own copies included, whichever each showed at first.
TEST(RoomRules, CrossingWritesOfOneKeyEndTheSameEverywhere) {
    RoomRig rig;
    Pair p(rig);
    auto& cat = rig.connected("cat");
    cat.joinRoom("Village");
    ASSERT_TRUE(rig.until([&] { return cat.inRoom() && p.ann.players().size() == 3; }));
    int bobActor = p.bob.localActor();

    // These helpers take the client as an argument, so that each case can ask the same question of
    // all three clients.
    auto team = [&](online::RoomClient& c) {
        return room::getText(c.playerProperties(bobActor), "TeamName");
    };
    auto note = [](online::RoomClient& c) { return room::getText(c.roomProperties(), "Note"); };
    auto teamOf = [&](online::RoomClient& c, const char* name) {
        c.setPlayerProperties(bobActor, {{"TeamName", std::string(name)}});
    };
    struct Case {
        const char* what;
        std::function<void()> write;  // both writes leave before either hears of the other
        std::function<std::string(online::RoomClient&)> read;
    };
    // Which write wins is not laid down here. In the first case Red and Spectators are both
    // acceptable, as long as all three clients show the same one.
    std::vector<Case> cases = {
        {"the master sets a player's team as the player sets his own",
         [&] {
             teamOf(p.ann, "Red");
             teamOf(p.bob, "Spectators");
         },
         team},
        {"the player first, then the master",
         [&] {
             teamOf(p.bob, "Blue");
             teamOf(p.ann, "Red");
         },
         team},
        {"two players write a room key that anyone may",
         [&] {
             p.bob.setRoomProperties({{"Note", std::string("bob's")}});
             cat.setRoomProperties({{"Note", std::string("cat's")}});
         },
         note},
    };
    for (auto& c : cases) {
        c.write();
        // A fixed run instead of a wait for agreement: the clients might agree for a moment while
        // a write is still on its way, and a wait would stop there.
        rig.run(1);
        std::string ann = c.read(p.ann), bob = c.read(p.bob), catSees = c.read(cat);
        // Three empty strings would be equal too, so the value must be there before the comparison
        // counts.
        EXPECT_FALSE(ann.empty()) << c.what;
        EXPECT_TRUE(ann == bob && bob == catSees)
            << c.what << ": ann sees " << ann << ", bob " << bob << ", cat " << catSees;
    }
}

TEST(RoomVersions, AnotherVersionNeverSeesOrJoinsTheRoom) {
    RoomRig rig;
    auto& ann = rig.connected("ann", "v11");
    ann.createRoom(village());
    ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
    auto& old = rig.connected("old", "v10");
    // An empty list looks the same before and after the answer. The flag shows that the answer has
    // come, so the emptiness below is what the service said.
    bool listed = false;
    auto sub = old.onRoomList.subscribe([&] { listed = true; });
    old.requestRoomList();
    ASSERT_TRUE(rig.until([&] { return listed; }));
    EXPECT_TRUE(old.roomList().empty());
    std::string failure;
    auto sub2 = old.onJoinFailed.subscribe([&](room::MsgType, const std::string& why) { failure = why; });
    // The name is right and the room exists, but for v10 the answer is the same as for a room that
    // was never made.
    old.joinRoom("Village");
    ASSERT_TRUE(rig.until([&] { return !failure.empty(); }));
    EXPECT_EQ(failure, "no such room");
    // The other version may make its own room of the same name.
    old.createRoom(village());
    EXPECT_TRUE(rig.until([&] { return old.inRoom(); }));
    // old is now in a room called Village as well, yet ann is still alone in hers: the same name
    // under two versions means two rooms.
    EXPECT_EQ(ann.players().size(), 1u);
}

TEST(RoomSessions, IdentityComesFromTheSession) {
    RoomRig rig;
    struct Case {
        std::string userId, ticket;
        bool admitted;
    };
    // The ticket decides, not the name sent with it. ann's ticket is refused under the name eve,
    // and with no name at all it is admitted and the client becomes ann.
    for (const auto& c : std::vector<Case>{{"eve", "forged", false},
                                           {"eve", "ticket-ann", false},  // someone else's session
                                           {"", "ticket-ann", true}}) {
        auto host = rig.network().client();
        Log log;
        RoomRig::silence(log);
        online::RoomClient client(*host, rig.clock(), rig.random(), log,
                                  {rig.address(), "v11", c.userId, c.ticket, rig.keys().publicKey});
        std::string reason;
        auto sub = client.onDisconnected.subscribe([&](const std::string& r) { reason = r; });
        client.connect();
        // This client is made outside the rig, so the loop serves it by hand after each step. It
        // stops at either outcome, connected or a reason for being turned away, and after two
        // seconds if neither comes.
        double end = rig.clock().now() + 2;
        while (rig.clock().now() < end && !client.connected() && reason.empty()) {
            rig.step();
            client.service();
        }
        EXPECT_EQ(client.connected(), c.admitted) << c.userId << " " << c.ticket << " " << reason;
        if (c.admitted) {
            EXPECT_EQ(client.userName(), "ann");
        }
    }
}

TEST(RoomSessions, ANewLoginTakesTheStalePlayerOutOfItsRoom) {
    // A phone whose link broke without a word is still counted in its room; when it comes back on a
    // new connection, the old one goes, and with it the player that nobody plays.
    RoomRig rig;
    auto& ann = rig.connected("ann");
    ann.createRoom({"Yard", 10, true, true, {}, {}, {}});
    ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
    auto& bob = rig.connected("bob");
    bob.joinRoom("Yard");
    ASSERT_TRUE(rig.until([&] { return ann.players().size() == 2; }));
    std::string why;
    auto sub = bob.onLeftRoom.subscribe([&](const std::string& reason) { why = reason; });

    // A second client with bob's name and ticket. The rig's own bob stays as he is, so for a while
    // both hold a claim to the same player.
    auto host = rig.network().client();
    Log log;
    RoomRig::silence(log);
    online::RoomClient again(*host, rig.clock(), rig.random(), log,
                             {rig.address(), "v11", "bob", "ticket-bob", rig.keys().publicKey});
    again.connect();
    // The rig does not know this client, so the condition itself has to serve it each time it is
    // tried.
    ASSERT_TRUE(rig.until([&] {
        again.service();
        return again.connected();
    }));
    // The count falls to one because the old player is taken out and the new connection has not
    // joined any room.
    EXPECT_TRUE(rig.until([&] { return ann.players().size() == 1; }));
    EXPECT_EQ(why, "logged in elsewhere");
    // Gives the old connection time in which it would try to connect again. If it did, the two
    // logins could go on putting each other out.
    rig.run(2);
    EXPECT_EQ(bob.connection(), online::RoomConnection::Offline) << "the old connection does not come back";
}

// A peer that speaks the protocol by hand, to send what our client never would.
struct RawPeer {
    std::unique_ptr<room::Host> host;
    room::PeerId peer = 0;
    // Empty until the service's welcome has given the keys. sendMessage uses it without a check,
    // so it may be called only after the constructor has got that far.
    std::optional<room::PacketSeal> seal;
    bool gone = false;

    // Goes through the whole opening by hand: connect, send a hello with a public key, read the
    // welcome, derive the session keys, then log in under seal. Each step waits for one event,
    // since the next depends on it. The last reply is checked only for having come, not for what
    // it says.
    RawPeer(RoomRig& rig, std::unique_ptr<room::Host> h, const std::string& name) : host(std::move(h)) {
        SeededRandomBytes random(99);
        auto mine = room::KeyPair::generate(random);
        peer = host->connect(rig.address());
        std::vector<room::NetEvent> events;
        // Steps the rig until the host has something and returns the first event, or null if
        // nothing comes in time. The pointer leads into events, which the next call clears, so it
        // must be used before then. Further events from the same poll are dropped.
        auto next = [&]() -> room::NetEvent* {
            events.clear();
            if (!rig.until([&] {
                    host->poll(events, 0);
                    return !events.empty();
                }))
                return nullptr;
            return &events.front();
        };
        auto* e = next();
        EXPECT_TRUE(e && e->type == room::NetEvent::Type::Connected);
        // The hello goes out unsealed, because there are no session keys until the welcome has
        // been read.
        host->send(peer, room::Lane::Control, room::Delivery::Reliable, room::makeHello(mine.publicKey));
        e = next();
        EXPECT_TRUE(e && e->type == room::NetEvent::Type::Received);
        auto welcome = e ? room::readWelcome(e->data) : std::nullopt;
        EXPECT_TRUE(welcome);
        // Without a welcome there is nothing to derive keys from. The failure is already recorded,
        // and seal stays empty.
        if (!welcome) return;
        seal.emplace(*room::clientSessionKeys(mine, welcome->serverPublic, welcome->nonce));
        sendMessage(room::encode(room::LoginMsg{"v11", name, "ticket-" + name}));
        e = next();
        EXPECT_TRUE(e && e->type == room::NetEvent::Type::Received);
    }
    // Control messages go reliably and those on any other lane unreliably. The lane is also given
    // to the seal, so it has to be the one the packet is sent on.
    void sendMessage(const std::vector<uint8_t>& plain, room::Lane lane = room::Lane::Control) {
        host->send(peer, lane,
                   lane == room::Lane::Control ? room::Delivery::Reliable : room::Delivery::Unreliable,
                   seal->seal(lane, plain));
        host->flush();
    }
    // Puts the bytes on the wire without sealing them, for packets that the service should fail to
    // open or should find too large.
    void sendRaw(const std::vector<uint8_t>& bytes) {
        host->send(peer, room::Lane::Control, room::Delivery::Reliable, bytes);
        host->flush();
    }
    // Polling takes the events away, so a disconnect is remembered in gone and later calls still
    // report it. Whatever else arrived is thrown away.
    bool disconnected() {
        std::vector<room::NetEvent> events;
        host->poll(events, 0);
        for (auto& e : events) gone = gone || e.type == room::NetEvent::Type::Disconnected;
        return gone;
    }
};

TEST(RoomRules, OnlyAnOwnerMovesItsObjectAndOnlyTheMasterTheScene) {
    RoomRig rig;
    Pair p(rig);
    int annBody = p.ann.instantiate("Player", 0, {0, 0, 0}, Quat{1, 0, 0, 0});
    int bobBody = p.bob.instantiate("Player", 0, {0, 0, 0}, Quat{1, 0, 0, 0});
    RawPeer mallory(rig, rig.network().client(), "mallory");
    mallory.sendMessage(room::encode(room::JoinRoomMsg{"Village", {}}));
    ASSERT_TRUE(rig.until([&] { return p.ann.players().size() == 3; }));
    int actor = 0;
    // Keeps the id already found unless this player is mallory; it stays 0 if there is no such
    // player.
    for (auto& [a, player] : p.ann.players()) actor = player.name == "mallory" ? a : actor;
    // Ids are grouped by actor, kViewsPerActor to each. A peer that speaks by hand must pick one
    // from its own range, here the second of it.
    int own = actor * room::kViewsPerActor + 1;
    mallory.sendMessage(room::encode(room::InstantiateMsg{0, own, "Player"}));
    ASSERT_TRUE(rig.until([&] { return p.ann.objects().contains(own); }));

    auto item = [](int view, float x) { return room::SyncItem{view, {x, 0, 0}, Quat{1, 0, 0, 0}, {1.5f}}; };
    // One update with four objects, of which mallory owns one. The owned object comes after a
    // forbidden one and before two more, so the service has to judge each entry by itself and not
    // the update as a whole.
    room::SyncMsg sync{0, 0, {item(annBody, 9), item(own, 7), item(bobBody, 9), item(kSceneObject, 9)}};
    mallory.sendMessage(room::encode(sync), room::Lane::State);
    // Seeing the permitted entry arrive proves that the update was handled. Without this, the
    // missing states below might just be late.
    ASSERT_TRUE(rig.until([&] {
        auto s = p.bob.observed(own);
        return s && s->position.x == 7;
    }));
    EXPECT_EQ(p.bob.observed(own)->animator, std::vector<float>{1.5f});
    rig.run(0.3);
    // Each player's body is looked up at the other player, who would have been told of a move. The
    // scene object belongs to neither body, so it is checked at both.
    EXPECT_FALSE(p.bob.observed(annBody));
    EXPECT_FALSE(p.ann.observed(bobBody));
    EXPECT_FALSE(p.ann.observed(kSceneObject));
    EXPECT_FALSE(p.bob.observed(kSceneObject));

    // A state update that does not read to its end cuts its sender off.
    auto cut = rig.server().stats().peersCutOff;
    auto bad = room::encode(room::SyncMsg{0, 0, {item(own, 8)}});
    // One byte too many after a message that is otherwise whole and allowed, so the extra byte is
    // the only reason to cut the sender off.
    bad.push_back(0);
    mallory.sendMessage(bad, room::Lane::State);
    EXPECT_TRUE(rig.until([&] { return mallory.disconnected(); }));
    EXPECT_EQ(rig.server().stats().peersCutOff, cut + 1);
    EXPECT_TRUE(p.bob.inRoom());
}

// A call's timestamp is its sender's, but one from the future or from longer ago than a connection
// lasts unanswered is passed on within those bounds.
TEST(RoomAbuse, AWildCallTimestampIsKeptWithinBelief) {
    RoomRig rig;
    Pair p(rig);
    RawPeer mallory(rig, rig.network().client(), "mallory");
    mallory.sendMessage(room::encode(room::JoinRoomMsg{"Village", {}}));
    ASSERT_TRUE(rig.until([&] { return p.ann.players().size() == 3; }));
    rig.run(2);
    auto& annCalls = rig.client("ann").calls;
    const float now = p.ann.serverTimeFloat();
    // The first and fourth stamps lie within the bounds and must arrive as they were sent. The
    // other three lie outside and must be pulled in: 1e30 has to come out no later than about one
    // second after now, and -1e30 no earlier than about fifteen seconds before it.
    const float cases[] = {now - 3, 1e30f, -1e30f, now + 0.5f, now + 60};
    for (float stamp : cases) {
        room::CallMsg call{0, 1, "NetStartTimer", Target::Others, 0, stamp, {5.0f}};
        mallory.sendMessage(room::encode(call));
    }
    // All five must arrive. A wild timestamp costs neither the call nor the connection, and the
    // checks below pair calls with cases by their order.
    ASSERT_TRUE(rig.until([&] { return annCalls.size() == std::size(cases); }));
    EXPECT_NEAR(annCalls[0].timestamp, now - 3, 0.01);
    EXPECT_NEAR(annCalls[3].timestamp, now + 0.5f, 0.01);
    for (size_t i = 1; i < std::size(cases); ++i) {
        EXPECT_GE(annCalls[i].timestamp, now - 15.1f) << i;
        EXPECT_LE(annCalls[i].timestamp, now + 1.1f) << i;
    }
}

TEST(RoomAbuse, BadTrafficCostsOnlyItsSender) {
    RoomRig rig(Mode::Sockets);
    Pair p(rig);
    struct Case {
        const char* what;
        std::function<void(RawPeer&)> send;
    };
    std::vector<Case> cases = {
        {"a forged packet",
         [](RawPeer& r) {
             // Sealed properly first, then one bit of the last byte is flipped, so the packet has
             // the right form and length but no longer matches its seal.
             auto packet = r.seal->seal(room::Lane::Control, room::encode(room::ListRoomsMsg{}));
             packet.back() ^= 1;
             r.sendRaw(packet);
         }},
        {"an oversized packet",
         [](RawPeer& r) { r.sendRaw(std::vector<uint8_t>(room::kMaxPacketBytes + 1, 0xA3)); }},
        {"a sealed but malformed message",
         [](RawPeer& r) {
             // The seal is in order, so this gets past the opening of the packet and fails when
             // the message itself is read.
             r.sendMessage({static_cast<uint8_t>(room::MsgType::CreateRoom), 0xFF, 0xFF, 1});
         }},
        {"an unknown message", [](RawPeer& r) { r.sendMessage({0x7F}); }},
        {"a call on the state lane",
         [](RawPeer& r) {
             r.sendMessage(room::encode(room::CallMsg{0, 1, "x"}), room::Lane::State);
         }},
        {"a flood of calls",
         [](RawPeer& r) {
             // These are pings, each acceptable by itself. All 2000 are sent with no step of the
             // rig between them, so it is their number that gets the sender cut off.
             for (int i = 0; i < 2000; ++i) r.sendMessage(room::encode(room::PingMsg{}));
         }},
    };
    for (auto& c : cases) {
        // Each case needs a new peer, because the one before was cut off. It uses a real ENet
        // host, as this rig runs over sockets.
        RawPeer raw(rig, room::EnetHost::client(), "mallory");
        // Read after the peer has logged in, so the rise of exactly one below belongs to what the
        // case sends.
        auto cut = rig.server().stats().peersCutOff;
        c.send(raw);
        EXPECT_TRUE(rig.until([&] { return raw.disconnected(); })) << c.what;
        EXPECT_EQ(rig.server().stats().peersCutOff, cut + 1) << c.what;
    }
    // The players never noticed.
    EXPECT_TRUE(p.ann.inRoom());
    EXPECT_TRUE(p.bob.inRoom());
    // No call was made in this room before, so any entry in bob's list is this one, and it shows
    // that the room still carries traffic.
    p.ann.call(1, "NetOnSendUIStatus", Target::Others, {std::string("still here")});
    EXPECT_TRUE(rig.until([&] { return !rig.client("bob").calls.empty(); }));
}

TEST(RoomAbuse, OwnClientRefusesToSendOversizedCalls) {
    RoomRig rig;
    Pair p(rig);
    // Every argument is within its own limit, and so is their number; it is the sum that is too
    // large for one call. A single text of the greatest length goes through.
    std::vector<room::Value> big(room::kMaxArguments, std::string(room::kMaxTextLength, 'x'));
    EXPECT_FALSE(p.ann.call(1, "NetOnSendChat", Target::All, big));
    EXPECT_TRUE(p.ann.call(1, "NetOnSendChat", Target::All, {std::string(room::kMaxTextLength, 'x')}));
    rig.run(0.2);
    // The refused call never left the client. Had it gone out, the service would have cut ann off
    // as it does any sender of oversized packets.
    EXPECT_TRUE(p.ann.inRoom());
}

TEST(RoomScale, TenPlayersInOneRoomOverLoopback) {
    RoomRig rig;
    auto& host = rig.connected("p0");
    host.createRoom(village());
    ASSERT_TRUE(rig.until([&] { return host.inRoom(); }));
    std::vector<online::RoomClient*> players{&host};
    for (int i = 1; i < 10; ++i) {
        auto& c = rig.connected("p" + std::to_string(i));
        c.joinRoom("Village");
        players.push_back(&c);
    }
    // Each of the ten must see all ten. Those who joined early learn of the later ones bit by bit,
    // so one client's list would not be enough.
    ASSERT_TRUE(rig.until([&] {
        return std::all_of(players.begin(), players.end(), [](auto* c) { return c->players().size() == 10; });
    }));
    // village() sets no player limit, so this also fixes the default at ten.
    auto& eleventh = rig.connected("p10");
    std::string failure;
    auto sub = eleventh.onJoinFailed.subscribe([&](room::MsgType, const std::string& why) { failure = why; });
    eleventh.joinRoom("Village");
    ASSERT_TRUE(rig.until([&] { return !failure.empty(); }));
    EXPECT_EQ(failure, "the room is full");
}

}  // namespace
}  // namespace hb::test
