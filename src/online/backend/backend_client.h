// The game's backend client: one per running game client, a service of its World. Every call
// returns at once; its answer (the decoded record, or an error with its BackendError code) is
// delivered on the main thread at the start of a later frame, through World::post. A call made for a
// component belongs to it: when the component is gone by the time the answer arrives, the answer is
// dropped and touches nothing. The client keeps the session ticket of the last login or
// registration and sends it with every later call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "online/backend/backend_reply.h"
#include "online/backend/backend_transport.h"
#include "protocol/backend/backend_wire.h"

namespace hb::online {

struct BackendClientConfig {
    std::string titleId;  // sent with login, registration and recovery
};

class BackendClient final : public System {
  public:
    BackendClient(World& world, std::unique_ptr<BackendTransport> transport, BackendClientConfig config);
    ~BackendClient() override;  // answers still on their way are dropped
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Any operation by name with a JSON body. `owner` may be null: then the answer is delivered as
    // long as this client lives.
    void callRaw(Component* owner, const std::string& operation, const nlohmann::json& body,
                 BackendDone<nlohmann::json> done);
    // A typed call: the request record goes out as JSON and the answer is read as `Reply`; an answer
    // of the wrong shape is BadAnswer.
    template <class Reply, class Request>
    void call(Component* owner, const std::string& operation, const Request& request,
              BackendDone<Reply> done) {
        callRaw(owner, operation, nlohmann::json(request),
                [done = std::move(done)](const BackendResult<nlohmann::json>& raw) {
                    if (done) done(readAs<Reply>(raw));
                });
    }

    // Accounts. Login and registration keep the session for the calls after them.
    void login(Component* owner, const std::string& username, const std::string& password,
               BackendDone<wire::LoginResult> done);
    void registerUser(Component* owner, wire::RegisterRequest request, BackendDone<wire::LoginResult> done);
    void sendRecoveryEmail(Component* owner, const std::string& email, BackendDone<nlohmann::json> done);
    void accountInfo(Component* owner, const wire::AccountInfoRequest& request,
                     BackendDone<wire::AccountInfo> done);
    void setDisplayName(Component* owner, const std::string& name, BackendDone<nlohmann::json> done);
    void setAvatarUrl(Component* owner, const std::string& url, BackendDone<nlohmann::json> done);
    void readOnlyData(Component* owner, std::vector<std::string> keys, BackendDone<wire::DataResult> done);
    void titleData(Component* owner, std::vector<std::string> keys, BackendDone<wire::DataResult> done);
    // Economy.
    void inventory(Component* owner, BackendDone<wire::InventoryResult> done);
    void storeItems(Component* owner, const std::string& storeId, BackendDone<wire::StoreResult> done);
    void purchase(Component* owner, const wire::PurchaseRequest& request,
                  BackendDone<wire::GrantResult> done);
    void unlockContainer(Component* owner, const std::string& instanceId,
                         BackendDone<wire::GrantResult> done);
    void validateReceipt(Component* owner, const wire::ReceiptRequest& request,
                         BackendDone<wire::GrantResult> done);
    void signSandboxReceipt(Component* owner, const wire::SandboxReceiptRequest& request,
                            BackendDone<wire::SandboxReceipt> done);
    // Social.
    void leaderboard(Component* owner, const wire::LeaderboardRequest& request,
                     BackendDone<wire::LeaderboardResult> done);
    void friendsList(Component* owner, BackendDone<wire::FriendsResult> done);
    void addFriend(Component* owner, const std::string& username, BackendDone<nlohmann::json> done);
    // A server-side function; the answer is the function's result value.
    void executeFunction(Component* owner, const std::string& name, const nlohmann::json& args,
                         BackendDone<nlohmann::json> done, bool generatePlayerEvent = false);

    bool loggedIn() const { return !session_.empty(); }
    const std::string& session() const { return session_; }
    const std::string& backendId() const { return backendId_; }
    // Calls sent whose answer has not been delivered (or dropped) yet.
    size_t pending() const { return pending_; }

    // Raised for every failed call before its own handler runs, also when its owner is gone: the
    // facades log from here and the menu returns to login on NotLoggedIn.
    Signal<const std::string&, BackendError, const std::string&> failed;

    void earlyFrame(float dt) override;

    template <class T>
    static BackendResult<T> readAs(const BackendResult<nlohmann::json>& raw) {
        BackendResult<T> out{raw.error, raw.message, {}};
        if (!raw.ok()) return out;
        try {
            if constexpr (std::is_same_v<T, nlohmann::json>)
                out.value = raw.value;
            else
                out.value = raw.value.get<T>();
        } catch (const nlohmann::json::exception& e) {
            out.error = BackendError::BadAnswer;
            out.message = e.what();
        }
        return out;
    }

  private:
    void keepSession(const BackendResult<wire::LoginResult>& result);

    World& world_;
    std::unique_ptr<BackendTransport> transport_;
    BackendClientConfig config_;
    std::string session_, backendId_;
    size_t pending_ = 0;
    // Answers posted into the world check this before touching the client.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb::online
