// Whole game clients on the whole server: two players sign up, find the room service through the
// session, one hosts a deathmatch, the other joins, and each sees the other's player in the match
// scene. One body runs on the server inside this process on the virtual clock and on the real server
// program over sockets; a server that cannot be reached is a state, not a failure of the client.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "data_overlay.h"
#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/ui/touch_controls.h"
#include "game/boot/game.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/match/voice/voice_manager.h"
#include "game/services/backend.h"
#include "game/services/messenger.h"
#include "game/session/online_session.h"
#include "game/test_client.h"
#include "local_server.h"
#include "online/backend/backend_client.h"
#include "online/chat/chat_client.h"
#include "online/rooms/room_client.h"
#include "online/voice/voice_chat.h"
#include "server/backend/backend_service.h"
#include "server/backend/local_backend.h"
#include "server/host/server_program.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kMap = "TestYard";

class ServerRig {
  public:
    virtual ~ServerRig() = default;
    virtual const Clock& clock() const = 0;
    virtual std::unique_ptr<ServerLink> link(const std::string& client) = 0;
    virtual void step() = 0;
};

class InProcessRig final : public ServerRig {
  public:
    explicit InProcessRig(const std::string& data, const fs::path& folder)
        : server_(clock_, data, folder, 5) {}
    playtest::LocalServer& server() { return server_; }
    const Clock& clock() const override { return clock_; }
    std::unique_ptr<ServerLink> link(const std::string& client) override { return server_.link(client); }
    void step() override {
        clock_.advance(kFrameSeconds);
        server_.step();
    }

  private:
    VirtualClock clock_;
    playtest::LocalServer server_;
};

class ProgramRig final : public ServerRig {
  public:
    explicit ProgramRig(const fs::path& folder, bool everywhere = false)
        : program_((fs::create_directories(folder), folder), everywhere) {}
    const Clock& clock() const override { return clock_; }
    // The address as `./play server` prints it: with the fingerprint when the backend speaks TLS.
    std::string address() const {
        std::string pin = program_.fingerprint() == "-" ? "" : "#" + program_.fingerprint();
        return "127.0.0.1:" + std::to_string(program_.httpPort()) + pin;
    }
    std::unique_ptr<ServerLink> link(const std::string&) override { return makeNetworkLink(address()); }
    const ServerProgram& program() const { return program_; }
    void step() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

  private:
    ServerProgram program_;
    SystemClock clock_;
};

// Real time and no server: for clients that are pointed nowhere.
class NoServerRig final : public ServerRig {
  public:
    const Clock& clock() const override { return clock_; }
    std::unique_ptr<ServerLink> link(const std::string&) override { return makeNetworkLink("127.0.0.1:1"); }
    void step() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

  private:
    SystemClock clock_;
};

struct Game {
    std::unique_ptr<Client> client;
    double frameAt = 0;
    World& world() { return client->world(); }
    OnlineSession& session() { return world().service<OnlineSession>(); }
    online::RoomClient& rooms() { return *session().rooms(); }
    // The player objects in this client's world, by owner.
    std::map<int, PlayerNetworkController*> players() {
        std::map<int, PlayerNetworkController*> out;
        for (auto* c : world().findComponents<PlayerNetworkController>()) out[c->owner()] = c;
        return out;
    }
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = freshFolder("session");
        data_ = playtest::overlayData(std::string(HB_SOURCE_DIR) + "/data",
                                      std::string(HB_SOURCE_DIR) + "/tests/play/data",
                                      (folder_ / "data").string());
    }
    void TearDown() override {
        games_.clear();
        rig_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Game& start(const std::string& name, std::unique_ptr<ServerLink> link) {
        ClientOptions o = testClientOptions(name);
        o.dataRoot = data_;
        o.profileDir = (folder_ / ("profile-" + name)).string();
        o.seed = games_.size() + 3;
        o.desktop = false;
        Game& g = games_[name];
        g.client = makeTestClient(
            o, rig_->clock(),
            [&link](Client& c) {
                installGame(c);
                installOnline(c, std::move(link));
            },
            std::make_unique<HeadlessDisplay>(ScreenSize{640, 360}));
        g.world().log().setQuiet(!std::getenv("HB_MATCH_LOG"));
        g.frameAt = rig_->clock().now();
        return g;
    }
    Game& start(const std::string& name) { return start(name, rig_->link(name)); }

    // Frames of every client until `done`, for at most `seconds` of the rig's clock.
    bool until(const std::function<bool()>& done, double seconds) {
        double end = rig_->clock().now() + seconds;
        while (rig_->clock().now() < end) {
            if (done()) return true;
            rig_->step();
            double now = rig_->clock().now();
            for (auto& [name, g] : games_) {
                g.client->frame(now - g.frameAt);
                g.frameAt = now;
            }
        }
        return done();
    }

    // As the menu does once a room is joined: hold what the room sends until the map is there.
    void loadMapOnJoin(Game& g) {
        online::RoomClient* rooms = &g.rooms();
        World* world = &g.world();
        subs_.push_back(g.rooms().onJoinedRoom.subscribe([rooms, world] {
            rooms->setPaused(true);
            world->loadSceneAsync(room::getText(rooms->roomProperties(), "MapName"));
        }));
    }

    void playTogether(double seconds) {
        Game& ann = start("annie");
        Game& bob = start("bobby");
        ann.session().Register("annie", "annie-password", "annie@example.org");
        bob.session().Register("bobby", "bobby-password", "bobby@example.org");
        auto online = [](Game& g) {
            auto* chat = g.world().service<Messenger>().chatClient();
            return g.session().state() == SessionState::Online && g.rooms().connected() && chat &&
                   chat->connected();
        };
        ASSERT_TRUE(until([&] { return online(ann) && online(bob); }, seconds))
            << sessionStateName(ann.session().state()) << " " << ann.session().problem();
        // The room and chat services know each player by the backend session's account.
        EXPECT_EQ(ann.rooms().userName(), "annie");
        EXPECT_EQ(bob.world().service<Messenger>().chatClient()->userName(), "bobby");
        EXPECT_EQ(bob.rooms().userName(), "bobby");

        loadMapOnJoin(ann);
        loadMapOnJoin(bob);
        ann.rooms().createRoom(
            {.name = "Server 4242",
             .props = {{"GameMode", std::string("DeathMatch")}, {"MapName", std::string(kMap)}}});
        ASSERT_TRUE(until([&] { return ann.rooms().inRoom(); }, seconds));
        bob.rooms().joinRoom("Server 4242");
        int annActor = ann.rooms().localActor();
        auto bothPlayers = [&](Game& g) {
            auto players = g.players();
            return g.world().activeScene().name() == kMap && RoomMultiplayerMenu::instance(g.world()) &&
                   players.contains(annActor) &&
                   players.contains(g.rooms().localActor() == annActor ? bob.rooms().localActor()
                                                                       : g.rooms().localActor());
        };
        ASSERT_TRUE(
            until([&] { return bob.rooms().inRoom() && bothPlayers(ann) && bothPlayers(bob); }, seconds));
        int bobActor = bob.rooms().localActor();
        EXPECT_NE(annActor, bobActor);
        // Each has its own player and the other's copy of theirs.
        for (auto [game, own, other] :
             {std::tuple{&ann, annActor, bobActor}, std::tuple{&bob, bobActor, annActor}}) {
            auto players = game->players();
            EXPECT_TRUE(players.at(own)->isMine());
            EXPECT_FALSE(players.at(other)->isMine());
        }
        // The match's voice front end reaches the session's voice chat, so push-to-talk is offered.
        for (Game* g : {&ann, &bob}) {
            EXPECT_EQ(g->world().services().find<online::VoiceChat>(), g->session().voice());
            auto* voice = VoiceManager::instance(g->world());
            ASSERT_TRUE(voice && voice->pushToTalkButton);
            EXPECT_TRUE(until([&] { return voice->pushToTalkButton->object().activeSelf(); }, 2));
        }
    }

    fs::path folder_;
    std::string data_;
    std::unique_ptr<ServerRig> rig_;
    std::map<std::string, Game> games_;
    std::vector<Subscription> subs_;
};

TEST_F(SessionTest, TwoPlayersMeetInAMatchOnTheServerInThisProcess) {
    rig_ = std::make_unique<InProcessRig>(data_, folder_ / "server");
    playTogether(30);
}

TEST_F(SessionTest, TwoPlayersMeetInAMatchOnTheServerProgram) {
    rig_ = std::make_unique<ProgramRig>(folder_ / "server");
    playTogether(30);
}

TEST_F(SessionTest, ABackendOnAllAddressesIsReachedOverTlsOnlyWithItsCertificatePinned) {
    auto rig = std::make_unique<ProgramRig>(folder_ / "server", true);
    ProgramRig& program = *rig;
    rig_ = std::move(rig);
    std::string address = program.address();
    ASSERT_NE(address.find('#'), std::string::npos);
    Game& good = start("dora", makeNetworkLink(address));
    // Another certificate's fingerprint: its last digit changed.
    std::string other = address;
    other.back() = other.back() == '0' ? '1' : '0';
    Game& bad = start("emil", makeNetworkLink(other));
    good.session().Register("dora", "dora-password", "dora@example.org");
    ASSERT_TRUE(
        until([&] { return good.session().state() == SessionState::Online && good.rooms().connected(); }, 20))
        << good.session().problem();
    EXPECT_EQ(good.session().location()->roomAddress,
              "127.0.0.1:" + std::to_string(program.program().roomPort()));
    ASSERT_TRUE(until([&] { return bad.session().state() == SessionState::Unreachable; }, 20));
    EXPECT_NE(bad.session().problem().find("certificate"), std::string::npos) << bad.session().problem();
}

TEST_F(SessionTest, ATicketTheServerForgotIsRenewedByLoggingInAgain) {
    auto rig = std::make_unique<InProcessRig>(data_, folder_ / "server");
    InProcessRig& server = *rig;
    rig_ = std::move(rig);
    Game& g = start("dora");
    g.session().Register("dora", "dora-password", "dora@example.org");
    ASSERT_TRUE(
        until([&] { return g.session().state() == SessionState::Online && g.rooms().connected(); }, 20));
    online::RoomClient* firstRooms = &g.rooms();
    // As after a restart of the server: its sessions are gone and the connections drop.
    auto user = server.server().backend().service().sessions().find(
        g.world().service<Backend>().client().session(), server.clock().now());
    ASSERT_TRUE(user.has_value());
    server.server().backend().service().sessions().dropUser(*user);
    server.server().setCut("dora", true);
    until([] { return false; }, 2);
    server.server().setCut("dora", false);
    // The room service refuses the old ticket; the session logs in again and connects anew.
    ASSERT_TRUE(until([&] { return g.session().rooms() != firstRooms && g.rooms().connected(); }, 30))
        << sessionStateName(g.session().state());
    EXPECT_EQ(g.session().state(), SessionState::Online);
    EXPECT_EQ(g.rooms().userName(), "dora");
}

// User names are unique regardless of letter case, so "ERIK" logs in to the account "erik"; the room
// and chat services know him by the account's own spelling and would refuse the typed one.
TEST_F(SessionTest, ALoginInOtherLetterCaseGoesOnlineAsTheAccount) {
    rig_ = std::make_unique<InProcessRig>(data_, folder_ / "server");
    Game& g = start("erik");
    g.session().Register("erik", "erik-password", "erik@example.org");
    ASSERT_TRUE(
        until([&] { return g.session().state() == SessionState::Online && g.rooms().connected(); }, 20));
    g.session().Login("ERIK", "erik-password");
    auto* messenger = g.world().services().find<Messenger>();
    ASSERT_NE(messenger, nullptr);
    ASSERT_TRUE(until(
        [&] {
            return g.session().state() == SessionState::Online && g.rooms().connected() &&
                   messenger->chatClient() && messenger->chatClient()->connected();
        },
        20))
        << sessionStateName(g.session().state());
    EXPECT_EQ(g.rooms().userName(), "erik");
}

TEST_F(SessionTest, AServerThatCannotBeReachedIsAStateAndTheLoginFails) {
    rig_ = std::make_unique<NoServerRig>();
    // Port 1 of this machine refuses; the second names no server at all.
    for (const char* address : {"127.0.0.1:1", "no server here"}) {
        SCOPED_TRACE(address);
        games_.clear();
        Game& g = start("carla", makeNetworkLink(address));
        ASSERT_TRUE(until([&] { return g.session().state() == SessionState::Unreachable; }, 20));
        EXPECT_FALSE(g.session().problem().empty());
        // The facades are there all the same, for a menu that opens offline.
        EXPECT_NE(g.world().services().find<Messenger>(), nullptr);
        EXPECT_NE(g.world().services().find<Backend>(), nullptr);
        std::optional<bool> answer;
        auto s = g.session().LoginFinished.subscribe([&](bool ok, const std::string&) { answer = ok; });
        g.session().Login("carla", "carla-password");
        ASSERT_TRUE(until([&] { return answer.has_value(); }, 20));
        EXPECT_FALSE(*answer);
        EXPECT_EQ(g.session().rooms(), nullptr);
        EXPECT_EQ(g.session().state(), SessionState::Unreachable);
    }
}

}  // namespace
}  // namespace hb::test
