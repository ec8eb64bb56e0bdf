/*
 * Builds the backend, room service and chat service from one set of options and runs them
 * together. Keys and UDP sockets come first, because the backend's info carries the public keys
 * and actual ports; the services come last, because they read the backend's sessions through their
 * verifiers. run() gives each UDP service a thread and keeps the backend on the caller's. When the
 * backend returns, a shared flag ends both loops and the threads are joined.
 */
#include "server/host/server_host.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

#include "server/backend/secret_file.h"

namespace hb {

namespace {

// While idle, this wait and the next also bound how late a loop notices stopping_.
constexpr double kRoomPollSeconds = 0.002;  // the room loop's longest wait for traffic
constexpr double kChatPollSeconds = 0.01;   // chat is not timed to the frame

// Hands a stored seed to KeyPair::generate, so the room key is the same on every start.
class StoredSeed final : public RandomBytes {
  public:
    explicit StoredSeed(std::vector<uint8_t> seed) : seed_(std::move(seed)) {}
    void fill(uint8_t* out, size_t size) override {
        // Copying another size would read past the seed or leave part of it unused.
        if (size != seed_.size()) throw std::logic_error("room key seed of another size");
        std::memcpy(out, seed_.data(), size);
    }

  private:
    std::vector<uint8_t> seed_;
};

std::string hex(std::span<const uint8_t> bytes) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, and pop_back()
    // leaves 64.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

}  // namespace

bool isLoopbackAddress(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

// The seed has the length libsodium's key exchange takes; StoredSeed throws if generate() asks for
// any other.
room::KeyPair ServerHost::storedKeys(const std::string& name) {
    StoredSeed seed(
        loadOrCreateSecret(options_.dataFolder + "/secrets/" + name, crypto_kx_SEEDBYTES, random_));
    return room::KeyPair::generate(seed);
}

std::unique_ptr<room::EnetHost> ServerHost::listenUdp(uint16_t port, const char* what) {
    auto host = room::EnetHost::listen(options_.address, port);
    if (!host)
        throw std::runtime_error(std::string("cannot listen for ") + what + " on UDP " + options_.address +
                                 ":" + std::to_string(port));
    return host;
}

ServerHost::ServerHost(ServerHostOptions options) : options_(std::move(options)) {
    roomKeys_ = storedKeys("room.key");
    chatKeys_ = storedKeys("chat.key");
    roomHost_ = listenUdp(options_.roomPort, "rooms");
    chatHost_ = listenUdp(options_.chatPort, "chat");

    BackendServerOptions backend;
    backend.dataFolder = options_.dataFolder;
    backend.contentFolder = options_.contentFolder;
    backend.catalogueFile = options_.catalogueFile;
    // This empties the content out of options_, so it must not be read from there afterwards.
    backend.content = std::move(options_.content);
    backend.address = options_.address;
    backend.port = options_.httpPort;
    backend.publicUrl = options_.publicUrl;
    backend.mail = options_.mail;
    backend.allowSandboxReceipts = options_.allowSandboxReceipts;
    // Off this machine the backend speaks TLS only: passwords and tickets cross it.
    if (!options_.certificatePath.empty() || !options_.keyPath.empty()) {
        // One path without the other stops the start instead of falling back to a self-signed
        // certificate.
        if (options_.certificatePath.empty() || options_.keyPath.empty())
            throw std::runtime_error("--cert and --key go together");
        backend.tls = TlsIdentity::fromFiles(options_.certificatePath, options_.keyPath);
    } else if (options_.forceTls || !isLoopbackAddress(options_.address)) {
        // A loopback address gets here only through forceTls, and its certificate is then named
        // localhost.
        backend.tls = TlsIdentity::loadOrCreate(
            options_.dataFolder, isLoopbackAddress(options_.address) ? "localhost" : options_.address);
    }
    if (backend.tls) fingerprint_ = backend.tls->fingerprint;
    backend.info = {{"roomPort", roomHost_->port()},
                    {"roomKey", hex(roomKeys_.publicKey)},
                    {"chatPort", chatHost_->port()},
                    {"chatKey", hex(chatKeys_.publicKey)}};
    if (!fingerprint_.empty()) backend.info["fingerprint"] = fingerprint_;
    backend_ = std::make_unique<BackendServer>(std::move(backend));

    // One verifier for each service's thread; the session table locks around its map.
    roomVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
    chatVerifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
    rooms_ = std::make_unique<rooms::RoomServer>(*roomHost_, clock_, random_, *roomVerifier_, roomKeys_,
                                                 roomLog_, options_.rooms);
    chat_ = std::make_unique<chat::ChatServer>(*chatHost_, clock_, random_, *chatVerifier_, chatKeys_,
                                               chatLog_, options_.chat);
}

// stop() only signals. The threads are joined in run(), so run() must have returned before the
// object is destroyed.
ServerHost::~ServerHost() {
    stop();
    // Before the verifiers and the backend's sessions they read.
    rooms_.reset();
    chat_.reset();
}

void ServerHost::runRooms() {
    // Relaxed order is enough, because the flag carries no other data and join() orders the rest.
    while (!stopping_.load(std::memory_order_relaxed)) {
        rooms_->poll(kRoomPollSeconds);
        rooms_->service();
    }
}

void ServerHost::runChat() {
    while (!stopping_.load(std::memory_order_relaxed)) {
        chat_->poll(kChatPollSeconds);
        // Follows each poll so that replies queued by the handlers are flushed in the same pass.
        chat_->service();
    }
}

void ServerHost::run() {
    stopping_ = false;
    roomThread_ = std::thread([this] { runRooms(); });
    chatThread_ = std::thread([this] { runChat(); });
    backend_->run();
    // Set again here because the backend may return without stop() having been called; the joins
    // below would then wait forever.
    stopping_ = true;
    if (roomThread_.joinable()) roomThread_.join();
    if (chatThread_.joinable()) chatThread_.join();
}

void ServerHost::stop() {
    stopping_ = true;
    backend_->stop();
}

}  // namespace hb
