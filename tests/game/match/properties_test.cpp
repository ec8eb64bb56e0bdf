// The match's player and room properties between two players of one room.
#include <gtest/gtest.h>

#include "game/match/network/player_properties.h"
#include "online/rooms/room_rig.h"

namespace hb::test {
namespace {

// Two clients in one room. Bob joins by name, so Ann's room has to exist first: SetUp waits for
// her to be in it before he asks. A failed wait ends SetUp there and the test body does not run.
struct Properties : ::testing::Test {
    RoomRig rig;
    online::RoomClient& ann = rig.connected("ann");
    online::RoomClient& bob = rig.connected("bob");
    void SetUp() override {
        online::CreateRoomOptions o;
        o.name = "Arena";
        o.props = {{"GameMode", std::string("DeathMatch")}};
        ann.createRoom(o);
        ASSERT_TRUE(rig.until([&] { return ann.inRoom(); }));
        bob.joinRoom("Arena");
        ASSERT_TRUE(rig.until([&] { return bob.inRoom(); }));
    }
};

TEST_F(Properties, CountersDefaultsAndTheLocalOnlyWrites) {
    PlayerProperties annP(ann), bobP(bob);
    int a = ann.localActor();
    EXPECT_EQ(annP.GetKills(a), 0);  // absent reads as the default
    EXPECT_EQ(annP.GetTeam(a), "");
    EXPECT_FALSE(annP.isDead(a));
    annP.SetPlusKill(a);
    annP.SetPlusKill(a);
    annP.AddPoints(a, 25);
    EXPECT_EQ(annP.GetKills(a), 2);          // own writes read back at once
    annP.SetIsDead(bob.localActor(), true);  // always the local player's own flag
    // Given Bob's actor number, the name still lands on Ann, as the check on Bob's side shows.
    annP.SetDisplayName(bob.localActor(), "Anna");
    // Ann reads her own writes before this; Bob's client learns of them once the service has run.
    rig.run(0.2);
    EXPECT_EQ(bobP.GetKills(a), 2);
    EXPECT_EQ(bobP.GetPointsCount(a), 25);
    EXPECT_TRUE(bobP.isDead(a));
    EXPECT_FALSE(bobP.isDead(bob.localActor()));
    EXPECT_EQ(bobP.GetDisplayName(a), "Anna");
    annP.ResetPlayerScore(a);
    rig.run(0.2);
    EXPECT_EQ(bobP.GetKills(a), 0);
    EXPECT_EQ(bobP.GetPointsCount(a), 0);
}

// The game type is read from the GameMode property that the fixture gave the room at its creation.
// The score is reset before the round is added, so Bob must read exactly 1.
TEST_F(Properties, RoomRoundStateAndModes) {
    RoomProperties annR(ann), bobR(bob);
    EXPECT_EQ(bobR.GetGameType(), "DeathMatch");
    EXPECT_EQ(bobR.GetGameMode(), "Normal");  // no sub-mode named
    annR.ResetRoomScore();
    annR.SetPlusRound();
    annR.SetRoundState("StartRound");
    rig.run(0.2);
    EXPECT_EQ(bobR.GetRound(), 1);
    EXPECT_EQ(bobR.GetRoundState(), "StartRound");
}

}  // namespace
}  // namespace hb::test
