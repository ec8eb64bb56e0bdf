// The backend's HTTP/1.1 listener: one event loop on one thread, keep-alive connections, one
// request at a time per connection, bounded header and body sizes, an idle time-out and a cap on
// open connections. A request that cannot be read costs only its own connection. Work that must
// leave the loop posts its answer back with post().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hb {

struct HttpCall {
    std::string method, target, body, authorization, address;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

class HttpServer {
  public:
    using Respond = std::function<void(HttpAnswer)>;
    using Handler = std::function<void(HttpCall, Respond)>;

    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 0;  // 0: any free port
        int maxConnections = 2048;
        int idleSeconds = 60;
        size_t maxBodyBytes = 64 * 1024;
        // PEM certificate chain and key: when set, the listener speaks TLS only.
        std::string certificatePem, keyPem;
    };

    explicit HttpServer(Options options);  // binds and listens; throws std::runtime_error on failure
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void setHandler(Handler handler);
    uint16_t port() const;
    // Runs the loop on the calling thread until stop().
    void run();
    // Both may be called from any thread.
    void stop();
    void post(std::function<void()> work);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hb
