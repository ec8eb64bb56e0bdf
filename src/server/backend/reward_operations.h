// The server-side functions that pay: results, played minutes, adverts, deals, promotion codes
// and referrals. What a client merely reports is paid only as often as honest play can earn it;
// each payment is one transaction together with the record that makes it count once.
#pragma once

#include <nlohmann/json.hpp>

#include "server/backend/backend_context.h"
#include "server/backend/rate_limiter.h"

namespace hb {

class RewardOperations {
  public:
    explicit RewardOperations(BackendContext& context);

    nlohmann::json finishGame(int64_t user, const nlohmann::json& args);
    nlohmann::json addPlayedTime(int64_t user, const nlohmann::json& args);
    nlohmann::json watchAdd(int64_t user, const nlohmann::json& args);
    nlohmann::json finishVideo(int64_t user, const nlohmann::json& args);
    nlohmann::json consumeDeal(int64_t user, const nlohmann::json& args);
    nlohmann::json redeemPromoCode(int64_t user, const nlohmann::json& args);
    nlohmann::json redeemReferral(int64_t user, const nlohmann::json& args);

  private:
    void requireGame(const std::string& game);
    void appendToList(int64_t user, const std::string& key, const nlohmann::json& value);
    BackendContext& c_;
    RateLimiter promoAttempts_;  // guessing codes costs time
};

}  // namespace hb
