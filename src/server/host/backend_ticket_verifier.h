// The room service's view of the backend's sessions: a ticket names the account it was given to.
// The room thread asks the backend's session table directly (it locks only for a map look-up), so
// a burst of logins, whose hashing runs on the backend's worker, never holds the rooms up.
#pragma once

#include "engine/core/clock.h"
#include "server/backend/session_table.h"
#include "server/rooms/session_verifier.h"

namespace hb {

class BackendTicketVerifier final : public rooms::SessionVerifier {
  public:
    BackendTicketVerifier(SessionTable& sessions, const Clock& clock) : sessions_(sessions), clock_(clock) {}
    std::optional<std::string> verify(std::string_view ticket) override {
        return sessions_.userName(ticket, clock_.now());
    }

  private:
    SessionTable& sessions_;
    const Clock& clock_;
};

}  // namespace hb
