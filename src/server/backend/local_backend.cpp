#include "server/backend/local_backend.h"

namespace hb {

namespace {
constexpr const char* kLocalAddress = "127.0.0.1";
}

LocalBackend::LocalBackend(BackendContent content, BackendSettings settings, Clock& clock,
                           RandomBytes& random, Log& log) {
    settings.inlineWorker = true;
    service_ = std::make_unique<BackendService>(
        std::move(content), std::move(settings), clock, random, log,
        [this](std::function<void()> work) { posted_.push_back(std::move(work)); });
}

LocalBackend::~LocalBackend() {
    // Answers still open belong to callers that are going away with us.
    service_.reset();
}

void LocalBackend::call(BackendCall call, Done done) {
    calls_.emplace_back(std::move(call), std::move(done));
}

size_t LocalBackend::pump() {
    if (pumping_) return 0;  // an answer's handler called pump again
    pumping_ = true;
    size_t ran = 0;
    while (!calls_.empty() || !posted_.empty()) {
        // Like one turn of the server's loop: every waiting call, then what they posted (finished
        // hashes, the commit of the turn's writes and the answers held for it).
        while (!calls_.empty()) {
            auto next = std::move(calls_.front());
            calls_.pop_front();
            BackendCall& call = next.first;
            Done done = std::move(next.second);
            HttpCall http{"POST", std::string("/api/") + call.operation, std::move(call.body),
                          call.session.empty() ? std::string() : "Session " + call.session,
                          call.address.empty() ? kLocalAddress : call.address};
            service_->handle(std::move(http), [done](HttpAnswer answer) {
                done({answer.status, std::move(answer.body)});
            });
            ++ran;
        }
        while (!posted_.empty()) {
            auto work = std::move(posted_.front());
            posted_.pop_front();
            work();
        }
    }
    pumping_ = false;
    return ran;
}

}  // namespace hb
