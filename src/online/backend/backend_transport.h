// How the game's backend client reaches the server: over HTTP(S), or straight into a backend living
// in the same process. A transport only moves a call and its answer; decoding and delivery to the
// main thread are the client's.
#pragma once

#include <functional>

#include "protocol/backend/backend_endpoint.h"

namespace hb::online {

class BackendTransport {
  public:
    // May run on any thread, once per call; never after the transport is destroyed.
    using Done = std::function<void(BackendReply)>;
    virtual ~BackendTransport() = default;
    virtual void send(BackendCall call, Done done) = 0;
    // Called on the main thread once a frame.
    virtual void poll() {}
};

// Hands every call to a backend in this process, whose pump() runs from poll(): the whole exchange
// stays on the main thread, in call order, on whatever clock the backend was given.
class InProcessBackendTransport final : public BackendTransport {
  public:
    explicit InProcessBackendTransport(BackendEndpoint& endpoint) : endpoint_(endpoint) {}
    void send(BackendCall call, Done done) override { endpoint_.call(std::move(call), std::move(done)); }
    void poll() override { endpoint_.pump(); }

  private:
    BackendEndpoint& endpoint_;
};

}  // namespace hb::online
