// Clients of one match over the room service in one process, on the virtual clock: each joins the
// room "Yard" and loads a small match scene whose controller knows a few modes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "game/match/map_settings.h"
#include "game/match/match.h"
#include "game/match/network/network_view.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/player_animation.h"
#include "game/services/item_database.h"
#include "game/weapons/hit_box.h"
#include "game/weapons/weapons.h"
#include "online/rooms/room_rig.h"
#include "online/voice/voice_chat.h"

namespace hb::test {

namespace fs = std::filesystem;

// A small match: a team deathmatch of two sides, a 10 s pre-round, a 30 s round, a 5 s end.
inline constexpr const char* kMatchScene = R"(
objects:
  - name: Match
    components:
      - NetworkView: {sceneViewId: 1, observePose: false}
      - DeathMatchSettings:
          deathMatchWeapons: [1, 2]
          minTimeBeforeBonus: 2
          maxTimeBeforeBonus: 3
          bonusTime: 5
          timeToSelectWeapon: 6
      - RoomMultiplayerMenu:
          Controller: NetPlayer
          timer: "@Match/Timer"
          developerOnServer: "@Match/Developer"
          developerName: "@Match/Developer"
          timerPanel: "@Match/Timer"
          gamesSettings:
            - gameType: DeathMatch
              playersToStartRound: 2
              roundTime: 30
              timeAfterRound: 5
              howDamageWork: EnableDamage
              teams:
                - {teamName: Spectators, roles: [{name: Watcher}]}
                - teamName: Players
                  roles: [{name: Fighter, teamId: 1, health: 100, whatDoAfterDie: Respawn, weaponsId: [1]}]
            - gameType: ZombieEscape
              playersToStartRound: 2
              howSpawnPlayers: DontDivide
              killMessageType: Standart
              howDamageWork: EnableDamage
              teams:
                - {teamName: Spectators, roles: [{name: Watcher}]}
                - teamName: Players
                  roles: [{name: Runner, teamId: 1, health: 100, whatDoAfterDie: Respawn, spawnPointType: All,
                           weaponsId: [1, 2]}]
            - gameType: TDM
              enableRun: true
              haveBeforeRoundTime: true
              timeBeforeRound: 10
              roundTime: 30
              timeAfterRound: 5
              endWhenOneTeamLeft: true
              howSpawnPlayers: SpawnThenDivide
              teams:
                - {teamName: Spectators, roles: [{name: Watcher}]}
                - {teamName: Red, roles: [{name: RedFighter, teamId: 1, whatDoAfterDie: Respawn}]}
                - {teamName: Blue, roles: [{name: BlueFighter, teamId: 2, whatDoAfterDie: Respawn}]}
    children:
      - name: Timer
        components: [{Text: {}}]
      - {name: Developer, active: false, components: [{Text: {}}]}
  - name: SceneCamera
    position: [0, 5, -10]
    components: [{Camera: {}}]
  - name: Voice
    components:
      - VoiceManager: {pushToTalkButton: "@Voice/Talk", talkElement: SpeakerRow, talkListRoot: "@Voice/List"}
    children:
      - {name: Talk, components: [{TouchButton: {control: Talk}}]}
      - {name: List}
  - name: Map
    components:
      - MapSettings:
          mapName: Yard
          firstTeamSpawnPoints: ["@Red0", "@Red1"]
          secondTeamSpawnPoints: ["@Blue0"]
          randomSpawnPoints: ["@Red0", "@Red1", "@Blue0"]
  - {name: Red0, position: [1, 0, 0]}
  - {name: Red1, position: [2, 0, 0]}
  - {name: Blue0, position: [-5, 0, 0]}
)";

// One client of the match. It owns its world but only points at its room client, which belongs to
// the rig. The menu is looked up in the world on each call, so it is of use only once the match
// scene is loaded.
struct Player {
    std::unique_ptr<World> world;
    online::RoomClient* rooms = nullptr;
    RoomMultiplayerMenu* menu() { return RoomMultiplayerMenu::instance(*world); }
};

// SetUp writes the scene and template files, join brings up a client on them, and play moves all
// clients forward together. The member order matters: members are destroyed in reverse, so the
// worlds in players go before the library and the rig they point into.
struct MatchFixture : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's files. Tests
    // within one process share the path, which is why TearDown removes the folder.
    fs::path data = fs::temp_directory_path() / ("hb-round-" + std::to_string(::getpid()));
    RoomRig rig;
    std::unique_ptr<SceneLibrary> library;
    std::map<std::string, Player> players;

    // A derived fixture calls this first and may then overwrite files, as long as it builds a new
    // library before its first join.
    void SetUp() override {
        fs::create_directories(data / "templates");
        fs::create_directories(data / "scenes");
        // Scenes and tests refer to these templates by name: NetPlayer is the menu's Controller,
        // SpeakerRow the voice list's talkElement, and ShopRow is used by the deathmatch shop
        // test. The points matter as well: that suite expects 10 for weapon 1 and 15 for weapon 2,
        // so change them together.
        std::ofstream(data / "templates" / "player.yaml") << R"(
templates:
  NetPlayer:
    components:
      - NetworkView: {}
      - TalkingHighlighter: {highlighter: "@./Marker"}
      - PlayerAnimation: {}
      - PlayerNetworkController:
          timeBeforeRespawn: 3
          remoteObjectsToDeactivate: ["@./Hands"]
          allWeapons:
            - {name: Knife, id: 0, type: Knife, _class: Melee, points: 20, script: "@./Hands/Knife",
               thirdPersonObject: "@./Body/Knife"}
            - {name: Rifle, id: 1, type: Rifle, points: 10, script: "@./Hands/Rifle",
               thirdPersonObject: "@./Body/Rifle", thirdPersonWeapon: "@./Body/Rifle"}
            - {name: Pistol, id: 2, type: Pistol, _class: Secondary, points: 15, script: "@./Hands/Pistol",
               thirdPersonObject: "@./Body/Pistol"}
    children:
      - {name: Marker, active: false}
      - name: Hands
        children:
          - {name: Knife, active: false, components: [{WeaponScript: {GunType: KNIFE, weaponName: Knife}}]}
          - {name: Rifle, active: false, components: [{WeaponScript: {weaponName: Rifle}}]}
          - {name: Pistol, active: false, components: [{WeaponScript: {weaponName: Pistol}}]}
      - name: Body
        children:
          - {name: Knife, active: false}
          - name: Rifle
            active: false
            components: [{ThirdPersonWeapon: {muzzleFlash: "@./Flash"}}]
            children: [{name: Flash, active: false}]
          - {name: Pistol, active: false}
  SpeakerRow:
    children: [{name: Label, components: [{Text: {}}]}]
  ShopRow:
    components: [{WeaponsCategoryElement: {weaponName: "@./Name"}}]
    children: [{name: Name, components: [{Text: {}}]}]
)";
        std::ofstream(data / "scenes" / "Match.yaml") << kMatchScene;
        std::ofstream(data / "scenes" / "Launcher.yaml") << "objects: []\n";
        std::ofstream(data / "scenes" / "list.yaml") << "scenes: [Launcher, Match]\n";
        // Made last, when all the files it is to serve are on disk.
        library = std::make_unique<SceneLibrary>(data.string());
    }
    void TearDown() override {
        // The worlds go first, while the library and the files behind them still exist.
        players.clear();
        fs::remove_all(data);
    }

    // Brings a client from nothing to a loaded match scene. Only the first player's mode has an
    // effect, as it becomes the GameMode of the room; later players enter that room whatever they
    // pass. The returned reference stays valid through later joins, because a std::map does not
    // move its entries.
    Player& join(const std::string& name, const std::string& mode) {
        // The entry is added here, before players.size() is read below, so the first player sees a
        // size of 1 and the second a size of 2.
        Player& p = players[name];
        p.world = std::make_unique<World>(name, rig.clock(), players.size());
        // Setting HB_MATCH_LOG to any value, even an empty one, turns the worlds' logs on when a
        // test needs tracing.
        p.world->log().setQuiet(!std::getenv("HB_MATCH_LOG"));
        p.world->setSceneLibrary(library.get());
        // The scene and template files name their components as text, so each type they use has to
        // be registered before the scene is loaded at the end.
        p.world->registry().add<Text>();
        p.world->registry().add<TouchButton>();
        p.world->registry().add<Camera>();
        registerMatchComponents(p.world->registry());
        registerWeaponComponents(p.world->registry());
        // The catalogue is read from the source tree's own data folder, not from the temporary
        // one, so a change to the shipped items reaches these tests.
        installItemCatalogue(*p.world, std::string(HB_SOURCE_DIR) + "/data");
        p.world->registry().add<PlayerAnimation>();
        p.rooms = &rig.connected(name);
        // The network service and the voice below are in place before the scene loads, so its
        // components can find them from their first moment.
        p.world->services().emplace<RoomNetwork>(*p.world, *p.rooms);
        // Voice, with a tone for a microphone and no sound card.
        auto& voice = p.world->services().emplace<online::VoiceChat>(
            *p.rooms, rig.clock(), p.world->log(), nullptr,
            std::make_unique<online::ToneSource>(rig.clock(), 440.0f));
        voice.setLocalPlayerName(name);
        p.world->addSystem(voice);
        // As the menu does: what the room sends after the join waits for the match scene.
        online::RoomClient* rooms = p.rooms;
        // Pausing inside the join callback, and not after the wait below, leaves no step in
        // between in which a room message could arrive with no scene to receive it. The lambda
        // copies the pointer, so it does not depend on this function's locals.
        auto paused = p.rooms->onJoinedRoom.subscribe([rooms] { rooms->setPaused(true); });
        // The size already includes this player, so 1 means that there is no room yet and it must
        // be created.
        if (players.size() == 1) {
            p.rooms->createRoom({"Yard", 10, true, true, {{"GameMode", mode}}, {}, {}});
        } else {
            p.rooms->joinRoom("Yard");
        }
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a reference. After a failed join the scene is therefore still loaded, and the
        // test goes on with the failure recorded.
        EXPECT_TRUE(rig.until([&] { return p.rooms->inRoom(); }));
        p.world->loadSceneNow("Match");
        return p;
    }
    // Each round steps the rig once and then gives every world one frame of the same length, in
    // order of player name. Only whole steps are run, so the clock may end slightly past the time
    // asked for; zero or less runs nothing.
    void play(double seconds) {
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            // This moves the shared clock, which is what lets the loop end, and it comes before
            // the frames so that the worlds run at the new time.
            rig.step();
            for (auto& [name, p] : players) p.world->frame(RoomRig::kStepSeconds);
        }
    }
    // Plays until `done` holds; false when it does not within `seconds`.
    bool playUntil(const std::function<bool()>& done, double seconds = 1) {
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            // Checked before each step, so a condition that already holds takes no virtual time.
            if (done()) return true;
            play(RoomRig::kStepSeconds);
        }
        // One more look, for a condition that came true in the very last step.
        return done();
    }
    // This is the round as that client sees it; clients may differ until the news has reached them
    // all.
    RoundState state(const std::string& name) { return players.at(name).menu()->roundState; }
    // `viewer`'s copy of `owner`'s player object.
    PlayerNetworkController* copy(const std::string& viewer, const std::string& owner) {
        Player& v = players.at(viewer);
        // The actor number is the same in every client's view of the room, so the owner's own
        // number finds his object in the viewer's world. With the same name for both, the result
        // is the player's own object.
        int actor = players.at(owner).rooms->localActor();
        for (auto* c : v.world->findComponents<PlayerNetworkController>())
            if (c->owner() == actor) return c;
        // Null when the viewer's world has no object of that owner, so check the result where a
        // spawn is not certain.
        return nullptr;
    }
};

}  // namespace hb::test
