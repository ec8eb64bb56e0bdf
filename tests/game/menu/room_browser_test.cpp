// The room browser against the real server: rooms whose properties other clients filled with missing,
// mistyped or path-like values are listed without harm, and joining one whose map this build does not
// have leaves it again with a message instead of loading anything.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "game/boot/game.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/games_screen.h"
#include "game/menu/screens/room_browser.h"
#include "game/session/online_session.h"
#include "game/test_client.h"
#include "local_server.h"
#include "online/rooms/room_client.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
// All waiting below is counted in these simulated frames, so a wait of ten seconds is about 600
// steps and not ten seconds of real time.
constexpr double kFrame = 1.0 / 60;

// One server and several clients share a single virtual clock. The fixture moves time on only in
// until(), so whatever a test expects to happen over time has to be waited for there.
class RoomBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so the folder is emptied first.
        folder_ = fs::temp_directory_path() / ("hubbub-browser-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        server_ = std::make_unique<playtest::LocalServer>(clock_, data_, (folder_ / "server").string(), 3);
    }
    void TearDown() override {
        // Teardown runs against the order of creation: the clients own links made by the server,
        // and both used the folder.
        clients_.clear();
        server_.reset();
        // The overload taking an error code does not throw, so a folder that cannot be removed
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Client& start(const std::string& name) {
        ClientOptions o = testClientOptions(name);
        o.dataRoot = data_;
        o.profileDir = (folder_ / name).string();
        o.seed = clients_.size() + 11;
        o.desktop = false;
        auto link = server_->link(name);
        // The link is a local captured by reference and moved out inside the callback, so
        // makeTestClient has to run the callback before it returns.
        clients_.push_back(makeTestClient(o, clock_, [&link](Client& c) {
            installGame(c);
            installOnline(c, std::move(link));
        }));
        // The vector holds pointers, so this reference stays valid when later clients make it
        // grow.
        return *clients_.back();
    }
    bool until(const std::function<bool()>& done, double seconds = 10) {
        // The condition is tested before each step, so one that already holds costs no frame.
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            clock_.advance(kFrame);
            server_->step();
            for (auto& c : clients_) c->frame(kFrame);
        }
        // This last look catches a condition that the final frame made true.
        return done();
    }
    Client& online(const std::string& name) {
        Client& c = start(name);
        auto& session = c.world().service<OnlineSession>();
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. A
        // failed wait is reported and the helper goes on.
        EXPECT_TRUE(until([&] { return session.state() == SessionState::LoggedOut; }));
        session.Register(name, name + "-password", name + "@example.org");
        // rooms() can be null, so it is tested before connected() is called on it.
        EXPECT_TRUE(until([&] { return session.rooms() && session.rooms()->connected(); }));
        return c;
    }
    void host(Client& c, const std::string& room, room::PropertyTable props) {
        online::RoomClient& rooms = *c.world().service<OnlineSession>().rooms();
        online::CreateRoomOptions o;
        o.name = room;
        o.props = std::move(props);
        // Each property is also named as a lobby key, because the browser has to read it without
        // being in the room. The loop reads o.props, as props has been moved from.
        for (const auto& [key, value] : o.props) o.lobbyKeys.push_back(key);
        rooms.createRoom(o);
        ASSERT_TRUE(until([&] { return rooms.inRoom(); }));
    }

    std::string data_ = std::string(HB_SOURCE_DIR) + "/data";
    fs::path folder_;
    VirtualClock clock_;
    std::unique_ptr<playtest::LocalServer> server_;
    std::vector<std::unique_ptr<Client>> clients_;
};

TEST_F(RoomBrowserTest, BadRoomPropertiesNeitherBreakTheListNorTheJoin) {
    host(online("hostone"), "Room of a stranger map",
         {{"GameMode", std::string("DeathMatch")}, {"MapName", std::string("../Launcher")}});
    host(online("hosttwo"), "Room of odd values",
         {{"GameMode", std::string("DeathMatch")},
          {"MapName", int32_t{7}},
          {"RoundDuration", std::string("long")},
          {"Language", int32_t{99}}});
    Client& player = online("player");
    World& world = player.world();
    world.loadSceneNow("Launcher");
    // A condition that is never true turns until() into a plain wait, and its result is dropped on
    // purpose.
    until([] { return false; }, 0.5);
    MainInterface* menu = MainInterface::instance(world);
    ASSERT_NE(menu, nullptr);
    int deathMatch = menu->modeIndex("DeathMatch");
    ASSERT_GE(deathMatch, 0);
    menu->games().LoadGamePanel(deathMatch);
    RoomBrowser& browser = menu->roomBrowser();
    ASSERT_TRUE(until([&] {
        // The list is rebuilt on every frame, because the two rooms may reach this client at
        // different times.
        browser.UpdateList();
        return browser.AllServers.size() == 2;
    }));
    const RoomListing* odd = browser.listed("Room of odd values");
    ASSERT_NE(odd, nullptr);
    // A number stored as the map name reads as an empty name, and a text stored as the duration
    // reads as -1.
    EXPECT_EQ(odd->mapName, "");
    EXPECT_EQ(odd->roundDuration, -1);
    // The language past the table shows the first flag.
    EXPECT_EQ(menu->flagName(odd->language), menu->flagName(0));

    // The room is joined, its map is not one of ours: the player is back in the lobby with a message.
    for (size_t i = 0; i < browser.AllServers.size(); ++i)
        if (browser.AllServers[i].name == "Room of a stranger map") browser.SelectServer(static_cast<int>(i));
    browser.ConnectToServer();
    auto& rooms = *world.service<OnlineSession>().rooms();
    ASSERT_TRUE(until([&] { return browser.errorPanel && browser.errorPanel->activeInHierarchy(); }));
    EXPECT_TRUE(until([&] { return rooms.connection() == online::RoomConnection::InLobby; }));
    // Two more seconds give a late scene load time to show itself before the scene is checked.
    until([] { return false; }, 2);
    EXPECT_EQ(world.activeScene().name(), "Launcher");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(world.errors().empty()) << world.errors().front();
}

}  // namespace
}  // namespace hb
