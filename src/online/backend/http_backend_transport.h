// The backend over HTTP or HTTPS: libcurl's multi interface on one worker thread, so a call never
// waits on the main thread. Loopback addresses bypass any proxy. With a pinned certificate the
// server must show exactly that certificate (its SHA-256 fingerprint), whoever signed it; without
// one, HTTPS checks the certificate against the system's authorities as usual.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "online/backend/backend_transport.h"

namespace hb::online {

struct HttpBackendOptions {
    std::string baseUrl;         // "http://127.0.0.1:8080" or "https://host:8443"
    std::string pinnedSha256;    // the certificate's SHA-256 in hex (colons allowed); empty: no pin
    double timeoutSeconds = 15;  // a whole call, connection included
    double connectTimeoutSeconds = 5;
    size_t maxAnswerBytes = 1024 * 1024;  // a longer answer fails the call
};

class HttpBackendTransport final : public BackendTransport {
  public:
    explicit HttpBackendTransport(HttpBackendOptions options);
    ~HttpBackendTransport() override;  // drops calls still running; their Done never runs
    HttpBackendTransport(const HttpBackendTransport&) = delete;
    HttpBackendTransport& operator=(const HttpBackendTransport&) = delete;

    void send(BackendCall call, Done done) override;
    // A plain GET of `path` below the base address ("/health"), on the same worker and pin; `done`
    // runs on the worker thread like a call's.
    void get(std::string path, Done done);

    // The fingerprint as the pin is compared: lower-case hex without separators; empty when invalid.
    static std::string normalisePin(const std::string& text);

  private:
    struct Job {
        BackendCall call;
        Done done;
        std::string getPath;  // set for a GET; a call posts to /api/ otherwise
    };
    void run();

    HttpBackendOptions options_;
    std::string pin_;
    void* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<Job> queue_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace hb::online
