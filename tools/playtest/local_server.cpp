/*
 * Runs the backend, the room server and the chat server in one process and hands each client a
 * link to them. Backend calls go straight to the endpoint, while room and chat traffic crosses the
 * loopback network through a wrapped host. A client's links, hosts and transports share one cut
 * flag with LocalServer, so setCut() also reaches those made earlier. Failures caused by a cut are
 * queued and reported from poll(), except in locate(), which answers at once. The links refer to
 * the backend and network without owning them, so LocalServer must outlive them.
 */
#include "local_server.h"

#include <deque>
#include <set>

#include "server/backend/local_backend.h"
#include "server/chat/chat_server.h"
#include "server/host/backend_ticket_verifier.h"
#include "server/rooms/room_server.h"

namespace hb::playtest {

namespace {

// Names on the loopback network. The constructor listens on them and link() gives them to clients,
// so both sides must use the same constants.
constexpr const char* kRoomAddress = "rooms";
constexpr const char* kChatAddress = "chat";
constexpr double kResendSeconds = 0.2;  // about what a resend over a poor link costs

// A transport host whose network can be cut: its connections drop at once, connecting fails and
// nothing passes until the cut is mended.
class CuttableHost final : public room::Host {
  public:
    CuttableHost(std::unique_ptr<room::Host> inner, std::shared_ptr<bool> cut)
        : inner_(std::move(inner)), cut_(std::move(cut)) {}

    // While cut, this still returns an id, and the failure arrives as a Disconnected event from
    // the next poll(). The made-up ids count up from kFirstRefused: 1073741824, then 1073741825.
    room::PeerId connect(const std::string& address) override {
        if (!*cut_) return inner_->connect(address);
        room::PeerId fake = kFirstRefused + refusedCount_++;
        refused_.push_back(fake);
        return fake;
    }
    void send(room::PeerId peer, room::Lane lane, room::Delivery delivery,
              std::span<const uint8_t> data) override {
        // A peer enters peers_ only when poll() hands out its Connected event, so data sent before
        // that is dropped even on a whole network.
        if (!*cut_ && peers_.contains(peer)) inner_->send(peer, lane, delivery, data);
    }
    void disconnect(room::PeerId peer) override {
        peers_.erase(peer);
        // The inner host never issued the refused ids, so they are not passed to it.
        if (peer < kFirstRefused) inner_->disconnect(peer);
    }
    void flush() override { inner_->flush(); }
    void poll(std::vector<room::NetEvent>& out, double timeoutSeconds) override {
        std::vector<room::NetEvent> in;
        // The inner host is polled even during a cut, so that events arriving meanwhile are taken
        // out and lost instead of turning up after the mend.
        inner_->poll(in, timeoutSeconds);
        if (*cut_) {
            for (room::PeerId peer : peers_) {
                inner_->disconnect(peer);
                out.push_back({room::NetEvent::Type::Disconnected, peer, room::Lane::Control, {}});
            }
            // Emptied so that each drop is reported once, not again on every poll while the cut
            // lasts.
            peers_.clear();
            for (room::PeerId peer : refused_)
                out.push_back({room::NetEvent::Type::Disconnected, peer, room::Lane::Control, {}});
            refused_.clear();
            return;  // what was on its way is lost
        }
        // Attempts refused during a cut fail even if the network was mended before this poll.
        for (room::PeerId peer : refused_)
            out.push_back({room::NetEvent::Type::Disconnected, peer, room::Lane::Control, {}});
        refused_.clear();
        for (auto& event : in) {
            if (event.type == room::NetEvent::Type::Connected) peers_.insert(event.peer);
            if (event.type == room::NetEvent::Type::Disconnected) peers_.erase(event.peer);
            out.push_back(std::move(event));
        }
    }
    void setPeerTimeout(room::PeerId peer, double seconds) override { inner_->setPeerTimeout(peer, seconds); }
    double roundTrip(room::PeerId peer) const override { return inner_->roundTrip(peer); }

  private:
    // disconnect() tells refused ids from real ones by this bound alone, so the inner host's ids
    // must stay below it.
    static constexpr room::PeerId kFirstRefused = 1u << 30;
    std::unique_ptr<room::Host> inner_;
    std::shared_ptr<bool> cut_;
    std::set<room::PeerId> peers_;
    std::vector<room::PeerId> refused_;
    room::PeerId refusedCount_ = 0;
};

// Backend calls straight into the in-process backend; with the network cut they get no answer.
class CuttableBackendTransport final : public online::BackendTransport {
  public:
    CuttableBackendTransport(BackendEndpoint& endpoint, std::string address, std::shared_ptr<bool> cut)
        : endpoint_(endpoint), address_(std::move(address)), cut_(std::move(cut)) {}
    void send(BackendCall call, Done done) override {
        call.address = address_;
        // The callback is kept for poll() instead of being run here, so the caller does not get
        // its failure in the middle of send().
        if (*cut_)
            unanswered_.push_back(std::move(done));
        else
            endpoint_.call(std::move(call), std::move(done));
    }
    void poll() override {
        // The endpoint is shared between clients, so it is pumped even while this client's network
        // is cut.
        endpoint_.pump();
        // The list is moved out first because a callback may send again, which would add to
        // unanswered_ during the loop. Such a new call waits for the next poll().
        auto failed = std::move(unanswered_);
        unanswered_.clear();
        for (auto& done : failed) done(BackendReply{0, "the network is cut"});
    }

  private:
    BackendEndpoint& endpoint_;
    std::string address_;
    std::shared_ptr<bool> cut_;
    std::deque<Done> unanswered_;
};

class LocalLink final : public ServerLink {
  public:
    LocalLink(BackendEndpoint& backend, room::LoopbackNetwork& network, ServiceLocation where,
              std::string address, std::shared_ptr<bool> cut)
        : backend_(backend),
          network_(network),
          where_(std::move(where)),
          address_(std::move(address)),
          cut_(std::move(cut)) {}
    std::string describe() const override { return "the server in this process"; }
    // Both outcomes call done before locate() returns, so the caller must be ready for the answer
    // by then.
    void locate(Located done) override {
        if (*cut_)
            done(std::nullopt, "the network is cut");
        else
            done(where_, {});
    }
    std::unique_ptr<online::BackendTransport> backendTransport() override {
        return std::make_unique<CuttableBackendTransport>(backend_, address_, cut_);
    }
    std::unique_ptr<room::Host> makeHost() override {
        return std::make_unique<CuttableHost>(network_.client(), cut_);
    }

  private:
    BackendEndpoint& backend_;
    room::LoopbackNetwork& network_;
    ServiceLocation where_;
    std::string address_;
    std::shared_ptr<bool> cut_;
};

}  // namespace

// The order of the steps matters: the verifiers need the backend's sessions, and the two servers
// need their hosts, verifiers and keys. The network takes the seed itself and the server's random
// bytes a different one: seed 1 gives 1 * 31 + 11 = 42.
LocalServer::LocalServer(VirtualClock& clock, const std::string& dataRoot, const std::string& folder,
                         uint64_t seed)
    : clock_(clock), folder_(folder), network_(clock, seed), serverRandom_(seed * 31 + 11) {
    // Setting the variable to any value, even an empty one, turns the server's log on.
    log_.setQuiet(!std::getenv("HB_SERVER_LOG"));
    std::filesystem::create_directories(folder_);
    auto content = BackendContent::load(dataRoot + "/server");
    // Password hashing at its cheapest: a script signs up many players and runs as fast as it can.
    content.limits.hashPasses = 1;
    content.limits.hashMemoryKiB = 64;
    content.receiptKey = "the receipt key of a scripted run";
    content.allowSandboxReceipts = true;
    BackendSettings settings;
    settings.dataFolder = folder_.string();
    // The backend's own clock is the run's: its timers and rate limits follow the script.
    backend_ = std::make_unique<LocalBackend>(std::move(content), settings, clock, serverRandom_, log_);
    roomVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
    chatVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
    // The keys come from the seeded generator that the backend and both servers also use, so
    // adding or moving a draw changes what later ones get.
    auto roomKeys = room::KeyPair::generate(serverRandom_);
    auto chatKeys = room::KeyPair::generate(serverRandom_);
    roomKey_ = roomKeys.publicKey;
    chatKey_ = chatKeys.publicKey;
    roomHost_ = network_.listen(kRoomAddress);
    chatHost_ = network_.listen(kChatAddress);
    rooms_ = std::make_unique<rooms::RoomServer>(*roomHost_, clock_, serverRandom_, *roomVerifier_, roomKeys,
                                                 log_);
    chat_ =
        std::make_unique<chat::ChatServer>(*chatHost_, clock_, serverRandom_, *chatVerifier_, chatKeys, log_);
}

// The servers hold references to their hosts, so they go first. The backend goes before the folder
// is removed, as its data lives there.
LocalServer::~LocalServer() {
    rooms_.reset();
    chat_.reset();
    roomHost_.reset();
    chatHost_.reset();
    backend_.reset();
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not escape a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// The lag counts once per direction, so a resend waits a round trip on top of the base delay. A
// lag of 50 ms gives 0.2 + 2 * 0.05 = 0.3 seconds, and a loss of 5 percent becomes a rate of 0.05.
void LocalServer::setConditions(double lagMs, double lossPercent) {
    room::LoopbackConditions c;
    c.lagSeconds = lagMs / 1000;
    c.lossRate = static_cast<float>(lossPercent / 100);
    c.reliableResendSeconds = kResendSeconds + 2 * c.lagSeconds;
    resendSeconds_ = c.lossRate > 0 ? c.reliableResendSeconds : 0;
    network_.setConditions(c);
}

// The backend is not pumped here; that happens when a client's backend transport is polled.
void LocalServer::step() {
    rooms_->poll(0);
    rooms_->service();
    chat_->poll(0);
    chat_->service();
}

std::unique_ptr<ServerLink> LocalServer::link(const std::string& client) {
    auto& cut = cuts_[client];
    // A new name starts with a null pointer in the map. If setCut() came first, its flag is kept,
    // so a client can start out cut.
    if (!cut) cut = std::make_shared<bool>(false);
    // Each client calls from an address of its own, as each player's device would.
    auto [it, added] = addresses_.try_emplace(client);
    // The size already counts the new entry, so the first client gets 0 and 2 as its last two
    // parts, and the 250th gets 1 and 1. Later links of the same client keep its address.
    if (added)
        it->second = "10.0." + std::to_string(addresses_.size() / 250) + "." +
                     std::to_string(addresses_.size() % 250 + 1);
    ServiceLocation where{kRoomAddress, kChatAddress, roomKey_, chatKey_};
    return std::make_unique<LocalLink>(*backend_, network_, where, it->second, cut);
}

// Only flips the shared flag; open connections are dropped when the client's host is next polled.
void LocalServer::setCut(const std::string& client, bool cut) {
    auto& flag = cuts_[client];
    if (!flag) flag = std::make_shared<bool>(false);
    *flag = cut;
}

const char* LocalServer::roomAddress() {
    return kRoomAddress;
}

}  // namespace hb::playtest
