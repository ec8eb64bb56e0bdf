// Two players on the whole server: their game clients sign up through the backend client, find the
// room and chat services through the backend's health answer, meet in a room, call each other, see each
// other's properties and movement, hear each other and chat. One test body runs on two rigs: the real server
// program over sockets in real time, and the same services inside this process over the loopback network on
// the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "engine/audio/audio_device.h"
#include "engine/scene/world.h"
#include "online/backend/backend_client.h"
#include "online/backend/http_backend_transport.h"
#include "online/backend/service_directory.h"
#include "online/chat/chat_client.h"
#include "online/rooms/room_client.h"
#include "online/voice/voice_chat.h"
#include "protocol/backend/backend_wire.h"
#include "protocol/backend/http_client.h"
#include "protocol/room/enet_host.h"
#include "protocol/room/loopback_network.h"
#include "server/backend/local_backend.h"
#include "server/chat/chat_server.h"
#include "server/host/backend_ticket_verifier.h"
#include "server/rooms/room_server.h"
#include "server_program.h"

namespace hb::test {
namespace {

using json = nlohmann::json;

void quiet(Log& log) {
    if (!std::getenv("HB_ROOM_LOG")) log.setSink([](LogLevel, std::string_view) {});
}

// What a player's clients need of a server, and one turn of everything that is not a player.
class ServerRig {
  public:
    virtual ~ServerRig() = default;
    virtual const Clock& clock() const = 0;
    virtual RandomBytes& random() = 0;
    // How a game client's backend client reaches this server's backend.
    virtual std::unique_ptr<online::BackendTransport> backendTransport() = 0;
    virtual std::unique_ptr<room::Host> clientHost() = 0;
    virtual std::string roomAddress() const = 0;
    virtual std::string chatAddress() const = 0;
    virtual room::Key roomKey() const = 0;
    virtual room::Key chatKey() const = 0;
    virtual void step() = 0;
};

// The server program in a child process; the players reach it over loopback sockets, in real time.
class ProcessRig final : public ServerRig {
  public:
    ProcessRig() : program_(freshFolder("two-players")) {
        HttpClient http("127.0.0.1", program_.httpPort());
        auto health = http.request("GET", "/health", "");
        auto server = online::parseServerAddress("127.0.0.1:" + std::to_string(program_.httpPort()));
        auto directory = online::parseServiceDirectory(health.body);
        EXPECT_TRUE(server && directory) << health.body;
        if (server && directory) {
            baseUrl_ = server->baseUrl();
            roomAddress_ = directory->roomAddress(*server);
            chatAddress_ = directory->chatAddress(*server);
            roomKey_ = directory->roomKey;
            chatKey_ = directory->chatKey;
        }
    }
    const Clock& clock() const override { return clock_; }
    RandomBytes& random() override { return random_; }
    std::unique_ptr<online::BackendTransport> backendTransport() override {
        online::HttpBackendOptions options;
        options.baseUrl = baseUrl_;
        return std::make_unique<online::HttpBackendTransport>(options);
    }
    std::unique_ptr<room::Host> clientHost() override { return room::EnetHost::client(); }
    std::string roomAddress() const override { return roomAddress_; }
    std::string chatAddress() const override { return chatAddress_; }
    room::Key roomKey() const override { return roomKey_; }
    room::Key chatKey() const override { return chatKey_; }
    void step() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

  private:
    ServerProgram program_;
    SystemClock clock_;
    SystemRandomBytes random_;
    std::string baseUrl_, roomAddress_, chatAddress_;
    room::Key roomKey_{}, chatKey_{};
};

// The backend, the room service and the chat service in this process, wired as the server program
// wires them, over the loopback network on the virtual clock.
class InProcessRig final : public ServerRig {
  public:
    static constexpr double kStepSeconds = 0.01;

    InProcessRig() : folder_(freshFolder("two-players-local")), network_(clock_) {
        quiet(log_);
        auto content = BackendContent::load(std::string(HB_SOURCE_DIR) + "/data/server");
        content.limits.hashPasses = 1;
        content.limits.hashMemoryKiB = 64;
        content.receiptKey = "a receipt key for the in-process backend";
        BackendSettings settings;
        settings.dataFolder = folder_.string();
        backend_ = std::make_unique<LocalBackend>(std::move(content), settings, clock_, serverRandom_, log_);
        roomVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
        chatVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
        roomKeys_ = room::KeyPair::generate(serverRandom_);
        chatKeys_ = room::KeyPair::generate(serverRandom_);
        roomHost_ = network_.listen("rooms");
        chatHost_ = network_.listen("chat");
        rooms_ = std::make_unique<rooms::RoomServer>(*roomHost_, clock_, serverRandom_, *roomVerifier_,
                                                     roomKeys_, log_);
        chat_ = std::make_unique<chat::ChatServer>(*chatHost_, clock_, serverRandom_, *chatVerifier_,
                                                   chatKeys_, log_);
    }
    ~InProcessRig() override {
        rooms_.reset();
        chat_.reset();
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const Clock& clock() const override { return clock_; }
    RandomBytes& random() override { return random_; }
    std::unique_ptr<online::BackendTransport> backendTransport() override {
        return std::make_unique<online::InProcessBackendTransport>(*backend_);
    }
    std::unique_ptr<room::Host> clientHost() override { return network_.client(); }
    std::string roomAddress() const override { return "rooms"; }
    std::string chatAddress() const override { return "chat"; }
    room::Key roomKey() const override { return roomKeys_.publicKey; }
    room::Key chatKey() const override { return chatKeys_.publicKey; }
    void step() override {
        rooms_->poll(0);
        rooms_->service();
        chat_->poll(0);
        chat_->service();
        clock_.advance(kStepSeconds);
    }

  private:
    std::filesystem::path folder_;
    VirtualClock clock_;
    room::LoopbackNetwork network_;
    SeededRandomBytes random_{7}, serverRandom_{11};
    Log log_{"server"};
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<BackendTicketVerifier> roomVerifier_, chatVerifier_;
    room::KeyPair roomKeys_, chatKeys_;
    std::unique_ptr<room::Host> roomHost_, chatHost_;
    std::unique_ptr<rooms::RoomServer> rooms_;
    std::unique_ptr<chat::ChatServer> chat_;
};

struct Message {
    std::string sender, text, channel;
    bool operator==(const Message&) const = default;
};

// One player's game clients: a world with its backend client, and, once signed up, rooms, chat
// and voice with the session's ticket, a microphone that hears a tone (or none) and a sound card
// whose mix the test reads.
class Player {
  public:
    Player(ServerRig& rig, std::string name, float toneHz = 0)
        : rig_(rig), name_(std::move(name)), toneHz_(toneHz), world_(name_, rig.clock(), 1) {
        quiet(log_);
        world_.log().setQuiet(true);
        backend_ = &world_.services().emplace<online::BackendClient>(world_, rig.backendTransport(),
                                                                     online::BackendClientConfig{"hubbub"});
        backend_->registerUser(nullptr, {"hubbub", name_, name_, name_ + "@example.org", "password1"},
                               [this](const online::BackendResult<wire::LoginResult>& r) {
                                   EXPECT_TRUE(r.ok()) << r.message;
                                   if (r.ok()) goOnline();
                               });
        frameAt_ = rig.clock().now();
    }
    ~Player() {
        voice.reset();
        rooms.reset();
        chat.reset();
    }

    void service() {
        double now = rig_.clock().now();
        world_.frame(now - frameAt_);
        frameAt_ = now;
        if (!rooms) return;
        rooms->service();
        chat->service();
        voice->service();
        // The sound card takes what the time since the last turn has played.
        if (!device_ || now <= renderedAt_) return;
        auto frames = static_cast<size_t>((now - renderedAt_) * AudioDevice::kLoopbackRate);
        if (frames == 0) return;
        renderedAt_ += static_cast<double>(frames) / AudioDevice::kLoopbackRate;
        std::vector<float> stereo(frames * 2);
        device_->render(stereo.data(), frames);
        for (size_t i = 0; i < frames; ++i) heard.push_back(stereo[i * 2]);
    }
    bool online() const { return rooms && rooms->connected() && chat->connected(); }
    // The last `seconds` of this player's sound.
    std::vector<float> lastHeard(double seconds) const {
        auto n = std::min(heard.size(), static_cast<size_t>(seconds * AudioDevice::kLoopbackRate));
        return {heard.end() - static_cast<std::ptrdiff_t>(n), heard.end()};
    }
    bool hasSoundCard() const { return device_ != nullptr; }

    std::unique_ptr<online::RoomClient> rooms;
    std::unique_ptr<online::ChatClient> chat;
    std::unique_ptr<online::VoiceChat> voice;
    std::vector<online::RoomCall> calls;
    std::vector<online::NetObject> made;
    std::vector<Message> messages;
    std::map<std::string, int> statuses;
    std::vector<float> heard;

  private:
    // Signed up: the services take the backend session's ticket.
    void goOnline() {
        const std::string& ticket = backend_->session();
        roomHost_ = rig_.clientHost();
        chatHost_ = rig_.clientHost();
        rooms = std::make_unique<online::RoomClient>(
            *roomHost_, rig_.clock(), rig_.random(), log_,
            online::RoomClientConfig{rig_.roomAddress(), "v1", name_, ticket, rig_.roomKey()});
        chat = std::make_unique<online::ChatClient>(
            *chatHost_, rig_.clock(), rig_.random(), log_,
            online::ChatClientConfig{rig_.chatAddress(), "hubbub", "1.0", name_, ticket, rig_.chatKey()});
        device_ = AudioDevice::openLoopback(log_);
        std::unique_ptr<online::VoiceSource> microphone;
        if (toneHz_ > 0) microphone = std::make_unique<online::ToneSource>(rig_.clock(), toneHz_);
        voice = std::make_unique<online::VoiceChat>(*rooms, rig_.clock(), log_, device_.get(),
                                                    std::move(microphone));
        subs_.push_back(
            rooms->onCall.subscribe([this](const online::RoomCall& call) { calls.push_back(call); }));
        subs_.push_back(
            rooms->onInstantiate.subscribe([this](const online::NetObject& o) { made.push_back(o); }));
        subs_.push_back(chat->onPrivateMessage.subscribe(
            [this](const std::string& s, const std::string& t, const std::string& c) {
                messages.push_back({s, t, c});
            }));
        subs_.push_back(chat->onStatusUpdate.subscribe(
            [this](const std::string& user, int status, const std::string&) { statuses[user] = status; }));
        rooms->connect();
        chat->connect();
        renderedAt_ = rig_.clock().now();
    }

    ServerRig& rig_;
    std::string name_;
    float toneHz_;
    Log log_{"player"};
    World world_;
    online::BackendClient* backend_ = nullptr;
    double frameAt_ = 0, renderedAt_ = 0;
    std::unique_ptr<room::Host> roomHost_, chatHost_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Subscription> subs_;
};

// Steps the rig and both players until `done`, for at most `seconds` of the rig's clock.
bool until(ServerRig& rig, Player& a, Player& b, const std::function<bool()>& done, double seconds = 10) {
    double end = rig.clock().now() + seconds;
    while (rig.clock().now() < end) {
        if (done()) return true;
        rig.step();
        a.service();
        b.service();
    }
    return done();
}

void run(ServerRig& rig, Player& a, Player& b, double seconds) {
    until(
        rig, a, b, [] { return false; }, seconds);
}

// Strength of one frequency in a mono signal (Goertzel), as an amplitude.
float amplitudeAt(const std::vector<float>& x, float hz) {
    double w = 2 * std::numbers::pi * hz / AudioDevice::kLoopbackRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (float v : x) {
        double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return static_cast<float>(2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(x.size()));
}

// The strongest frequency of a signal between 100 Hz and 2 kHz, to the nearest 5 Hz.
float dominantFrequency(const std::vector<float>& x) {
    float best = 0, bestAmplitude = 0;
    for (float hz = 100; hz <= 2000; hz += 5) {
        float a = amplitudeAt(x, hz);
        if (a > bestAmplitude) best = hz, bestAmplitude = a;
    }
    return best;
}

constexpr float kToneHz = 660;

void playTogether(ServerRig& rig) {
    Player ann(rig, "annie", kToneHz), bob(rig, "bobby");
    // Both sign up with the backend, then reach the rooms and the chat with their sessions.
    ASSERT_TRUE(until(rig, ann, bob, [&] { return ann.online() && bob.online(); }));
    EXPECT_EQ(bob.rooms->userName(), "bobby");
    EXPECT_EQ(bob.chat->userName(), "bobby");

    // Meet in a room; names are the accounts'.
    ann.rooms->createRoom({.name = "Harbour"});
    ASSERT_TRUE(until(rig, ann, bob, [&] { return ann.rooms->inRoom(); }));
    bob.rooms->joinRoom("Harbour");
    ASSERT_TRUE(
        until(rig, ann, bob, [&] { return bob.rooms->inRoom() && ann.rooms->players().size() == 2; }));
    std::vector<std::string> names;
    for (const auto& [actor, p] : bob.rooms->players()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"annie", "bobby"}));
    int annActor = ann.rooms->localActor(), bobActor = bob.rooms->localActor();

    // A remote call, stamped with its sender and the room's time.
    bob.rooms->call(7, "Wave", room::Target::Others, {room::Value(std::string("hello"))});
    ASSERT_TRUE(until(rig, ann, bob, [&] { return !ann.calls.empty(); }));
    EXPECT_EQ(ann.calls[0].method, "Wave");
    EXPECT_EQ(ann.calls[0].sender, bobActor);
    ASSERT_EQ(ann.calls[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(ann.calls[0].args[0]), "hello");
    EXPECT_LE(ann.calls[0].timestamp, ann.rooms->serverTimeFloat() + 0.05f);

    // A property reads back at once for its writer and reaches the other.
    ann.rooms->setPlayerProperties(annActor, {{"colour", room::Value(int32_t{3})}});
    EXPECT_EQ(room::getInt(ann.rooms->playerProperties(annActor), "colour"), 3);
    ASSERT_TRUE(until(rig, ann, bob,
                      [&] { return room::getInt(bob.rooms->playerProperties(annActor), "colour") == 3; }));

    // A network object appears on the other side and follows its owner's movement.
    int view = ann.rooms->instantiate("Player", 0, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(view, 0);
    ASSERT_TRUE(until(rig, ann, bob, [&] { return !bob.made.empty(); }));
    EXPECT_EQ(bob.made[0].viewId, view);
    EXPECT_EQ(bob.made[0].owner, annActor);
    EXPECT_EQ(bob.made[0].templateName, "Player");
    const Vec3 goal(5, 1, -3);
    ann.rooms->updateObserved(view, {goal, Quat(1, 0, 0, 0), {0.5f}});
    ASSERT_TRUE(until(rig, ann, bob, [&] {
        auto seen = bob.rooms->observed(view);
        return seen && glm::length(seen->position - goal) < 0.01f;
    }));
    ASSERT_EQ(bob.rooms->observed(view)->animator.size(), 1u);
    EXPECT_FLOAT_EQ(bob.rooms->observed(view)->animator[0], 0.5f);

    // A tone into Ann's microphone comes out of Bob's sound card as that tone.
    ASSERT_TRUE(bob.hasSoundCard());
    ASSERT_TRUE(ann.voice->initialised());
    ann.voice->setTalking(true);
    run(rig, ann, bob, 1.5);
    auto heard = bob.lastHeard(1.0);
    EXPECT_NEAR(dominantFrequency(heard), kToneHz, 5);
    EXPECT_GT(amplitudeAt(heard, kToneHz), 0.1f) << "at about its level (0.3)";
    const online::VoicePlayer* annVoice = bob.voice->findByName("annie");
    ASSERT_NE(annVoice, nullptr);
    EXPECT_TRUE(annVoice->speaking);
    ann.voice->setTalking(false);

    // Presence of a friend, and a private message to them with the sender's own copy.
    ann.chat->setFriends({"bobby"});
    bob.chat->setFriends({"annie"});
    ASSERT_TRUE(
        until(rig, ann, bob, [&] { return ann.statuses.count("bobby") && bob.statuses.count("annie"); }));
    EXPECT_EQ(ann.statuses["bobby"], chat::kOnline);
    ASSERT_TRUE(bob.chat->sendPrivateMessage("annie", "see you at the harbour"));
    ASSERT_TRUE(until(rig, ann, bob, [&] { return !ann.messages.empty() && !bob.messages.empty(); }));
    EXPECT_EQ(ann.messages, (std::vector<Message>{{"bobby", "see you at the harbour", "annie:bobby"}}));
    EXPECT_EQ(bob.messages, (std::vector<Message>{{"bobby", "see you at the harbour", "bobby:annie"}}));
    bob.chat->disconnect();
    ASSERT_TRUE(until(rig, ann, bob, [&] { return ann.statuses["bobby"] == chat::kOffline; }));
}

TEST(TwoPlayers, PlayTogetherOnTheServerProgramOverSockets) {
    ProcessRig rig;
    playTogether(rig);
}

TEST(TwoPlayers, PlayTogetherInProcessOnTheVirtualClock) {
    InProcessRig rig;
    playTogether(rig);
}

}  // namespace
}  // namespace hb::test
