// The room client against the real service in one process: rooms, properties, calls, objects,
// observed state, time, pause, friends, reconnection.
#include <gtest/gtest.h>

#include "online/rooms/room_rig.h"

namespace hb::test {
namespace {

using online::CreateRoomOptions;
using online::RoomConnection;
using room::Target;
using room::Value;

constexpr int kRoomController = 1;  // a scene object's network id

CreateRoomOptions mansion(const std::string& password = {}) {
    CreateRoomOptions o;
    o.name = "Mansion fun";
    o.maxPlayers = 10;
    o.props = {{"MapName", std::string("Mansion")},
               {"GameMode", std::string("Murder")},
               {"RoundDuration", 1},
               {"Pass", std::string(password.empty() ? "" : "digest")}};
    o.lobbyKeys = {"MapName", "GameMode", "RoundDuration", "Pass"};
    o.password = password;
    return o;
}

struct Room : ::testing::Test {
    RoomRig rig;
    online::RoomClient& host = rig.connected("ann");

    online::RoomClient& join(const std::string& name, const std::string& password = {}) {
        auto& c = rig.connected(name);
        c.joinRoom("Mansion fun", password);
        EXPECT_TRUE(rig.until([&] { return c.inRoom(); })) << name;
        return c;
    }
    void SetUp() override {
        host.createRoom(mansion());
        ASSERT_TRUE(rig.until([&] { return host.inRoom(); }));
    }
};

TEST_F(Room, LobbyListsRoomsWithCountsAndLobbyKeysOnly) {
    host.setRoomProperties({{"Round", 3}});
    auto& bob = rig.connected("bob");
    bob.requestRoomList();
    ASSERT_TRUE(rig.until([&] { return !bob.roomList().empty(); }));
    const auto& info = bob.roomList().front();
    EXPECT_EQ(info.name, "Mansion fun");
    EXPECT_EQ(info.playerCount, 1);
    EXPECT_EQ(info.maxPlayers, 10);
    EXPECT_EQ(room::getText(info.lobbyProps, "MapName"), "Mansion");
    EXPECT_FALSE(room::hasKey(info.lobbyProps, "Round"));  // only inside the room
    EXPECT_FALSE(info.locked);
}

TEST_F(Room, OwnWritesReadBackAtOnceAndReachOthers) {
    auto& bob = join("bob");
    bob.setPlayerProperties(bob.localActor(), {{"Kills", 2}, {"DisplayName", std::string("Bob")}});
    EXPECT_EQ(room::getInt(bob.playerProperties(bob.localActor()), "Kills"), 2);  // no round trip
    ASSERT_TRUE(
        rig.until([&] { return room::getInt(host.playerProperties(bob.localActor()), "Kills") == 2; }));
    host.setRoomProperties({{"RoundState", std::string("PlayRound")}});
    ASSERT_TRUE(rig.until([&] { return room::getText(bob.roomProperties(), "RoundState") == "PlayRound"; }));
    // Null removes a key.
    bob.setPlayerProperties(bob.localActor(), {{"Kills", Value{}}});
    ASSERT_TRUE(rig.until([&] { return !room::hasKey(host.playerProperties(bob.localActor()), "Kills"); }));
}

TEST_F(Room, CallsReachTheirTargetsWithServerTimestamps) {
    auto& bob = join("bob");
    auto& cat = join("cat");
    rig.run(2);  // let the clocks settle
    auto& annCalls = rig.client("ann").calls;
    auto& bobCalls = rig.client("bob").calls;
    auto& catCalls = rig.client("cat").calls;

    bob.call(kRoomController, "NetStartTimer", Target::All, {5.0f});
    EXPECT_EQ(bobCalls.size(), 1u);  // a call to all runs on the sender at once
    bob.call(kRoomController, "NetCheckPlayers", Target::Master);
    bob.call(kRoomController, "WhatToDoWhenConnected", Target::Player, {}, cat.localActor());
    bob.call(kRoomController, "NetPlayStepSounds", Target::Others);
    ASSERT_TRUE(rig.until([&] { return catCalls.size() == 3 && annCalls.size() == 3; }));

    EXPECT_EQ(annCalls[0].method, "NetStartTimer");
    EXPECT_EQ(std::get<float>(annCalls[0].args.at(0)), 5.0f);
    EXPECT_EQ(annCalls[0].sender, bob.localActor());
    EXPECT_EQ(annCalls[1].method, "NetCheckPlayers");
    EXPECT_EQ(catCalls[1].method, "WhatToDoWhenConnected");
    EXPECT_EQ(bobCalls.size(), 1u);
    // Every copy sees the same timestamp, and it is close to the sender's own view of the time.
    EXPECT_EQ(annCalls[0].timestamp, catCalls[0].timestamp);
    EXPECT_NEAR(annCalls[0].timestamp, bobCalls[0].timestamp, 0.05);
    EXPECT_NEAR(host.serverTime(), bob.serverTime(), 0.05);
}

TEST_F(Room, LateJoinerGetsKeptCallsAndObjectsInOrderAndLeaversTakeTheirObjects) {
    auto& bob = join("bob");
    int body = bob.instantiate("Player", 0, {1, 2, 3}, Quat{1, 0, 0, 0}, {std::string("Hider")});
    ASSERT_NE(body, 0);
    bob.call(body, "NetSetupPlayer", Target::AllBuffered, {std::string("Hider")});
    host.call(kRoomController, "EventProcessing", Target::AllBuffered, {4});
    host.call(kRoomController, "NetDropWeapon", Target::All, {Vec3{0}});  // not kept
    rig.run(0.5);

    auto& cat = join("cat");
    rig.run(0.5);
    ASSERT_TRUE(cat.objects().contains(body));
    EXPECT_EQ(cat.objects().at(body).templateName, "Player");
    EXPECT_EQ(cat.objects().at(body).position, Vec3(1, 2, 3));
    auto& calls = rig.client("cat").calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "NetSetupPlayer");
    EXPECT_EQ(calls[1].method, "EventProcessing");

    // Bob leaves: his body and the calls on it go; the map event stays for later players.
    std::vector<int> destroyed;
    auto sub = cat.onDestroy.subscribe([&](int id) { destroyed.push_back(id); });
    bob.leaveRoom();
    ASSERT_TRUE(rig.until([&] { return !cat.objects().contains(body); }));
    EXPECT_EQ(destroyed, std::vector<int>{body});
    auto& dan = join("dan");
    rig.run(0.5);
    ASSERT_EQ(rig.client("dan").calls.size(), 1u);
    EXPECT_EQ(rig.client("dan").calls[0].method, "EventProcessing");
    EXPECT_TRUE(dan.objects().empty());
}

TEST_F(Room, NewcomerToABusyRoomGetsEveryKeptCallInOrderOverSeveralPackets) {
    // More kept calls than one packet holds, sent slowly enough for the flood limit.
    const std::string note(100, 'n');
    constexpr int kCalls = 600;
    for (int i = 0; i < kCalls; ++i) {
        host.call(kRoomController, "EventProcessing", Target::AllBuffered, {i, note});
        if (i % 100 == 99) rig.run(1);
    }
    auto& bob = join("bob");
    auto& calls = rig.client("bob").calls;
    ASSERT_TRUE(rig.until([&] { return calls.size() >= kCalls; }));
    rig.run(0.2);
    ASSERT_EQ(calls.size(), static_cast<size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(std::get<int>(calls[i].args.at(0)), i) << i;
    EXPECT_TRUE(bob.inRoom());
    EXPECT_EQ(rig.server().stats().peersCutOff, 0u);
}

TEST_F(Room, MasterRoleMovesToTheNextPlayerWhenTheMasterLeavesOrHandsItOn) {
    auto& bob = join("bob");
    auto& cat = join("cat");
    EXPECT_EQ(bob.masterActor(), host.localActor());
    EXPECT_EQ(host.nextPlayer(host.localActor()), bob.localActor());
    EXPECT_EQ(host.nextPlayer(cat.localActor()), host.localActor());  // wraps round

    host.setMaster(cat.localActor());
    ASSERT_TRUE(rig.until([&] { return bob.masterActor() == cat.localActor(); }));
    EXPECT_TRUE(cat.isMaster());

    cat.leaveRoom();
    // Next after the old master by number, wrapping round to the first.
    ASSERT_TRUE(rig.until([&] { return bob.masterActor() == host.localActor(); }));
    EXPECT_TRUE(host.isMaster());
}

// A call that the network holds up (lag, and resends of a reliable packet lost on the way) still
// carries the moment it was sent: every copy, the sender's own too, sees one timestamp.
TEST_F(Room, ACallHeldUpOnTheWayKeepsTheTimeItWasSent) {
    auto& bob = join("bob");
    rig.run(2);  // let the clocks settle
    rig.network().setConditions({.lagSeconds = 0.5, .lossRate = 0.6f, .reliableResendSeconds = 1});
    double longestTrip = 0;
    auto trips = host.onCall.subscribe([&](const online::RoomCall& call) {
        longestTrip = std::max(longestTrip, host.serverTime() - call.timestamp);
    });
    auto& annCalls = rig.client("ann").calls;
    auto& bobCalls = rig.client("bob").calls;
    for (int i = 0; i < 6; ++i) {
        bob.call(kRoomController, "NetStartTimer", Target::All, {5.0f});
        rig.run(0.2);
    }
    ASSERT_TRUE(rig.until([&] { return annCalls.size() == 6; }, 30));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(annCalls[i].timestamp, bobCalls[i].timestamp) << i;
    EXPECT_GT(longestTrip, 1.0);  // the network did hold some up
}

TEST_F(Room, ObservedObjectsFollowTheirOwnerSmoothly) {
    rig.network().setConditions({0.03, 0.01, 0.1f});  // lag, jitter and a tenth lost
    auto& bob = join("bob");
    int body = bob.instantiate("Player", 0, {0, 0, 0}, Quat{1, 0, 0, 0});
    // Bob walks along x at 2 m/s with his speed in the animator.
    double start = rig.clock().now();
    float lastSeen = -1;
    int backwards = 0;
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(2 * (rig.clock().now() - start));
        bob.updateObserved(body, {{x, 0, 0}, quatFromEuler({0, 90, 0}), {2.0f, 1.0f}});
        rig.step();
        if (auto seen = host.observed(body)) {
            if (seen->position.x < lastSeen - 1e-4f) ++backwards;
            lastSeen = seen->position.x;
            EXPECT_FLOAT_EQ(seen->animator.at(0), 2.0f);
        }
    }
    EXPECT_EQ(backwards, 0);
    float bobNow = static_cast<float>(2 * (rig.clock().now() - start));
    // Shown about one interpolation delay plus the trip behind.
    EXPECT_NEAR(lastSeen, bobNow - 2 * 0.17f, 0.15f);
    auto seen = host.observed(body);
    EXPECT_NEAR(eulerFromQuat(seen->rotation).y, 90, 0.5);
}

TEST_F(Room, ASilentPlayerIsGivenUpSoonUnlessItWentToTheBackground) {
    online::RoomClient& bob = join("bob");
    online::RoomClient& cat = join("cat");
    for (auto* c : {&host, &bob, &cat}) c->setBackgroundTimeout(80);
    cat.setInBackground(true);
    rig.run(0.5);
    rig.silent = {"bob", "cat"};
    // Bob's network is cut in the foreground: the room lets him go after its idle time.
    rig.run(20);
    std::set<std::string> present;
    for (const auto& [actor, p] : host.players()) present.insert(p.name);
    EXPECT_FALSE(present.contains("bob"));
    // Cat went to the background first: she is kept for her longer time-out.
    EXPECT_TRUE(present.contains("cat"));
    rig.silent.clear();
    cat.setInBackground(false);
    EXPECT_TRUE(rig.until([&] { return cat.inRoom(); }));
}

TEST_F(Room, PausedClientGetsEverythingInOrderOnResume) {
    auto& bob = join("bob");
    bob.setPaused(true);
    for (int i = 0; i < 5; ++i) host.call(kRoomController, "NetOnSendUIStatus", Target::All, {i});
    host.setRoomProperties({{"Round", 1}});
    rig.run(0.5);
    EXPECT_TRUE(rig.client("bob").calls.empty());
    EXPECT_EQ(room::getInt(bob.roomProperties(), "Round"), 0);
    bob.setPaused(false);
    rig.step();
    ASSERT_EQ(rig.client("bob").calls.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::get<int32_t>(rig.client("bob").calls[i].args[0]), i);
    EXPECT_EQ(room::getInt(bob.roomProperties(), "Round"), 1);
}

TEST_F(Room, FriendsShowOnlineAndInRoom) {
    auto& bob = rig.connected("bob");
    bob.findFriends({"ann", "zed"});
    ASSERT_TRUE(rig.until([&] { return bob.friends().size() == 2; }));
    EXPECT_TRUE(bob.friends()[0].online);
    EXPECT_EQ(bob.friends()[0].room, "Mansion fun");
    EXPECT_FALSE(bob.friends()[1].online);
    EXPECT_EQ(bob.friends()[1].room, "");
}

TEST_F(Room, ProtectedRoomNeedsTheJoinKeyWhichIsNeverListed) {
    host.leaveRoom();
    host.createRoom(mansion("secret"));
    ASSERT_TRUE(rig.until([&] { return host.inRoom(); }));
    auto& bob = rig.connected("bob");
    std::string failure;
    auto sub = bob.onJoinFailed.subscribe([&](room::MsgType, const std::string& why) { failure = why; });
    bob.requestRoomList();
    ASSERT_TRUE(rig.until([&] { return !bob.roomList().empty(); }));
    EXPECT_TRUE(bob.roomList()[0].locked);
    EXPECT_EQ(room::getText(bob.roomList()[0].lobbyProps, "Pass"), "digest");  // the menu's own digest
    bob.joinRoom("Mansion fun", "guess");
    ASSERT_TRUE(rig.until([&] { return !failure.empty(); }));
    EXPECT_EQ(failure, "wrong password");
    bob.joinRoom("Mansion fun", "secret");
    EXPECT_TRUE(rig.until([&] { return bob.inRoom(); }));
}

TEST(RoomTime, CountsFromTheRoomsCreationSoFloatsStayExact) {
    RoomRig rig;
    rig.virtualClock().advance(40 * 24 * 3600.0);  // a server up for forty days
    auto& ann = rig.connected("ann");
    ann.createRoom(mansion());
    ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
    rig.run(1.234);
    EXPECT_NEAR(ann.serverTimeFloat(), 1.234, 0.03);
    auto& calls = rig.client("ann").calls;
    auto& bob = rig.connected("bob");
    bob.joinRoom("Mansion fun");
    ASSERT_TRUE(rig.until([&] { return bob.inRoom(); }));
    bob.call(kRoomController, "NetStartTimer", Target::Others, {30.0f});
    ASSERT_TRUE(rig.until([&] { return !calls.empty(); }));
    // Milliseconds still count: the difference of two nearby stamps is resolved.
    EXPECT_LT(calls[0].timestamp, 2.0f);
    EXPECT_NEAR(calls[0].timestamp + 30.0f - ann.serverTimeFloat(), 30.0f, 0.05f);
}

TEST(Reconnect, ClientComesBackWithBackOffAndReentersItsRoom) {
    RoomRig rig;
    auto& ann = rig.connected("ann");
    ann.createRoom(mansion());
    ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
    auto& bob = rig.connected("bob");
    bob.joinRoom("Mansion fun");
    ASSERT_TRUE(rig.until([&] { return bob.inRoom(); }));
    int drops = 0;
    auto sub = bob.onDisconnected.subscribe([&](const std::string&) { ++drops; });

    // The link under bob breaks (server peers are numbered in connect order: ann 1, bob 2).
    rig.serverHost().disconnect(2);
    ASSERT_TRUE(rig.until([&] { return drops == 1; }));
    EXPECT_EQ(bob.connection(), RoomConnection::Offline);
    ASSERT_TRUE(rig.until([&] { return bob.inRoom(); }, 5));
    EXPECT_EQ(bob.roomName(), "Mansion fun");
    ASSERT_TRUE(rig.until([&] { return ann.players().size() == 2; }));

    // With the service gone, the waits between attempts grow.
    rig.stopServer();
    std::vector<double> attempts;
    auto sub2 =
        bob.onDisconnected.subscribe([&](const std::string&) { attempts.push_back(rig.clock().now()); });
    rig.run(20);
    ASSERT_GE(attempts.size(), 4u);
    EXPECT_GT(attempts[3] - attempts[2], attempts[1] - attempts[0]);
    // A restarted service takes the client back, with fresh keys.
    rig.startServer();
    EXPECT_TRUE(rig.until([&] { return bob.connected(); }, 40));
}

TEST(Reconnect, ARoomLeftAfterTheDropIsNotEnteredAgain) {
    // The game goes back to its menu when the link breaks in a match; the room must not count the
    // player again once the client has reconnected.
    RoomRig rig;
    auto& ann = rig.connected("ann");
    ann.createRoom(mansion());
    ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
    auto& bob = rig.connected("bob");
    bob.joinRoom("Mansion fun");
    ASSERT_TRUE(rig.until([&] { return bob.inRoom(); }));
    auto sub = bob.onLeftRoom.subscribe([&](const std::string&) { bob.leaveRoom(); });
    rig.serverHost().disconnect(2);
    ASSERT_TRUE(rig.until([&] { return bob.connection() == RoomConnection::Offline; }));
    ASSERT_TRUE(rig.until([&] { return bob.connected(); }, 5));
    rig.run(2);
    EXPECT_EQ(bob.connection(), RoomConnection::InLobby);
    EXPECT_EQ(ann.players().size(), 1u);
}

TEST(ObservedTrack, InterpolatesBetweenStatesAndHoldsAtTheEnds) {
    online::ObservedTrack track;
    track.push(1.0, {{0, 0, 0}, Quat{1, 0, 0, 0}, {0.0f}});
    track.push(2.0, {{10, 0, 0}, quatFromEuler({0, 90, 0}), {1.0f}});
    track.push(1.5, {{4, 0, 0}, quatFromEuler({0, 45, 0}), {0.5f}});  // late but in order
    EXPECT_FLOAT_EQ(track.sample(1.75)->position.x, 7);
    EXPECT_NEAR(eulerFromQuat(track.sample(1.75)->rotation).y, 67.5, 0.1);
    EXPECT_FLOAT_EQ(track.sample(1.25)->animator[0], 0.25f);
    EXPECT_FLOAT_EQ(track.sample(0.0)->position.x, 0);
    EXPECT_FLOAT_EQ(track.sample(9.0)->position.x, 10);
    EXPECT_FALSE(online::ObservedTrack{}.sample(1.0));
}

}  // namespace
}  // namespace hb::test
