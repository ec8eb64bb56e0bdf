/*
 * Turns each backend operation into a JSON call that passes through callRaw: the body is sent over
 * the transport, the reply is decoded on the transport's thread, and the result is posted to the
 * World for delivery on the main thread. The typed methods wrap callRaw, mostly through call(), to
 * build the request and read the answer as a record. Login and registration also store the session
 * that later calls send. The session, the pending count and the failed signal are touched only on
 * the main thread, so they need no lock.
 */
#include "online/backend/backend_client.h"

namespace hb::online {

using nlohmann::json;

BackendClient::BackendClient(World& world, std::unique_ptr<BackendTransport> transport,
                             BackendClientConfig config)
    : world_(world), transport_(std::move(transport)), config_(std::move(config)) {
    // Registration is what gets earlyFrame called; the destructor undoes it, so the World must
    // outlive the client.
    world_.addSystem(*this);
}

// The order matters. Leaving the World first ends the polling, dropping the token makes answers
// already posted do nothing, and the transport goes last.
BackendClient::~BackendClient() {
    world_.removeSystem(*this);
    alive_.reset();
    transport_.reset();  // joins its worker: nothing is posted after this
}

void BackendClient::earlyFrame(float) {
    transport_->poll();
}

void BackendClient::callRaw(Component* owner, const std::string& operation, const json& body,
                            BackendDone<json> done) {
    // The session is copied now, so a call made before a login has answered goes out with the old
    // session, even if the login completes first.
    BackendCall call{operation, body.dump(), session_, {}};
    ++pending_;
    Handle<Component> handle(owner);
    // An empty handle alone can't tell a call made without an owner from one whose owner has since
    // gone, so that is remembered here.
    bool owned = owner != nullptr;
    std::weak_ptr<int> alive = alive_;
    // Captured by itself so that the transport's thread can post without reading a member of the
    // client.
    World* world = &world_;
    transport_->send(std::move(call), [this, world, alive, handle, owned, operation,
                                       done = std::move(done)](const BackendReply& reply) mutable {
        // On the transport's thread: decode there, deliver on the main thread.
        auto result = std::make_shared<BackendResult<json>>(decodeBackendReply(reply));
        world->post([this, alive, handle, owned, operation, result, done = std::move(done)] {
            // Must come before anything that uses the client, as the task can outlive it.
            if (alive.expired()) return;
            // Counted down before the handlers run, so pending() no longer includes this call
            // inside them. Calls whose owner is gone are counted down too.
            --pending_;
            if (!result->ok()) failed.raise(operation, result->error, result->message);
            if (owned && !handle) return;  // its component is gone
            if (done) done(*result);
        });
    });
}

void BackendClient::keepSession(const BackendResult<wire::LoginResult>& result) {
    // A failed login leaves the earlier session and backend id as they were.
    if (!result.ok()) return;
    session_ = result.value.session;
    backendId_ = result.value.backendId;
}

void BackendClient::login(Component* owner, const std::string& username, const std::string& password,
                          BackendDone<wire::LoginResult> done) {
    wire::LoginRequest request{username, password, config_.titleId};
    // Sent without an owner, because callRaw would drop the answer of a component that has gone
    // and the session would be lost with it. The owner is checked below instead, and only its own
    // handler is skipped.
    callRaw(nullptr, wire::op::Login, json(request),
            [this, handle = Handle<Component>(owner), owned = owner != nullptr,
             done = std::move(done)](const BackendResult<json>& raw) {
                auto result = readAs<wire::LoginResult>(raw);
                // Runs before done, so calls made from inside the handler already carry the new
                // session.
                keepSession(result);  // the session is the client's, whoever asked
                if ((!owned || handle) && done) done(result);
            });
}

void BackendClient::registerUser(Component* owner, wire::RegisterRequest request,
                                 BackendDone<wire::LoginResult> done) {
    // Replaces whatever title id the caller put in; the request is taken by value for this.
    request.titleId = config_.titleId;
    callRaw(nullptr, wire::op::Register, json(request),
            [this, handle = Handle<Component>(owner), owned = owner != nullptr,
             done = std::move(done)](const BackendResult<json>& raw) {
                // An answer of the wrong shape becomes BadAnswer here, and keepSession then
                // ignores it.
                auto result = readAs<wire::LoginResult>(raw);
                keepSession(result);
                if ((!owned || handle) && done) done(result);
            });
}

void BackendClient::sendRecoveryEmail(Component* owner, const std::string& email, BackendDone<json> done) {
    // Reading the answer as json skips the conversion to a record: the handler gets the decoded
    // value as it came.
    call<json>(owner, wire::op::SendRecoveryEmail, wire::RecoveryRequest{email, config_.titleId},
               std::move(done));
}

void BackendClient::accountInfo(Component* owner, const wire::AccountInfoRequest& request,
                                BackendDone<wire::AccountInfo> done) {
    call<wire::AccountInfo>(owner, wire::op::GetAccountInfo, request, std::move(done));
}

void BackendClient::setDisplayName(Component* owner, const std::string& name, BackendDone<json> done) {
    call<json>(owner, wire::op::UpdateDisplayName, wire::DisplayNameRequest{name}, std::move(done));
}

void BackendClient::setAvatarUrl(Component* owner, const std::string& url, BackendDone<json> done) {
    call<json>(owner, wire::op::UpdateAvatarUrl, wire::AvatarUrlRequest{url}, std::move(done));
}

void BackendClient::readOnlyData(Component* owner, std::vector<std::string> keys,
                                 BackendDone<wire::DataResult> done) {
    // The keys are moved into the request, which is turned into JSON before call() returns, so
    // nothing refers to the caller's list afterwards.
    call<wire::DataResult>(owner, wire::op::GetReadOnlyData, wire::KeysRequest{std::move(keys)},
                           std::move(done));
}

void BackendClient::titleData(Component* owner, std::vector<std::string> keys,
                              BackendDone<wire::DataResult> done) {
    call<wire::DataResult>(owner, wire::op::GetTitleData, wire::KeysRequest{std::move(keys)},
                           std::move(done));
}

void BackendClient::inventory(Component* owner, BackendDone<wire::InventoryResult> done) {
    // There is no request record, so the body is an explicit empty object, sent as {}; a default
    // json value would be sent as null.
    callRaw(owner, wire::op::GetInventory, json::object(),
            [done = std::move(done)](const BackendResult<json>& raw) {
                if (done) done(readAs<wire::InventoryResult>(raw));
            });
}

void BackendClient::storeItems(Component* owner, const std::string& storeId,
                               BackendDone<wire::StoreResult> done) {
    call<wire::StoreResult>(owner, wire::op::GetStoreItems, wire::StoreRequest{storeId}, std::move(done));
}

void BackendClient::purchase(Component* owner, const wire::PurchaseRequest& request,
                             BackendDone<wire::GrantResult> done) {
    // Purchases, unlocked containers and validated receipts all answer with a GrantResult, so one
    // handler type can serve the three.
    call<wire::GrantResult>(owner, wire::op::PurchaseItem, request, std::move(done));
}

void BackendClient::unlockContainer(Component* owner, const std::string& instanceId,
                                    BackendDone<wire::GrantResult> done) {
    call<wire::GrantResult>(owner, wire::op::UnlockContainer, wire::UnlockContainerRequest{instanceId},
                            std::move(done));
}

void BackendClient::validateReceipt(Component* owner, const wire::ReceiptRequest& request,
                                    BackendDone<wire::GrantResult> done) {
    call<wire::GrantResult>(owner, wire::op::ValidateReceipt, request, std::move(done));
}

void BackendClient::signSandboxReceipt(Component* owner, const wire::SandboxReceiptRequest& request,
                                       BackendDone<wire::SandboxReceipt> done) {
    call<wire::SandboxReceipt>(owner, wire::op::SignSandboxReceipt, request, std::move(done));
}

void BackendClient::leaderboard(Component* owner, const wire::LeaderboardRequest& request,
                                BackendDone<wire::LeaderboardResult> done) {
    call<wire::LeaderboardResult>(owner, wire::op::GetLeaderboard, request, std::move(done));
}

void BackendClient::friendsList(Component* owner, BackendDone<wire::FriendsResult> done) {
    callRaw(owner, wire::op::GetFriendsList, json::object(),
            [done = std::move(done)](const BackendResult<json>& raw) {
                // The null check is needed because calling an empty std::function throws; a caller
                // may pass none.
                if (done) done(readAs<wire::FriendsResult>(raw));
            });
}

void BackendClient::addFriend(Component* owner, const std::string& username, BackendDone<json> done) {
    call<json>(owner, wire::op::AddFriend, wire::AddFriendRequest{username}, std::move(done));
}

void BackendClient::executeFunction(Component* owner, const std::string& name, const json& args,
                                    BackendDone<json> done, bool generatePlayerEvent) {
    // The function's name and arguments travel inside the body; the operation itself is
    // ExecuteFunction, and that is the name failed reports, not the function's.
    wire::FunctionRequest request{name, args, generatePlayerEvent};
    callRaw(owner, wire::op::ExecuteFunction, json(request),
            [done = std::move(done)](const BackendResult<json>& raw) {
                auto result = readAs<wire::FunctionResult>(raw);
                // Unwraps the function's own value from the record around it. Error and message
                // are carried over, so on a failure the handler must check ok() before it uses the
                // value, which is then just that of a default record.
                BackendResult<json> out{result.error, result.message, std::move(result.value.result)};
                if (done) done(out);
            });
}

}  // namespace hb::online
