/*
 * Turns HTTP calls into backend operations and their outcomes into answers. A call enters through
 * handle, which picks the reset page, the health answer or the API; the API resolves the session
 * and looks the operation up in a table of handlers. Handlers report failure by throwing, and
 * handle maps each exception to an error answer. Answers made while a write batch is open are held
 * until flush has committed it, so a client does not hear of a change before it is stored. The
 * database, the tables and the held answers are shared without locks, so all of this belongs on
 * the event loop.
 */
#include "server/backend/backend_service.h"

#include <filesystem>

#include "server/backend/sandbox_receipts.h"

namespace hb {

namespace {
using nlohmann::json;
constexpr size_t kWorkerQueue = 256;
constexpr double kSecondsPerHour = 3600;

// Codes without a case of their own, such as InsufficientFunds, become 400. A new code that means
// a server failure needs its own case here.
int statusFor(BackendError e) {
    switch (e) {
        case BackendError::None:
            return 200;
        case BackendError::NotLoggedIn:
            return 401;
        case BackendError::RequestTooLarge:
            return 413;
        case BackendError::TooManyRequests:
            return 429;
        case BackendError::NotFound:
        case BackendError::UnknownFunction:
            return 404;
        case BackendError::Internal:
            return 500;
        default:
            return 400;
    }
}

// Success gives {"data": ...} and failure gives {"error": ...}. flush recognises a success by its
// status 200, so an error must not be given that status.
HttpAnswer answerFor(const Outcome& outcome) {
    if (outcome.error == BackendError::None)
        return {200, "application/json", json{{"data", outcome.data}}.dump()};
    wire::ErrorBody body{static_cast<int>(outcome.error), std::string(backendErrorName(outcome.error)),
                         outcome.message};
    return {statusFor(outcome.error), "application/json", json{{"error", body}}.dump()};
}

// Covers text and double-quoted attribute values. Single quotes pass unchanged, so an attribute
// that holds the result must use double quotes, as the token field in handleResetPage does.
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// For example "a%41+b" becomes "aA b". An incomplete or non-hex escape, such as "%4" at the end or
// "%zz", is copied as it stands.
std::string urlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            // Both digits were checked above, so stoi has a valid number and does not throw.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// One field of an "a=1&b=2" form or query.
std::string formField(const std::string& form, const std::string& name) {
    size_t pos = 0;
    // The last field sets end to the length and pos to one past it, which ends the loop. In
    // "a=1&b=2", looking for b, pos goes 0, then 4, and the pair "b=2" gives "2"; a name not found
    // leaves pos at 8, past the length 7.
    while (pos <= form.size()) {
        size_t end = form.find('&', pos);
        if (end == std::string::npos) end = form.size();
        std::string pair = form.substr(pos, end - pos);
        size_t eq = pair.find('=');
        // The first match wins. Only the value is decoded; the name is compared as sent. A missing
        // field and an empty one both return an empty string.
        if (eq != std::string::npos && pair.substr(0, eq) == name) return urlDecode(pair.substr(eq + 1));
        pos = end + 1;
    }
    return {};
}

// Inserts the body as raw HTML, so callers escape whatever came from outside first.
std::string page(const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>Hubbub account</title></head><body "
           "style=\"font-family:sans-serif;"
           "max-width:28em;margin:3em auto\">" +
           body + "</body></html>";
}
}  // namespace

// The initialisers read content_ and settings_, since the parameters of those names have been
// moved from. The comma expression for db_ creates the data folder before the store is opened in
// it, because SQLite creates a missing file but not a missing folder.
BackendService::BackendService(BackendContent content, BackendSettings settings, Clock& clock,
                               RandomBytes& random, Log& log, const BackgroundWorker::Post& post)
    : content_(std::move(content)),
      settings_(std::move(settings)),
      log_(log),
      db_((std::filesystem::create_directories(settings_.dataFolder),
           settings_.dataFolder + "/backend.sqlite")),
      context_{db_, content_, clock, random, log},
      sessions_(random, content_.limits.sessionHours * kSecondsPerHour),
      mailer_([&] {
          MailSettings m = settings_.mail;
          // Without a configured outbox, mail gets a folder beside the database.
          if (m.outbox.empty()) m.outbox = settings_.dataFolder + "/outbox";
          return m;
      }()),
      perSession_(content_.limits.sessionBurst, content_.limits.sessionPerSecond),
      worker_(std::make_unique<BackgroundWorker>(
          post, kWorkerQueue,
          settings_.inlineWorker ? BackgroundWorker::Mode::Inline : BackgroundWorker::Mode::Thread)),
      accounts_(context_, sessions_, *worker_, mailer_, settings_.publicUrl, settings_.badWords),
      economy_(context_),
      social_(context_),
      rewards_(context_) {
    db_.setIdSource(&random);
    // Posting the flush, rather than calling it, lets the current operation finish its writes
    // first and lets others handled before the posted work runs share the same commit.
    db_.setBatchOpened([this, post] { post([this] { flush(); }); });
    // The handlers below hold references to members, or this, so the service must stay at one
    // address for as long as it lives.
    auto& a = accounts_;
    auto& e = economy_;
    auto& s = social_;
    auto& r = rewards_;
    // Everything in this table needs a session, even handlers that ignore the user id. Operations
    // open to callers without one are dispatched by name in handleApi and must stay out of it.
    operations_ = {
        {wire::op::GetAccountInfo, [&a](int64_t u, const json& b) { return a.accountInfo(u, b); }},
        {wire::op::UpdateDisplayName, [&a](int64_t u, const json& b) { return a.setDisplayName(u, b); }},
        {wire::op::UpdateAvatarUrl, [&a](int64_t u, const json& b) { return a.setAvatarUrl(u, b); }},
        {wire::op::GetReadOnlyData, [&a](int64_t u, const json& b) { return a.readOnlyData(u, b); }},
        {wire::op::GetTitleData, [&a](int64_t, const json& b) { return a.titleData(b); }},
        {wire::op::GetInventory, [&e](int64_t u, const json&) { return e.inventory(u); }},
        {wire::op::GetStoreItems, [&e](int64_t, const json& b) { return e.storeItems(b); }},
        {wire::op::PurchaseItem, [&e](int64_t u, const json& b) { return e.purchase(u, b); }},
        {wire::op::UnlockContainer, [&e](int64_t u, const json& b) { return e.unlockContainer(u, b); }},
        {wire::op::ValidateReceipt, [&e](int64_t u, const json& b) { return e.validateReceipt(u, b); }},
        {wire::op::SignSandboxReceipt,
         [this](int64_t u, const json& b) {
             // Signing is enabled only when the operator allows it and a key is present.
             const auto& content = context_.content;
             return signSandboxReceipt(context_, content.allowSandboxReceipts && !content.receiptKey.empty(),
                                       u, b);
         }},
        {wire::op::GetLeaderboard, [&s](int64_t, const json& b) { return s.leaderboard(b); }},
        {wire::op::GetFriendsList, [&s](int64_t u, const json&) { return s.friendsList(u); }},
        {wire::op::AddFriend, [&s](int64_t u, const json& b) { return s.addFriend(u, b); }},
        {wire::op::ExecuteFunction, [this](int64_t u, const json& b) { return runFunction(u, b); }},
    };
    // Reached only through ExecuteFunction, so one session check and one rate-limit token cover
    // the call, whichever function it names.
    functions_ = {
        {wire::fn::SetFriendStatus, [&s](int64_t u, const json& a) { return s.setFriendStatus(u, a); }},
        {wire::fn::RemoveFriend, [&s](int64_t u, const json& a) { return s.removeFriend(u, a); }},
        {wire::fn::GetPlayerProfile, [&s](int64_t, const json& a) { return s.playerProfile(a); }},
        {wire::fn::LoadReferrals, [&s](int64_t, const json& a) { return s.loadReferrals(a); }},
        {wire::fn::CraftItems, [&e](int64_t u, const json& a) { return e.craftItems(u, a); }},
        {wire::fn::FinishGame, [&r](int64_t u, const json& a) { return r.finishGame(u, a); }},
        {wire::fn::AddPlayedTime, [&r](int64_t u, const json& a) { return r.addPlayedTime(u, a); }},
        {wire::fn::WatchAdd, [&r](int64_t u, const json& a) { return r.watchAdd(u, a); }},
        {wire::fn::FinishVideo, [&r](int64_t u, const json& a) { return r.finishVideo(u, a); }},
        {wire::fn::ConsumeDeal, [&r](int64_t u, const json& a) { return r.consumeDeal(u, a); }},
        {wire::fn::RedeemPromoCode, [&r](int64_t u, const json& a) { return r.redeemPromoCode(u, a); }},
        {wire::fn::RedeemReferral, [&r](int64_t u, const json& a) { return r.redeemReferral(u, a); }},
    };
}

BackendService::~BackendService() {
    // The worker goes first, while the members its jobs may use still exist.
    worker_.reset();
}

json BackendService::runFunction(int64_t user, const json& body) {
    auto request = readArgs<wire::FunctionRequest>(body);
    auto it = functions_.find(request.name);
    // The name comes from the client, so the error repeats at most 64 characters of it.
    if (it == functions_.end())
        throw ApiError(BackendError::UnknownFunction, "no function " + request.name.substr(0, 64));
    return wire::FunctionResult{it->second(user, request.args)};
}

// Returns false for an unknown user. A negative amount takes money away, and addBalance throws if
// the balance would fall below zero, which leaves the scope uncommitted. True means the change is
// in the open batch; it reaches the disk with the next flush.
bool BackendService::grantCurrency(const std::string& username, const std::string& code, int64_t amount) {
    auto user = db_.userByName(username);
    if (!user) return false;
    WriteScope tx(db_);
    db_.addBalance(user->id, code, amount);
    tx.commit();
    return true;
}

bool BackendService::grantItem(const std::string& username, const std::string& itemId) {
    auto user = db_.userByName(username);
    // Both checks come before the WriteScope, so a refused grant opens no batch.
    if (!user || !content_.item(itemId)) return false;
    WriteScope tx(db_);
    db_.grantItem(user->id, itemId, "", 0, "", context_.now());
    tx.commit();
    return true;
}

// While a batch is open even answers to plain reads wait, as they may show data that is not yet
// committed. With no batch open there is nothing to wait for.
void BackendService::send(const HttpServer::Respond& respond, HttpAnswer answer) {
    if (db_.batchOpen())
        waiting_.emplace_back(respond, std::move(answer));
    else
        respond(std::move(answer));
}

void BackendService::flush() {
    // Takes the list out before any answer is sent, so an answer queued from here on belongs to
    // the next batch and is not mixed into this loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    try {
        db_.commitBatch();
    } catch (const std::exception& e) {
        log_.error("backend store: commit failed: {}", e.what());
        // The batch was rolled back, so a held 200 would promise a change that is gone. Errors
        // such as a 400 claimed no change and go out as they were.
        for (auto& [respond, answer] : waiting)
            if (answer.status == 200)
                answer = answerFor({BackendError::Internal, "the server failed; nothing was changed", {}});
    }
    for (auto& [respond, answer] : waiting) respond(std::move(answer));
}

void BackendService::handle(HttpCall call, const HttpServer::Respond& direct) {
    // Checks for an open batch when the answer is given, not now, because an operation may answer
    // after handle has returned.
    HttpServer::Respond respond = [this, direct](HttpAnswer answer) { send(direct, std::move(answer)); };
    // "/reset?token=x" gives "/reset"; without a question mark find returns npos and the whole
    // target is kept.
    std::string path = call.target.substr(0, call.target.find('?'));
    try {
        if (path == "/reset") return handleResetPage(call, respond);
        if (path == "/health" && call.method == "GET") {
            // Status is set after copying the info, so an entry of the same name there can't
            // replace it. The answer goes out directly, since it depends on nothing in the store.
            json health = settings_.info;
            health["status"] = "ok";
            return direct({200, "application/json", health.dump()});
        }
        std::string prefix = wire::kApiPrefix;
        // rfind with position 0 tests only the start of the path, so this means "does not begin
        // with the prefix".
        if (call.method != "POST" || path.rfind(prefix, 0) != 0)
            return respond(answerFor({BackendError::InvalidRequest, "POST /api/<operation>", {}}));
        handleApi(path.substr(prefix.size()), call, respond);
    } catch (const ApiError& e) {
        // An ApiError's text is meant for the client. The two last handlers instead log the
        // details and send a fixed message. The general std::exception handler must stay last, or
        // it would catch the others' types too.
        respond(answerFor({e.code(), e.what(), {}}));
    } catch (const json::exception& e) {
        respond(answerFor({BackendError::InvalidRequest, e.what(), {}}));
    } catch (const SQLite::Exception& e) {
        log_.error("backend store: {} ({})", e.what(), path.substr(0, 64));
        respond(answerFor({BackendError::Internal, "the server failed; nothing was changed", {}}));
    } catch (const std::exception& e) {
        log_.error("backend: {} ({})", e.what(), path.substr(0, 64));
        respond(answerFor({BackendError::Internal, "the server failed; nothing was changed", {}}));
    }
}

void BackendService::handleApi(const std::string& operation, HttpCall& call, HttpServer::Respond& respond) {
    // An empty body counts as {}, for operations without arguments. The false makes a syntax error
    // return a discarded value instead of throwing, and the next check refuses that along with
    // arrays and plain values.
    json body = call.body.empty() ? json::object() : json::parse(call.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return respond(answerFor({BackendError::InvalidRequest, "the body is not a JSON object", {}}));
    // Holds its own copy of respond, so it can still be called after this function has returned.
    Done done = [respond](const Outcome& outcome) { respond(answerFor(outcome)); };
    // These four run before the session lookup because their callers may have no ticket: they are
    // logging in, registering or recovering a password.
    if (operation == wire::op::Login) return accounts_.login(body, call.address, done);
    if (operation == wire::op::Register) return accounts_.registerUser(body, call.address, done);
    if (operation == wire::op::SendRecoveryEmail)
        return accounts_.sendRecoveryEmail(body, call.address, done);
    if (operation == wire::op::ResetPassword) {
        auto r = readArgs<wire::ResetPasswordRequest>(body);
        return accounts_.resetPassword(r.token, r.password, done);
    }
    auto it = operations_.find(operation);
    // Checked before the ticket, so a misspelt operation gets 400 even from a caller who is not
    // logged in.
    if (it == operations_.end())
        return respond(answerFor({BackendError::InvalidRequest, "unknown operation", {}}));

    std::string ticket;
    std::string scheme = wire::kSessionScheme;
    // Without the expected scheme the ticket stays empty and goes through the same lookup.
    if (call.authorization.rfind(scheme, 0) == 0) ticket = call.authorization.substr(scheme.size());
    auto user = sessions_.find(ticket, context_.clock.now());
    if (!user) return respond(answerFor({BackendError::NotLoggedIn, "log in first", {}}));
    // Taken only after the ticket proved valid, so made-up tickets create no entries in the
    // limiter. The allowance belongs to the ticket, so two sessions of one user each have their
    // own.
    if (!perSession_.take(ticket, context_.clock.now()))
        return respond(answerFor({BackendError::TooManyRequests, "too many requests", {}}));
    // The handler runs before respond is called. If it wrote, the batch is already open and the
    // answer is held; if it threw, nothing is sent here and handle answers.
    respond(answerFor({BackendError::None, {}, it->second(*user, body)}));
}

// GET shows the form and carries the token from the link into a hidden field; the form posts it
// back here with the new password.
void BackendService::handleResetPage(HttpCall& call, HttpServer::Respond& respond) {
    if (call.method == "GET") {
        std::string query =
            call.target.find('?') == std::string::npos ? "" : call.target.substr(call.target.find('?') + 1);
        // This is the decoded token, which may contain quotes or angle brackets, hence the
        // escaping where it enters the page.
        std::string token = formField(query, "token");
        return respond(
            {200, "text/html; charset=utf-8",
             page("<h2>New password</h2><form method=\"post\" action=\"/reset\"><input type=\"hidden\" "
                  "name=\"token\" value=\"" +
                  htmlEscape(token) +
                  "\"><p><input type=\"password\" name=\"password\" minlength=\"7\" maxlength=\"34\" "
                  "required autofocus></p><p><button>Set password</button></p></form>")});
    }
    if (call.method != "POST") return respond({405, "text/plain", "GET or POST"});
    // A posted form has the same "a=1&b=2" shape as a query, so formField reads the body too. The
    // result goes through the held respond, so the success page waits for the commit.
    accounts_.resetPassword(
        formField(call.body, "token"), formField(call.body, "password"), [respond](const Outcome& outcome) {
            std::string text = outcome.error == BackendError::None
                                   ? "Your password is set. You can log in with it now."
                                   : "The password was not set: " + htmlEscape(outcome.message);
            // Same status codes as the API, but with an HTML body, since a browser form is waiting
            // for it.
            respond({outcome.error == BackendError::None ? 200 : statusFor(outcome.error),
                     "text/html; charset=utf-8", page("<p>" + text + "</p>")});
        });
}

}  // namespace hb
