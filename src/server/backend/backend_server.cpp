/*
 * Builds one backend out of its parts and ties their lifetimes together. The listener is made
 * before the service because the service needs its port for the default public address and its
 * post function to get work back onto the loop. The request handler is set last, once there is a
 * service to call. From then on each request goes from the listener into BackendService::handle on
 * the loop, and teardown runs in the opposite order: loop, service, listener.
 */
#include "server/backend/backend_server.h"

#include <future>

#include "engine/core/data.h"
#include "server/backend/secret_file.h"

namespace hb {

namespace {
std::vector<std::string> readBadWords(const std::string& contentFolder) {
    // The word list shared with the game's chat filter sits beside the server's folder.
    std::vector<std::string> words;
    // With the folder "data/server" this is "data/server/../bad_words.yaml", that is
    // "data/bad_words.yaml".
    std::string path = contentFolder + "/../bad_words.yaml";
    // The list is optional: if it can't be opened the result is empty and startup goes on.
    FILE* probe = std::fopen(path.c_str(), "r");
    if (!probe) return words;
    std::fclose(probe);
    Data file = Data::parseFile(path);
    for (const auto& w : file.items()) words.push_back(w.text());
    return words;
}
}  // namespace

BackendServer::BackendServer(BackendServerOptions options) {
    BackendContent content = options.content
                                 ? std::move(*options.content)
                                 : BackendContent::load(options.contentFolder, options.catalogueFile);
    if (options.receiptKey.empty()) {
        constexpr size_t kReceiptKeyBytes = 32;
        auto key = loadOrCreateSecret(options.dataFolder + "/secrets/receipt.key", kReceiptKeyBytes, random_);
        // Copied by iterator range, so zero bytes in the key are kept.
        options.receiptKey.assign(key.begin(), key.end());
    }
    // Replaces any key the content brought along, also when the content came ready-made in the
    // options.
    content.receiptKey = options.receiptKey;
    content.allowSandboxReceipts = options.allowSandboxReceipts;
    HttpServer::Options http;
    if (options.tls) {
        http.certificatePem = options.tls->certificatePem;
        http.keyPem = options.tls->keyPem;
    }
    http.address = options.address;
    http.port = options.port;
    http.maxConnections = content.limits.maxConnections;
    http.idleSeconds = content.limits.idleSeconds;
    http.maxBodyBytes = wire::kMaxBodyBytes;
    http_ = std::make_unique<HttpServer>(http);

    BackendSettings settings;
    settings.dataFolder = options.dataFolder;
    settings.mail = options.mail;
    // Asks the listener for the port, since options.port may be 0 and the real number exists only
    // once it listens.
    settings.publicUrl = options.publicUrl.empty() ? (options.tls ? "https://" : "http://") +
                                                         options.address + ":" + std::to_string(http_->port())
                                                   : options.publicUrl;
    settings.info = options.info;
    settings.badWords = readBadWords(options.contentFolder.empty() ? "data/server" : options.contentFolder);
    HttpServer* server = http_.get();
    service_ = std::make_unique<BackendService>(
        std::move(content), std::move(settings), clock_, random_, log_,
        [server](std::function<void()> work) { server->post(std::move(work)); });
    BackendService* service = service_.get();
    http_->setHandler([service](HttpCall call, const HttpServer::Respond& respond) {
        service->handle(std::move(call), respond);
    });
}

BackendServer::~BackendServer() {
    stop();
    // The worker may still post into the loop: stop it before the loop goes.
    service_.reset();
}

void BackendServer::run() {
    http_->run();
}

void BackendServer::start() {
    thread_ = std::thread([this] { run(); });
}

void BackendServer::stop() {
    http_->stop();
    // False when run() was called directly or a stop() has already joined, so the destructor can
    // follow an explicit stop().
    if (thread_.joinable()) thread_.join();
}

void BackendServer::runOnLoop(std::function<void()> work) {
    std::promise<void> finished;
    // Capturing by reference holds because this frame waits until the work is done. The loop must
    // be running, or the wait does not end.
    http_->post([&] {
        work();
        finished.set_value();
    });
    finished.get_future().wait();
}

}  // namespace hb
