// A whole backend inside the caller's process, for tests and the playtest tool: the service with
// its hashing done inline, a queue of calls and a queue of posted work, both run by pump() on the
// caller's thread. Ten game clients and this backend share one virtual clock and answer in one
// repeatable order.
#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "protocol/backend/backend_endpoint.h"
#include "server/backend/backend_service.h"

namespace hb {

class LocalBackend final : public BackendEndpoint {
  public:
    // `settings.inlineWorker` is forced on.
    LocalBackend(BackendContent content, BackendSettings settings, Clock& clock, RandomBytes& random,
                 Log& log);
    ~LocalBackend() override;

    void call(BackendCall call, Done done) override;
    size_t pump() override;
    BackendService& service() { return *service_; }

  private:
    std::deque<std::pair<BackendCall, Done>> calls_;
    std::deque<std::function<void()>> posted_;
    std::unique_ptr<BackendService> service_;
    bool pumping_ = false;
};

}  // namespace hb
