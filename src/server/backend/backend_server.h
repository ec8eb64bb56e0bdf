// A whole backend process in one object: the HTTP listener, the service and its worker, on one
// event loop. The server program runs it on its main thread; tests and the bench start it on a
// thread of their own and talk to it over real sockets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "server/backend/backend_service.h"
#include "server/backend/http_server.h"
#include "server/backend/tls_identity.h"

namespace hb {

struct BackendServerOptions {
    std::string dataFolder;
    std::string contentFolder;              // data/server
    std::string catalogueFile;              // empty: items/catalogue.yaml beside the content folder
    std::optional<BackendContent> content;  // used instead of contentFolder when set (tests)
    std::string address = "127.0.0.1";
    uint16_t port = 0;
    std::string publicUrl;  // defaults to http://<address>:<port>
    MailSettings mail;
    // The store's receipt key; empty: <dataFolder>/secrets/receipt.key, made on first start.
    std::string receiptKey;
    // Whether the server signs test purchases (SignSandboxReceipt): the operator's choice.
    bool allowSandboxReceipts = true;
    // When set, the listener speaks TLS only, with this certificate.
    std::optional<TlsIdentity> tls;
    // What GET /health tells besides {"status": "ok"}: the other services' ports and keys.
    nlohmann::json info = nlohmann::json::object();
};

class BackendServer {
  public:
    // Loads the content, opens the store and listens; throws on failure.
    explicit BackendServer(BackendServerOptions options);
    ~BackendServer();

    uint16_t port() const { return http_->port(); }
    BackendService& service() { return *service_; }
    Log& log() { return log_; }

    void run();    // on this thread, until stop()
    void start();  // on a thread of its own
    void stop();   // from any thread; joins the thread start() made
    // Runs `work` on the loop and waits for it (for tools and tests touching the service).
    void runOnLoop(std::function<void()> work);

  private:
    Log log_{"backend"};
    SystemClock clock_;
    SystemRandomBytes random_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<BackendService> service_;
    std::thread thread_;
};

}  // namespace hb
