// The match's player from the real data in a real room: two clients, each with its own copy and the
// other's. The owner's copy draws the role's weapon in first person, the other copy shows it in the
// hands, and a shot from the owner's camera hurts the other player through a hit box on every copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/input/input_controls.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/boot/game.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/camera_look.h"
#include "game/test_client.h"
#include "game/weapons/aim_display.h"
#include "game/weapons/weapon_hooks.h"
#include "game/weapons/weapon_script.h"
#include "online/rooms/room_rig.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

// A round for two that starts at once, each runner carrying the rifle and the chosen knife.
constexpr const char* kMatchScene = R"(
objects:
  - name: Match
    components:
      - NetworkView: {sceneViewId: 1, observePose: false}
      - RoomMultiplayerMenu:
          Controller: NetPlayer
          timer: "@Match/Timer"
          timerPanel: "@Match/Timer"
          gamesSettings:
            - gameType: ZombieEscape
              playersToStartRound: 2
              howSpawnPlayers: DontDivide
              killMessageType: Standart
              howDamageWork: EnableDamage
              teams:
                - {teamName: Spectators, roles: [{name: Watcher}]}
                - teamName: Players
                  roles: [{name: Runner, teamId: 1, health: 100, whatDoAfterDie: Respawn, spawnPointType: All,
                           weaponsId: [0, 1]}]
    children:
      - name: Timer
        components: [{Text: {}}]
  - name: Map
    components:
      - MapSettings: {mapName: Yard, randomSpawnPoints: ["@East", "@West"], firstTeamSpawnPoints: ["@East"],
                      secondTeamSpawnPoints: ["@West"]}
  - {name: Floor, position: [0, -0.5, 0], components: [{BoxCollider: {size: [60, 1, 60]}}]}
  - {name: East, position: [4, 0.95, 0]}
  - {name: West, position: [-4, 0.95, 0]}
)";

struct NetPlayerFixture : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hb-netplayer-" + std::to_string(::getpid()));
    RoomRig rig;
    std::map<std::string, std::unique_ptr<Client>> clients;
    std::map<std::string, online::RoomClient*> rooms;
    AimDisplay display;

    void SetUp() override {
        // The real data, with a match scene of its own.
        fs::path real = fs::path(HB_SOURCE_DIR) / "data";
        fs::create_directories(data / "scenes");
        for (auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        std::ofstream(data / "scenes" / "Match.yaml") << kMatchScene;
        std::ofstream(data / "scenes" / "Launcher.yaml") << "objects: []\n";
        std::ofstream(data / "scenes" / "list.yaml") << "scenes: [Launcher, Match]\n";
    }
    void TearDown() override {
        for (auto& [name, c] : clients) WeaponDisplay::install(c->world(), nullptr);
        clients.clear();
        fs::remove_all(data);
    }
    World& world(const std::string& name) { return clients.at(name)->world(); }
    void join(const std::string& name) {
        ClientOptions o = testClientOptions(name);
        o.dataRoot = data.string();
        o.seed = static_cast<uint64_t>(clients.size() + 1);
        o.desktop = false;
        auto client = makeTestClient(o, rig.clock());
        World& w = client->world();
        online::RoomClient& r = rig.connected(name);
        w.services().emplace<RoomNetwork>(w, r);
        auto paused = r.onJoinedRoom.subscribe([&r] { r.setPaused(true); });
        if (clients.empty())
            r.createRoom({"Yard", 10, true, true, {{"GameMode", "ZombieEscape"}}, {}, {}});
        else
            r.joinRoom("Yard");
        ASSERT_TRUE(rig.until([&] { return r.inRoom(); }));
        rooms[name] = &r;
        clients[name] = std::move(client);
        w.loadSceneNow("Match");
    }
    void play(double seconds) {
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            rig.step();
            for (auto& [name, c] : clients) c->frame(RoomRig::kStepSeconds);
        }
    }
    // `viewer`'s copy of `owner`'s player.
    PlayerNetworkController* copy(const std::string& viewer, const std::string& owner) {
        int actor = rooms.at(owner)->localActor();
        for (auto* c : world(viewer).findComponents<PlayerNetworkController>())
            if (c->owner() == actor) return c;
        return nullptr;
    }
};

TEST_F(NetPlayerFixture, TheOwnerDrawsTheRoleWeaponOthersSeeItAndItsShotHurtsThroughAHitBox) {
    join("ann");
    join("bob");
    play(6);
    PlayerNetworkController* ann = copy("ann", "ann");
    PlayerNetworkController* annSeenByBob = copy("bob", "ann");
    PlayerNetworkController* bob = copy("ann", "bob");
    ASSERT_TRUE(ann && annSeenByBob && bob && copy("bob", "bob"));
    EXPECT_TRUE(world("ann").errors().empty());
    EXPECT_TRUE(world("bob").errors().empty());

    // The owner holds the rifle in first person; the other copy has no camera and shows it in the hands.
    const WeaponItem* held = ann->weapons().held();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name, "Striker");
    EXPECT_TRUE(held->script->object().activeInHierarchy());
    EXPECT_EQ(ann->weapons().playerWeapons, (std::vector<int>{0, 1}));
    EXPECT_EQ(annSeenByBob->object().find("Camera"), nullptr);
    EXPECT_TRUE(annSeenByBob->allWeapons[0].thirdPersonObject->activeInHierarchy());
    EXPECT_FALSE(annSeenByBob->allWeapons[1].thirdPersonObject->activeInHierarchy());

    // Bob stands 6 m from Ann (the spawn may have put both on one point); Ann looks at his head and
    // fires once.
    Vec3 annAt = ann->object().transform().position();
    copy("bob", "bob")->object().transform().setPosition(annAt + Vec3(6, 0, 0));
    play(1);
    ASSERT_NEAR(glm::distance(bob->object().transform().position(), annAt), 6, 0.2);
    Object* camera = ann->mainCamera.get();
    ASSERT_NE(camera, nullptr);
    display.camera = camera;
    WeaponDisplay::install(world("ann"), &display);
    Vec3 head = bob->object().find("Model/Hips/Torso/Head")->transform().position() + Vec3(0, 0.21f, 0);
    Vec3 dir = glm::normalize(head - camera->transform().position());
    camera->get<CameraLook>()->SetRotationValues(glm::quatLookAt(dir, kUp) *
                                                 glm::angleAxis(glm::pi<float>(), kUp));
    auto& controls = world("ann").service<hb::InputControls>();
    controls.force(controls::kFire, true);
    play(RoomRig::kStepSeconds);
    controls.force(controls::kFire, false);
    play(0.5);
    int expected = 100 - 2 * held->script->damage;  // a head hit counts double
    EXPECT_EQ(copy("bob", "bob")->health().currentHp, expected);
    EXPECT_EQ(bob->health().currentHp, expected);
}

}  // namespace
}  // namespace hb::test
