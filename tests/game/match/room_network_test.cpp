// Network objects and remote calls between two worlds over the room service in one process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/field_codec.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "online/rooms/room_rig.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

// A receiver that records what reached it.
class Crate : public Component, public RemoteReceiver {
    HB_COMPONENT(Crate)
  public:
    int hits = 0;
    std::string paint;
    float heat = 0;
    int lastSender = 0;
    int masterSaid = 0;

    // Adds up instead of overwriting, so a hit that was wrongly let through, or ran twice, shows
    // in the total. The sender comes with the call's info and is not something the caller passes.
    void NetHit(int damage, const CallInfo& info) {
        hits += damage;
        lastSender = info.sender;
    }
    void NetPaint(std::string colour) { paint = std::move(colour); }
    void NetHeat(float degrees) { heat = degrees; }
    void NetMasterSays(int value) { masterSaid = value; }
    int asked = 0;
    void NetAsk(int value) { asked += value; }

    // Built once and shared by the whole class, since the entries hold member functions and no
    // instance. alsoKept and alsoToOne apply to the call declared just before them: NetHeat may
    // come kept for newcomers, and NetAsk may be sent to one client alone.
    const RemoteCallTable& remoteCalls() const override {
        static const RemoteCallTable table =
            RemoteCallTable::of<Crate>()
                .call("NetHit", CallSender::Anyone, &Crate::NetHit)
                .call("NetPaint", CallSender::Owner, &Crate::NetPaint)
                .call("NetHeat", CallSender::Anyone, &Crate::NetHeat)
                .alsoKept()
                .call("NetMasterSays", CallSender::Master, &Crate::NetMasterSays)
                .call("NetAsk", CallSender::Anyone, &Crate::NetAsk)
                .alsoToOne();
        return table;
    }
};
HB_DEFINE_COMPONENT(Crate, "Crate") {}

// One client of the room. The world owns the network through its services, so that pointer is good
// only while the world lives; the room client is borrowed from the rig.
struct Side {
    std::unique_ptr<World> world;
    online::RoomClient* rooms = nullptr;
    RoomNetwork* network = nullptr;
    // Null when this world has no view of that id, or when the view's object carries no Crate.
    Crate* crate(int viewId) {
        NetworkView* v = network->find(viewId);
        return v ? v->object().get<Crate>() : nullptr;
    }
};

// Ann and Bob each have a world of their own and meet only through the rig's service. The sides
// are declared after the rig and the library, and so are destroyed before them: their worlds use
// the rig's clock and hold a bare pointer to the library. The process id in the path keeps test
// processes running side by side out of each other's files.
struct NetworkFixture : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hb-net-" + std::to_string(::getpid()));
    RoomRig rig;
    std::unique_ptr<SceneLibrary> library;
    Side ann, bob;

    void SetUp() override {
        fs::create_directories(data / "templates");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the library is made from the folder.
        std::ofstream(data / "templates" / "crates.yaml") << R"(
templates:
  NetCrate:
    components:
      - NetworkView: {}
      - Crate: {}
)";
        library = std::make_unique<SceneLibrary>(data.string());
        ann = side("ann");
        bob = side("bob");
        // Ann makes the room and is therefore its master, which the tests on master calls rely on.
        ann.rooms->createRoom({"Yard", 10, true, true, {}, {}, {}});
        ASSERT_TRUE(rig.until([&] { return ann.rooms->inRoom(); }));
        bob.rooms->joinRoom("Yard");
        ASSERT_TRUE(rig.until([&] { return bob.rooms->inRoom(); }));
    }
    void TearDown() override { fs::remove_all(data); }

    Side side(const std::string& name) {
        Side s;
        s.world = std::make_unique<World>(name, rig.clock(), 1);
        s.world->log().setQuiet(true);
        s.world->setSceneLibrary(library.get());
        // Both component types of the NetCrate template must be registered in each world, since a
        // copy of the object is built there too.
        s.world->registry().add<NetworkView>();
        s.world->registry().add<Crate>();
        s.rooms = &rig.connected(name);
        s.network = &s.world->services().emplace<RoomNetwork>(*s.world, *s.rooms);
        return s;
    }
    // The service steps first and the worlds get their frames after it, in every pass until the
    // rig's clock reaches the end. Only Ann and Bob are served; a test with a third side has to
    // drive that world itself.
    void settle(double seconds = 0.3) {
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            rig.step();
            ann.world->frame(RoomRig::kStepSeconds);
            bob.world->frame(RoomRig::kStepSeconds);
        }
    }
};

TEST_F(NetworkFixture, ObjectsAppearFollowAndLeaveWithTheirOwner) {
    Object* mine = ann.network->Instantiate("NetCrate", {1, 2, 3}, Quat(1, 0, 0, 0));
    ASSERT_NE(mine, nullptr);
    // The id names the same object in both worlds, so Bob's copy is looked up by Ann's id.
    int id = mine->get<NetworkView>()->viewId();
    EXPECT_TRUE(mine->get<NetworkView>()->isMine());
    settle();
    ASSERT_NE(bob.crate(id), nullptr);
    NetworkView* copy = bob.network->find(id);
    EXPECT_FALSE(copy->isMine());
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-4);

    mine->transform().setPosition({5, 2, 3});
    settle(0.5);
    EXPECT_NEAR(copy->transform().position().x, 5, 0.05);  // smoothly after the owner

    ann.rooms->leaveRoom();
    settle();
    // Looked up again by id, because the earlier pointer to the copy must not be used once the
    // object is gone.
    EXPECT_EQ(bob.network->find(id), nullptr);
}

TEST_F(NetworkFixture, CallsReachReceiversOnlyFromThoseWhoMaySendThem) {
    Object* mine = ann.network->Instantiate("NetCrate", {0, 0, 0}, Quat(1, 0, 0, 0));
    int id = mine->get<NetworkView>()->viewId();
    settle();
    NetworkView& annView = *mine->get<NetworkView>();
    NetworkView& bobView = *bob.network->find(id);

    bobView.Call("NetHit", room::Target::All, 7);        // anyone may
    bobView.Call("NetPaint", room::Target::All, "red");  // only the owner may
    annView.Call("NetPaint", room::Target::All, "blue");
    bobView.Call("NetMasterSays", room::Target::All, 3);                       // bob is not the master
    // Goes through the room client directly, past the view. Had it been taken, the hits would
    // differ from 7 or the call would have failed in the receiver.
    bob.rooms->call(id, "NetHit", room::Target::All, {std::string("seven")});  // wrong type
    settle();
    for (Side* s : {&ann, &bob}) {
        Crate* c = s->crate(id);
        EXPECT_EQ(c->hits, 7);
        EXPECT_EQ(c->lastSender, bob.rooms->localActor());
        EXPECT_EQ(c->paint, "blue");
        EXPECT_EQ(c->masterSaid, 0);
        EXPECT_EQ(c->heat, 0);
    }
    bob.rooms->call(id, "NoSuchCall", room::Target::All, {});
    settle();
    // A method name that is not in the table is counted by the receiving network and otherwise
    // passed over.
    EXPECT_GE(ann.network->unmatchedCalls(), 1);
}

// A call that anyone may send is meant for every copy: sent to one client alone it would leave the
// copies disagreeing, so only the calls declared for it may come that way.
TEST_F(NetworkFixture, ACallForEveryoneThatCameToOneClientAloneIsDropped) {
    Object* mine = ann.network->Instantiate("NetCrate", {0, 0, 0}, Quat(1, 0, 0, 0));
    int id = mine->get<NetworkView>()->viewId();
    settle();
    int annActor = ann.rooms->localActor();
    // Ann is the master, so both ways of addressing a single client lead to her. The two hits of 5
    // are dropped, while NetAsk, declared with alsoToOne, adds 2 + 3 = 5.
    bob.rooms->call(id, "NetHit", room::Target::Player, {5}, annActor);
    bob.rooms->call(id, "NetHit", room::Target::Master, {5});
    bob.rooms->call(id, "NetAsk", room::Target::Master, {2});
    bob.rooms->call(id, "NetAsk", room::Target::Player, {3}, annActor);
    settle();
    EXPECT_EQ(ann.crate(id)->hits, 0);
    EXPECT_EQ(ann.crate(id)->asked, 5);
    // Others leaves out the sender but is still meant for the whole room, so this hit counts. A
    // total of exactly 4 also shows that neither dropped hit came in late.
    bob.rooms->call(id, "NetHit", room::Target::Others, {4});
    settle();
    EXPECT_EQ(ann.crate(id)->hits, 4);
}

// The service keeps a call for newcomers when its sender asks: a hit so kept would hurt the crate
// again on each newcomer's copy, long after every other copy took it.
TEST_F(NetworkFixture, OnlyTheCallsDeclaredForItMayComeKeptForNewcomers) {
    Object* mine = ann.network->Instantiate("NetCrate", {0, 0, 0}, Quat(1, 0, 0, 0));
    int id = mine->get<NetworkView>()->viewId();
    settle();
    // Refused even by Ann, who is already in the room: her total is 2, not 7. NetHeat is sent the
    // same way and does arrive, because it is declared with alsoKept.
    bob.rooms->call(id, "NetHit", room::Target::OthersBuffered, {5});
    bob.rooms->call(id, "NetHit", room::Target::All, {2});
    bob.rooms->call(id, "NetHeat", room::Target::OthersBuffered, {40.0f});
    settle();
    Side cat = side("cat");
    cat.rooms->joinRoom("Yard");
    ASSERT_TRUE(rig.until([&] { return cat.rooms->inRoom(); }));
    // settle() gives Cat's world no frames, so the three worlds are driven here by hand.
    for (int i = 0; i < 20; ++i) {
        rig.step();
        for (Side* s : {&ann, &bob, &cat}) s->world->frame(RoomRig::kStepSeconds);
    }
    ASSERT_NE(cat.crate(id), nullptr);
    EXPECT_EQ(ann.crate(id)->hits, 2);  // the hit made for everyone at the time
    EXPECT_EQ(cat.crate(id)->hits, 0);  // came in after it
    // Bob is left out because he sent the heat to the others, not to himself.
    for (Side* s : {&ann, &cat}) EXPECT_EQ(s->crate(id)->heat, 40.0f) << s->world->name();
}

// Calls the entries directly, without a network. invoke tells whether the arguments fit, and a
// call that does not fit must leave the receiver as it was.
TEST(RemoteCallTable, ArgumentsMustMatchInNumberTypeAndFiniteness) {
    Crate crate;
    const auto& entries = crate.remoteCalls().entries();
    auto find = [&](std::string_view m) {
        for (auto& e : entries)
            if (e.method == m) return &e;
        // The cast gives both returns of the lambda the same type. The pointers stay valid because
        // the table is static.
        return static_cast<const RemoteCallTable::Entry*>(nullptr);
    };
    const auto* heat = find("NetHeat");
    const auto* hit = find("NetHit");
    ASSERT_TRUE(heat && hit);
    EXPECT_EQ(hit->arity, 1u);  // the CallInfo is not an argument
    struct Case {
        const RemoteCallTable::Entry* entry;
        std::vector<room::Value> args;
        bool fits;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {heat, {2.5f}, true},
        {heat, {std::numeric_limits<float>::quiet_NaN()}, false},
        {heat, {inf}, false},
        {heat, {3}, false},  // an int is not a float here: the sender declared the types
        {heat, {}, false},
        {heat, {1.0f, 2.0f}, false},
        {hit, {4}, true},
        {hit, {room::PlayerRef{4}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.entry->invoke(crate, c.args, CallInfo{}), c.fits);
    // The last accepted values are still there: 1.0 and the infinity never reached the crate, nor
    // did the player reference, which holds a 4 but is not an int.
    EXPECT_FLOAT_EQ(crate.heat, 2.5f);
    EXPECT_EQ(crate.hits, 4);
}

// The receiver judges a master's call when it arrives, and by then the sender may have handed
// over. A former master is therefore still heard for kHandOverGraceSeconds.
TEST_F(NetworkFixture, AMastersCallSentJustBeforeAHandOverStillCounts) {
    Object* mine = ann.network->Instantiate("NetCrate", {0, 0, 0}, Quat(1, 0, 0, 0));
    int id = mine->get<NetworkView>()->viewId();
    settle();
    // Ann sends as master and hands over in the same breath; bob hears the call after the hand-over.
    mine->get<NetworkView>()->Call("NetMasterSays", room::Target::Others, 5);
    ann.rooms->setMaster(bob.rooms->localActor());
    settle();
    EXPECT_TRUE(bob.rooms->isMaster());
    EXPECT_EQ(bob.crate(id)->masterSaid, 5);
    // Long after the hand-over the old master's word no longer counts.
    settle(RoomNetwork::kHandOverGraceSeconds + 1);
    mine->get<NetworkView>()->Call("NetMasterSays", room::Target::Others, 9);
    settle();
    EXPECT_EQ(bob.crate(id)->masterSaid, 5);
}

}  // namespace
}  // namespace hb::test
