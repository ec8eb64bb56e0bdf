// Friend tags, the friend list, leaderboards, other players' profiles and the referral list.
// A pair becomes "friend" only when the other player asked by a call of their own; nobody's
// e-mail address leaves the server.
#pragma once

#include <nlohmann/json.hpp>

#include "server/backend/backend_context.h"

namespace hb {

class SocialOperations {
  public:
    explicit SocialOperations(BackendContext& context) : c_(context) {}

    nlohmann::json friendsList(int64_t user);
    nlohmann::json addFriend(int64_t user, const nlohmann::json& body);
    nlohmann::json setFriendStatus(int64_t user, const nlohmann::json& args);
    nlohmann::json removeFriend(int64_t user, const nlohmann::json& args);
    nlohmann::json leaderboard(const nlohmann::json& body);
    nlohmann::json playerProfile(const nlohmann::json& args);
    nlohmann::json loadReferrals(const nlohmann::json& args);

  private:
    UserRow userByBackendId(const std::string& backendId);
    void writeTag(int64_t owner, int64_t other, const std::string& tag);
    void recordAsk(int64_t asker, int64_t target);
    bool asked(int64_t asker, int64_t target);
    std::string tagOf(int64_t owner, int64_t other);
    BackendContext& c_;
};

}  // namespace hb
