// How the room service learns who a connecting client is: the client shows the ticket that the
// backend gave its session, and the backend says whose it is. A client's own claim of a name is
// never taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hb::rooms {

class SessionVerifier {
  public:
    virtual ~SessionVerifier() = default;
    // The account user name of the session that holds `ticket`, or none when the ticket is unknown
    // or expired. Called on the service's loop: it must answer at once.
    virtual std::optional<std::string> verify(std::string_view ticket) = 0;
};

}  // namespace hb::rooms
