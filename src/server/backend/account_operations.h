// Accounts: registration, login, recovery mail and the link that sets a new password, account
// records and the player's display name and avatar. Password hashing and mail run on the
// background worker; their results come back on the loop, where the store is written.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "server/backend/backend_context.h"
#include "server/backend/background_worker.h"
#include "server/backend/mailer.h"
#include "server/backend/password_hash.h"
#include "server/backend/rate_limiter.h"
#include "server/backend/session_table.h"

namespace hb {

// The end of an operation: data on success, else an error code and message.
struct Outcome {
    BackendError error = BackendError::None;
    std::string message;
    nlohmann::json data;
};
using Done = std::function<void(Outcome)>;

class AccountOperations {
  public:
    AccountOperations(BackendContext& context, SessionTable& sessions, BackgroundWorker& worker,
                      Mailer& mailer, std::string publicUrl, std::vector<std::string> badWords);

    void registerUser(const nlohmann::json& body, const std::string& address, Done done);
    void login(const nlohmann::json& body, const std::string& address, Done done);
    void sendRecoveryEmail(const nlohmann::json& body, const std::string& address, const Done& done);
    void resetPassword(const std::string& token, const std::string& password, const Done& done);

    nlohmann::json accountInfo(int64_t user, const nlohmann::json& body);
    nlohmann::json setDisplayName(int64_t user, const nlohmann::json& body);
    nlohmann::json setAvatarUrl(int64_t user, const nlohmann::json& body);
    nlohmann::json readOnlyData(int64_t user, const nlohmann::json& body);
    nlohmann::json titleData(const nlohmann::json& body);

  private:
    BackendError checkDisplayName(const std::string& name);
    // Why an account with these names cannot be made because another has one of them; nullopt when none does.
    std::optional<Outcome> takenBy(const std::string& username, const std::string& displayName,
                                   const std::string& email);
    bool profane(const std::string& text) const;
    std::vector<uint8_t> salt();
    PasswordCost cost() const;
    void finishLogin(const UserRow& user, bool created, Done& done);
    // Runs `work` on the worker and `then` on the loop; a failure in `then` still answers.
    template <class R>
    void offLoop(std::function<R()> work, std::function<void(R)> then, const Done& done) {
        bool queued = worker_.run<R>(std::move(work), [then = std::move(then), done](R result) mutable {
            try {
                then(std::move(result));
            } catch (const ApiError& e) {
                done({e.code(), e.what(), {}});
            } catch (const std::exception& e) {
                done({BackendError::Internal, e.what(), {}});
            }
        });
        if (!queued) done({BackendError::TooManyRequests, "the server is busy; try again", {}});
    }

    BackendContext& c_;
    SessionTable& sessions_;
    BackgroundWorker& worker_;
    Mailer& mailer_;
    std::string publicUrl_;
    std::vector<std::string> badWords_;
    RateLimiter loginByUser_, loginByAddress_, accountsByAddress_;
};

}  // namespace hb
