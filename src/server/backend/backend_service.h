// The backend: routes each HTTP call to its operation, names the caller from the session ticket,
// holds every session to its request rate and turns each outcome into an answer. Runs on the
// event loop's thread; only hashing and mail leave it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/backend/account_operations.h"
#include "server/backend/economy_operations.h"
#include "server/backend/http_server.h"
#include "server/backend/reward_operations.h"
#include "server/backend/social_operations.h"

namespace hb {

struct BackendSettings {
    std::string dataFolder;  // the database and the mail outbox live here
    MailSettings mail;       // outbox defaults to <dataFolder>/outbox
    std::string publicUrl;   // start of the recovery link, e.g. http://127.0.0.1:8080
    std::vector<std::string> badWords;
    nlohmann::json info = nlohmann::json::object();  // GET /health adds these to {"status": "ok"}
    // Hashing and mail run at once instead of on a thread (a backend inside a test or the playtest tool).
    bool inlineWorker = false;
};

class BackendService {
  public:
    BackendService(BackendContent content, BackendSettings settings, Clock& clock, RandomBytes& random,
                   Log& log, const BackgroundWorker::Post& post);
    ~BackendService();

    void handle(HttpCall call, const HttpServer::Respond& respond);

    // Operator tools and the bench: credits an account by user name; false when there is none.
    bool grantCurrency(const std::string& username, const std::string& code, int64_t amount);
    // Operator tools and the playtest: gives an account one copy of a catalogue item; false when
    // there is no such account or item.
    bool grantItem(const std::string& username, const std::string& itemId);
    const BackendContent& content() const { return content_; }
    const BackendDatabase& database() const { return db_; }
    // Shared with the room service, which takes the same tickets (it locks; any thread).
    SessionTable& sessions() { return sessions_; }

  private:
    using Operation = std::function<nlohmann::json(int64_t user, const nlohmann::json& body)>;
    void handleApi(const std::string& operation, HttpCall& call, HttpServer::Respond& respond);
    void handleResetPage(HttpCall& call, HttpServer::Respond& respond);
    nlohmann::json runFunction(int64_t user, const nlohmann::json& body);
    // Answers at once, or after the open batch of writes is committed.
    void send(const HttpServer::Respond& respond, HttpAnswer answer);
    void flush();

    BackendContent content_;
    BackendSettings settings_;
    Log& log_;
    BackendDatabase db_;
    BackendContext context_;
    SessionTable sessions_;
    Mailer mailer_;
    RateLimiter perSession_;
    std::unordered_map<std::string, Operation> operations_, functions_;
    std::vector<std::pair<HttpServer::Respond, HttpAnswer>> waiting_;  // answers of the open batch
    std::unique_ptr<BackgroundWorker> worker_;                         // reset first when the service goes
    AccountOperations accounts_;
    EconomyOperations economy_;
    SocialOperations social_;
    RewardOperations rewards_;
};

}  // namespace hb
