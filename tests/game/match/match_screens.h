// Whole clients in a shipped arena: each one a Client with the game's data and an in-process room
// service, so the match's screens (display, feed, board) run as a player sees them. With HB_SHOTS set to
// a folder, `shot` also draws the client's screen there at 1280x720.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/registry.h"
#include "engine/ui/interface_system.h"
#include "game/foundation/foundation.h"
#include "game/match/match.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/player/layout_components.h"
#include "game/player/player.h"
#include "game/services/item_database.h"
#include "game/test_client.h"
#include "game/weapons/weapon_script.h"
#include "game/weapons/weapons.h"
#include "online/rooms/room_rig.h"

namespace hb::test {

namespace fs = std::filesystem;

// A plain player for the arenas: a camera with a rifle in view, and a blocky body for the others.
// The networked player's scoped rifle and red-dot rifle (data/templates/net_player.yaml lists the
// weapons by id).
inline constexpr int kScopedRifle = 4;
inline constexpr int kRedDotRifle = 5;

// The clients of a test share one rig, its clock and one data folder. The pointers in rooms are
// borrowed from the rig, while clients owns its entries.
struct ArenaFixture : ::testing::Test {
    // The process id keeps parallel runs apart. The copy in SetUp has no overwrite option and
    // throws on a file that exists, so the next test needs this folder removed by TearDown.
    fs::path data = fs::temp_directory_path() / ("hb-arena-" + std::to_string(::getpid()));
    RoomRig rig;
    std::map<std::string, std::unique_ptr<Client>> clients;
    std::map<std::string, online::RoomClient*> rooms;
    std::vector<Subscription> keep;
    // Static, so the first shot makes them and later tests in the process draw with the same pair.
    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        fs::copy(std::string(HB_SOURCE_DIR) + "/data", data, fs::copy_options::recursive);
    }
    void TearDown() override {
        // Subscriptions go first, then the clients, whose RoomNetwork refers to a room client of
        // the rig; the rig itself lives until the fixture is destroyed.
        keep.clear();
        clients.clear();
        fs::remove_all(data);
    }

    // The first client creates the room with its mode and sub-mode; later ones join it by name,
    // and their mode and sub-mode go unused. The scene loads only once the client is in the room.
    Client& join(const std::string& name, const std::string& mode, const std::string& scene,
                 const std::string& subMode = "Normal") {
        ClientOptions o = testClientOptions(name);
        o.dataRoot = data.string();
        // Seeds run 7, 8, 9 in join order, so clients differ and a rerun repeats them.
        o.seed = clients.size() + 7;
        auto client = makeTestClient(o, rig.clock(), [](Client& c) {
            installFoundation(c.world());
            registerPlayerComponents(c.world().registry());
            registerLayoutComponents(c.world().registry());
            registerWeaponComponents(c.world().registry());
            registerMatchComponents(c.world().registry());
            installItemCatalogue(c.world(), c.options().dataRoot);
        });
        client->world().log().setQuiet(!std::getenv("HB_MATCH_LOG"));
        online::RoomClient& r = rig.connected(name);
        rooms[name] = &r;
        client->world().services().emplace<RoomNetwork>(client->world(), r);
        // Pauses inside the join event, so the room client is already paused when the scene loads
        // below.
        keep.push_back(r.onJoinedRoom.subscribe([&r] { r.setPaused(true); }));
        if (clients.empty())
            r.createRoom({"Arena", 10, true, true, {{"GameMode", mode}, {"GameSubMode", subMode}}, {}, {}});
        else
            r.joinRoom("Arena");
        EXPECT_TRUE(rig.until([&] { return r.inRoom(); }));
        Client& c = *client;
        clients[name] = std::move(client);
        c.world().loadSceneNow(scene);
        return c;
    }
    // Runs whole steps, the room service first and then one frame of every client in name order. A
    // length that is no multiple of the step ends a little late.
    void play(double seconds) {
        double end = rig.clock().now() + seconds;
        while (rig.clock().now() < end) {
            rig.step();
            for (auto& [name, c] : clients) c->frame(RoomRig::kStepSeconds);
        }
    }
    RoomMultiplayerMenu& menu(const std::string& name) {
        return *RoomMultiplayerMenu::instance(clients.at(name)->world());
    }
    // Finds the player that stands for the owner in the viewer's world, by the actor number from
    // the owner's room client. The same name twice gives the client's own player; null means the
    // viewer has none.
    PlayerNetworkController* copy(const std::string& viewer, const std::string& owner) {
        int actor = rooms.at(owner)->localActor();
        for (auto* c : clients.at(viewer)->world().findComponents<PlayerNetworkController>())
            if (c->owner() == actor) return c;
        return nullptr;
    }
    // The visible texts of a client, markup and all.
    std::vector<std::string> texts(const std::string& name) {
        std::vector<std::string> out;
        for (auto* t : clients.at(name)->world().findComponents<Text>()) out.push_back(t->text);
        return out;
    }
    void shot(const std::string& name, const std::string& file) {
        const char* dir = std::getenv("HB_SHOTS");
        if (!dir) return;
        if (!window) {
            WindowOptions wo;
            wo.width = 1280;
            wo.height = 720;
            wo.hidden = true;
            wo.resizable = false;
            window = std::make_unique<Window>(wo);
            renderer = std::make_unique<Renderer>(*window);
        }
        Client& c = *clients.at(name);
        window->makeCurrent();
        // A test may call shot right after a change with no frame in between, as the zoom test
        // does, so the interface is refreshed before its draw list is taken.
        c.interface().refresh();
        renderer->setQualityLevel(c.world().service<Display>().qualityLevel());
        renderer->render(c.world(), &c.interface().drawList());
        fs::create_directories(dir);
        savePng(renderer->captureScreenshot(), (fs::path(dir) / (file + ".png")).string());
    }
};

}  // namespace hb::test
