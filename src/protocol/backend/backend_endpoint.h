// A backend reached without a network: the game's in-process transport hands each call to one of
// these, and the server side implements it over a backend service living in the same process. A
// call's answer is the HTTP status and body that the server would have sent.
#pragma once

#include <functional>
#include <string>

namespace hb {

struct BackendCall {
    std::string operation;  // the path after /api/
    std::string body;       // the request record as JSON text
    std::string session;    // the session ticket, empty before login
    std::string address;    // the caller's address, for the per-address limits
};

struct BackendReply {
    int status = 0;  // 0: no answer (the transport failed or timed out)
    std::string body;
};

class BackendEndpoint {
  public:
    using Done = std::function<void(BackendReply)>;
    virtual ~BackendEndpoint() = default;
    // Queues a call; `done` runs from a later pump().
    virtual void call(BackendCall call, Done done) = 0;
    // Handles every queued call and everything they started, in order; returns how many ran.
    virtual size_t pump() = 0;
};

}  // namespace hb
