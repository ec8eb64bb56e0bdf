#include "server/host/server_host.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

#include "server/backend/secret_file.h"

namespace hb {

namespace {

constexpr double kRoomPollSeconds = 0.002;  // the room loop's longest wait for traffic

// Hands a stored seed to KeyPair::generate, so the room key is the same on every start.
class StoredSeed final : public RandomBytes {
  public:
    explicit StoredSeed(std::vector<uint8_t> seed) : seed_(std::move(seed)) {}
    void fill(uint8_t* out, size_t size) override {
        if (size != seed_.size()) throw std::logic_error("room key seed of another size");
        std::memcpy(out, seed_.data(), size);
    }

  private:
    std::vector<uint8_t> seed_;
};

std::string hex(std::span<const uint8_t> bytes) {
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

}  // namespace

bool isLoopbackAddress(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

ServerHost::ServerHost(ServerHostOptions options) : options_(std::move(options)) {
    StoredSeed seed(
        loadOrCreateSecret(options_.dataFolder + "/secrets/room.key", crypto_kx_SEEDBYTES, random_));
    roomKeys_ = room::KeyPair::generate(seed);

    roomHost_ = room::EnetHost::listen(options_.address, options_.roomPort);
    if (!roomHost_)
        throw std::runtime_error("cannot listen for rooms on UDP " + options_.address + ":" +
                                 std::to_string(options_.roomPort));

    BackendServerOptions backend;
    backend.dataFolder = options_.dataFolder;
    backend.contentFolder = options_.contentFolder;
    backend.content = std::move(options_.content);
    backend.address = options_.address;
    backend.port = options_.httpPort;
    backend.publicUrl = options_.publicUrl;
    backend.mail = options_.mail;
    backend.allowSandboxReceipts = options_.allowSandboxReceipts;
    // Off this machine the backend speaks TLS only: passwords and tickets cross it.
    if (!options_.certificatePath.empty() || !options_.keyPath.empty()) {
        if (options_.certificatePath.empty() || options_.keyPath.empty())
            throw std::runtime_error("--cert and --key go together");
        backend.tls = TlsIdentity::fromFiles(options_.certificatePath, options_.keyPath);
    } else if (options_.forceTls || !isLoopbackAddress(options_.address)) {
        backend.tls = TlsIdentity::loadOrCreate(
            options_.dataFolder, isLoopbackAddress(options_.address) ? "localhost" : options_.address);
    }
    if (backend.tls) fingerprint_ = backend.tls->fingerprint;
    backend.info = {{"roomPort", roomHost_->port()}, {"roomKey", hex(roomKeys_.publicKey)}};
    if (!fingerprint_.empty()) backend.info["fingerprint"] = fingerprint_;
    backend_ = std::make_unique<BackendServer>(std::move(backend));

    verifier_ = std::make_unique<BackendTicketVerifier>(backend_->service().sessions(), clock_);
    rooms_ = std::make_unique<rooms::RoomServer>(*roomHost_, clock_, random_, *verifier_, roomKeys_, roomLog_,
                                                 options_.rooms);
}

ServerHost::~ServerHost() {
    stop();
    rooms_.reset();  // before the verifier and the backend's sessions it reads
}

void ServerHost::runRooms() {
    while (!stopping_.load(std::memory_order_relaxed)) {
        rooms_->poll(kRoomPollSeconds);
        rooms_->service();
    }
}

void ServerHost::run() {
    stopping_ = false;
    roomThread_ = std::thread([this] { runRooms(); });
    backend_->run();
    stopping_ = true;
    if (roomThread_.joinable()) roomThread_.join();
}

void ServerHost::stop() {
    stopping_ = true;
    backend_->stop();
}

}  // namespace hb
