/*
 * Carries out account requests: registration, login, password recovery, profile changes and data
 * lookups. Work that hashes a password or sends mail goes through offLoop, and its outcome reaches
 * the caller through the done callback; the quicker requests return JSON and throw ApiError when
 * refused. Since the database can change while a hash is being made, the continuations check again
 * what was checked before it. Times stored in or compared with the database come from c_.now(),
 * while the limiters and the session table take c_.clock.now().
 */
#include "server/backend/account_operations.h"

#include <sodium.h>

#include <algorithm>

#include "server/backend/password_hash.h"

namespace hb {

namespace {
using nlohmann::json;

constexpr size_t kMinUsername = 4, kMaxUsername = 15;
constexpr size_t kMinPassword = 7, kMaxPassword = 34;
constexpr size_t kMinDisplayName = 3, kMaxDisplayName = 25;
constexpr size_t kMaxEmail = 254;
constexpr size_t kMaxAvatarUrl = 512;
constexpr size_t kTokenBytes = 32;
// Turns a per-minute limit into a per-second rate: 30 a minute becomes 0.5.
constexpr double kPerMinute = 1.0 / 60;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The two bytes C3 A9 count as
// one character, because A9 & 0xC0 is 0x80. The text is not checked for being valid UTF-8.
size_t codePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char above 0x7F can be.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

bool validUsername(const std::string& s) {
    return s.size() >= kMinUsername && s.size() <= kMaxUsername &&
           std::all_of(s.begin(), s.end(),
                       [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
}

bool validPassword(const std::string& s) {
    size_t n = codePoints(s);
    // Continuation bytes do not add to the code point count, so the size needs a bound of its own.
    // Four bytes is the longest UTF-8 character, which gives 34 * 4 = 136 bytes.
    return n >= kMinPassword && n <= kMaxPassword && s.size() <= kMaxPassword * 4;
}

bool validEmail(const std::string& s) {
    if (s.size() < 3 || s.size() > kMaxEmail) return false;
    size_t at = s.find('@');
    if (at == 0 || at == std::string::npos || s.find('@', at + 1) != std::string::npos) return false;
    if (s.find('.', at) == std::string::npos || s.back() == '.') return false;
    return std::none_of(s.begin(), s.end(), [](char ch) {
        return static_cast<unsigned char>(ch) <= ' ' || ch == '<' || ch == '>';
    });
}

// Hashes the token's hex text, not the bytes behind it, so issuing and redeeming must both pass
// the same text. The hash has no key or salt, which lets a link be found by comparing for
// equality.
std::string hashToken(const std::string& token) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

Outcome failure(BackendError code, std::string message) {
    return {code, std::move(message), {}};
}
}  // namespace

AccountOperations::AccountOperations(BackendContext& context, SessionTable& sessions,
                                     BackgroundWorker& worker, Mailer& mailer, std::string publicUrl,
                                     std::vector<std::string> badWords)
    : c_(context),
      sessions_(sessions),
      worker_(worker),
      mailer_(mailer),
      publicUrl_(std::move(publicUrl)),
      badWords_(std::move(badWords)),
      loginByUser_(context.content.limits.loginBurstPerUser,
                   context.content.limits.loginPerMinutePerUser * kPerMinute),
      loginByAddress_(context.content.limits.loginBurstPerAddress,
                      context.content.limits.loginPerMinutePerAddress * kPerMinute),
      accountsByAddress_(context.content.limits.accountBurstPerAddress,
                         context.content.limits.accountPerMinutePerAddress * kPerMinute) {}

// Callers draw the salt before offLoop and hand the worker a copy, so c_.random is not used from
// the hashing job.
std::vector<uint8_t> AccountOperations::salt() {
    std::vector<uint8_t> s(kPasswordSaltBytes);
    c_.random.fill(s.data(), s.size());
    return s;
}

PasswordCost AccountOperations::cost() const {
    return {static_cast<uint32_t>(c_.content.limits.hashPasses),
            static_cast<uint32_t>(c_.content.limits.hashMemoryKiB)};
}

// The text is lowercased but the list is not, so listed words must be in lower case to match. A
// trailing '*' is only stripped: "bad*" finds "bad" in "XBadger".
bool AccountOperations::profane(const std::string& text) const {
    std::string l = lower(text);
    for (const auto& word : badWords_) {
        bool prefix = !word.empty() && word.back() == '*';
        std::string w = prefix ? word.substr(0, word.size() - 1) : word;
        // An empty word, or a lone "*", would be found in every text and refuse every name.
        if (w.empty()) continue;
        // Names have no spaces, so a listed word anywhere inside one counts.
        if (l.find(w) != std::string::npos) return true;
    }
    return false;
}

// Gives back a code instead of an outcome because registerUser reports it through done while
// setDisplayName throws it. Length is 3 to 25 code points and at most 100 bytes.
BackendError AccountOperations::checkDisplayName(const std::string& name) {
    size_t n = codePoints(name);
    if (n < kMinDisplayName || n > kMaxDisplayName || name.size() > kMaxDisplayName * 4)
        return BackendError::InvalidUsername;
    if (std::any_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) < ' '; }))
        return BackendError::InvalidUsername;
    if (profane(name)) return BackendError::ProfaneDisplayName;
    return BackendError::None;
}

// Reports the first clash in the order user name, display name, address, or nullopt when all three
// are free.
std::optional<Outcome> AccountOperations::takenBy(const std::string& username, const std::string& displayName,
                                                  const std::string& email) {
    if (c_.db.userByName(username)) return failure(BackendError::UsernameNotAvailable, "the name is taken");
    if (c_.db.userByDisplayName(displayName))
        return failure(BackendError::NameNotAvailable, "the display name is taken");
    if (c_.db.userByEmail(email))
        return failure(BackendError::EmailAddressNotAvailable, "the address is in use");
    return std::nullopt;
}

// The shared last step of registration and login: it stamps the login time, opens a session and
// answers. It takes done by non-const reference, which is why the lambdas that call it are
// mutable.
void AccountOperations::finishLogin(const UserRow& user, bool created, Done& done) {
    auto& q = c_.db.query("UPDATE users SET last_login = ? WHERE id = ?");
    q.bind(1, c_.now());
    q.bind(2, user.id);
    q.exec();
    wire::LoginResult result{user.backendId, sessions_.create(user.id, user.username, c_.clock.now()),
                             created, user.username};
    done({BackendError::None, {}, result});
}

void AccountOperations::registerUser(const json& body, const std::string& address, Done done) {
    auto r = readArgs<wire::RegisterRequest>(body);
    // Counted before validation, so refused attempts use up the allowance too. Recovery mails draw
    // on the same limiter.
    if (!accountsByAddress_.take(address, c_.clock.now()))
        return done(failure(BackendError::TooManyRequests, "too many accounts from this address"));
    if (!validUsername(r.username))
        return done(failure(BackendError::InvalidUsername, "4 to 15 letters and digits"));
    if (profane(r.username))
        return done(failure(BackendError::ProfaneDisplayName, "the name is not allowed"));
    // A valid user name of 4 to 15 characters always fits the display name's length limits.
    if (r.displayName.empty()) r.displayName = r.username;
    if (auto e = checkDisplayName(r.displayName); e != BackendError::None)
        return done(failure(e, "the display name is not allowed"));
    if (!validEmail(r.email))
        return done(failure(BackendError::InvalidEmailAddress, "not an e-mail address"));
    if (!validPassword(r.password)) return done(failure(BackendError::InvalidPassword, "7 to 34 characters"));
    // Checked before hashing so that a name already taken does not cost a hash.
    if (auto taken = takenBy(r.username, r.displayName, r.email)) return done(*taken);

    auto password = r.password;
    auto s = salt();
    auto c = cost();
    offLoop<std::string>(
        [password, s, c] { return hashPassword(password, s, c); },
        [this, r, done](const std::string& hash) mutable {
            if (hash.empty()) return done(failure(BackendError::Internal, "hashing failed"));
            // Another registration may have taken the name while the hash was made.
            if (auto taken = takenBy(r.username, r.displayName, r.email)) return done(*taken);
            // The user row and the starting balances share one transaction, so no account is
            // committed without its balances.
            WriteScope tx(c_.db);
            auto& q = c_.db.query(
                "INSERT INTO users(backend_id, username, display_name, email, password_hash, created) "
                "VALUES(?, ?, ?, ?, ?, ?) RETURNING id");
            q.bind(1, c_.db.newId(c_.random));
            q.bind(2, r.username);
            q.bind(3, r.displayName);
            q.bind(4, r.email);
            q.bind(5, hash);
            q.bind(6, c_.now());
            q.executeStep();
            // The id has to be read before the loop below steps past the row. That loop runs the
            // RETURNING statement to its end, so it is not still pending at the commit.
            int64_t id = q.getColumn(0).getInt64();
            while (q.executeStep()) {
            }
            for (const auto& [code, amount] : c_.content.startingBalances) c_.db.addBalance(id, code, amount);
            tx.commit();
            // Reads the row back, since finishLogin needs the stored user with its backend id.
            finishLogin(c_.requireUser(id), true, done);
        },
        done);
}

void AccountOperations::login(const json& body, const std::string& address, Done done) {
    auto r = readArgs<wire::LoginRequest>(body);
    checkText(r.username, wire::kMaxTextBytes, "username");
    checkText(r.password, wire::kMaxTextBytes, "password");
    double now = c_.clock.now();
    // The address is tried first and || stops there, so an address over its limit does not use up
    // the user's allowance. Lowercasing makes "Bob" and "bob" share one allowance.
    if (!loginByAddress_.take(address, now) || !loginByUser_.take(lower(r.username), now))
        return done(failure(BackendError::TooManyRequests, "too many login attempts; wait a minute"));
    if (r.username.empty() || r.password.empty())
        return done(failure(BackendError::InvalidUsernameOrPassword, "user name and password are required"));
    auto user = c_.db.userByName(r.username);
    if (!user) return done(failure(BackendError::AccountNotFound, "no such account"));
    if (user->deleted) return done(failure(BackendError::AccountDeleted, "the account was deleted"));
    // The verifying job gets copies, because the row is a local that is gone by the time it may
    // run.
    std::string encoded = user->passwordHash, password = r.password;
    int64_t id = user->id;
    offLoop<bool>(
        [encoded, password] { return verifyPassword(encoded, password); },
        [this, id, done](bool ok) mutable {
            // The row is read again so that a ban set during the verification counts.
            auto user = c_.db.userById(id);
            if (!ok || !user)
                return done(failure(BackendError::InvalidUsernameOrPassword, "wrong user name or password"));
            // Comes after the password check, so only someone with the right password learns of
            // the ban. A ban until 1000 is over when the time is 1000.
            if (user->bannedUntil > c_.now())
                return done(failure(BackendError::AccountBanned, "the account is banned"));
            finishLogin(*user, false, done);
        },
        done);
}

void AccountOperations::sendRecoveryEmail(const json& body, const std::string& address, const Done& done) {
    auto r = readArgs<wire::RecoveryRequest>(body);
    checkText(r.email, wire::kMaxTextBytes, "email");
    // Limits both the sender's address and the mailbox asked for. The "mail:" prefix keeps the two
    // sorts of key apart in the one limiter.
    if (!accountsByAddress_.take(address, c_.clock.now()) ||
        !accountsByAddress_.take("mail:" + lower(r.email), c_.clock.now()))
        return done(failure(BackendError::TooManyRequests, "too many recovery mails"));
    if (!validEmail(r.email))
        return done(failure(BackendError::InvalidEmailAddress, "not an e-mail address"));
    auto user = c_.db.userByEmail(r.email);
    if (!user || user->deleted)
        return done(failure(BackendError::NoContactEmailAddressFound, "no account has this address"));

    uint8_t bytes[kTokenBytes];
    c_.random.fill(bytes, sizeof bytes);
    // 32 bytes make 64 hex digits plus the terminating zero. Hex needs no escaping in the link.
    char hex[kTokenBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    std::string token = hex;
    WriteScope tx(c_.db);
    auto& q = c_.db.query("INSERT INTO recovery(token_hash, user, expires) VALUES(?, ?, ?)");
    // Only the hash is stored; the token itself goes out in the mail and cannot be read back from
    // the table.
    q.bind(1, hashToken(token));
    q.bind(2, user->id);
    // The column holds seconds: a 30-minute link expires at now + 1800.
    q.bind(3, c_.now() + c_.content.limits.recoveryLinkMinutes * 60);
    q.exec();
    // Committed before the mail is sent, so the link already works when it arrives. If sending
    // fails, the row remains until it is used or expires.
    tx.commit();

    std::string to = user->email;
    std::string text = "Hello " + user->displayName +
                       ",\r\n\r\nsomeone asked to reset the password of your account. " +
                       "Open this link within " + std::to_string(c_.content.limits.recoveryLinkMinutes) +
                       " minutes to choose a new one:\r\n\r\n" + publicUrl_ + "/reset?token=" + token +
                       "\r\n\r\nIf it was not you, ignore this mail; your password stays as it is.\r\n";
    // A local reference lets the job capture the mailer without capturing this; the mailer must
    // outlive the job.
    Mailer& mailer = mailer_;
    offLoop<bool>([&mailer, to, text] { return mailer.send(to, "Your account", text); },
                  [done](bool sent) mutable {
                      if (!sent) return done(failure(BackendError::Internal, "the mail could not be sent"));
                      done({BackendError::None, {}, json::object()});
                  },
                  done);
}

// Checks the link twice. The SELECT turns away a bad link before any hashing is paid for, and the
// UPDATE in the continuation is what actually claims it.
void AccountOperations::resetPassword(const std::string& token, const std::string& password,
                                      const Done& done) {
    checkText(token, wire::kMaxTextBytes, "token");
    if (!validPassword(password)) return done(failure(BackendError::InvalidPassword, "7 to 34 characters"));
    std::string tokenHash = hashToken(token);
    auto& q = c_.db.query("SELECT user FROM recovery WHERE token_hash = ? AND used = 0 AND expires >= ?");
    q.bind(1, tokenHash);
    q.bind(2, c_.now());
    if (!q.executeStep())
        return done(failure(BackendError::InvalidToken, "the link is unknown, used or expired"));
    auto s = salt();
    auto c = cost();
    offLoop<std::string>(
        [password, s, c] { return hashPassword(password, s, c); },
        [this, tokenHash, done](const std::string& hash) mutable {
            if (hash.empty()) return done(failure(BackendError::Internal, "hashing failed"));
            WriteScope tx(c_.db);
            // Marking the link used in the same statement that checks it makes it single-use even
            // when two submissions race.
            auto& use = c_.db.query(
                "UPDATE recovery SET used = 1 WHERE token_hash = ? AND used = 0 AND expires >= ? RETURNING "
                "user");
            use.bind(1, tokenHash);
            // Takes the time afresh, so a link that ran out during the hashing is refused.
            use.bind(2, c_.now());
            if (!use.executeStep())
                return done(failure(BackendError::InvalidToken, "the link is unknown, used or expired"));
            int64_t user = use.getColumn(0).getInt64();
            while (use.executeStep()) {
            }
            auto& set = c_.db.query("UPDATE users SET password_hash = ? WHERE id = ?");
            set.bind(1, hash);
            set.bind(2, user);
            set.exec();
            // Uses up the user's other outstanding links, so an older mail cannot change the
            // password again.
            auto& others = c_.db.query("UPDATE recovery SET used = 1 WHERE user = ?");
            others.bind(1, user);
            others.exec();
            tx.commit();
            // Done after the commit, so sessions are dropped only once the new password is stored;
            // the user has to log in again.
            sessions_.dropUser(user);
            done({BackendError::None, {}, json::object()});
        },
        done);
}

json AccountOperations::accountInfo(int64_t user, const json& body) {
    auto r = readArgs<wire::AccountInfoRequest>(body);
    checkText(r.backendId, wire::kMaxTextBytes, "backendId");
    checkText(r.displayName, wire::kMaxTextBytes, "displayName");
    std::optional<UserRow> found;
    // The backend id wins over the display name, and the caller's own account is used only when
    // both are empty. An id that matches nothing is an error and does not fall through to the
    // name.
    if (!r.backendId.empty())
        found = c_.db.userByBackendId(r.backendId);
    else if (!r.displayName.empty())
        found = c_.db.userByDisplayName(r.displayName);
    else
        found = c_.db.userById(user);
    if (!found || found->deleted) throw ApiError(BackendError::AccountNotFound, "no such account");
    return c_.accountInfo(*found);
}

json AccountOperations::setDisplayName(int64_t user, const json& body) {
    auto r = readArgs<wire::DisplayNameRequest>(body);
    if (auto e = checkDisplayName(r.displayName); e != BackendError::None)
        throw ApiError(e, "the display name is not allowed");
    WriteScope tx(c_.db);
    // Looked up inside the write scope, so the check and the update belong to one transaction. A
    // match on the caller's own row is allowed, which lets a user submit the current name again.
    auto taken = c_.db.userByDisplayName(r.displayName);
    if (taken && taken->id != user)
        throw ApiError(BackendError::NameNotAvailable, "the display name is taken");
    auto& q = c_.db.query("UPDATE users SET display_name = ? WHERE id = ?");
    q.bind(1, r.displayName);
    q.bind(2, user);
    q.exec();
    tx.commit();
    return wire::DisplayNameRequest{r.displayName};
}

json AccountOperations::setAvatarUrl(int64_t user, const json& body) {
    auto r = readArgs<wire::AvatarUrlRequest>(body);
    checkText(r.url, kMaxAvatarUrl, "url");
    bool web = r.url.rfind("https://", 0) == 0 || r.url.rfind("http://", 0) == 0;
    // An empty url skips the checks and clears the avatar.
    if (!r.url.empty() && (!web || std::any_of(r.url.begin(), r.url.end(), [](char ch) {
            return static_cast<unsigned char>(ch) <= ' ';
        })))
        throw ApiError(BackendError::InvalidRequest, "not a web address");
    auto& q = c_.db.query("UPDATE users SET avatar_url = ? WHERE id = ?");
    q.bind(1, r.url);
    q.bind(2, user);
    q.exec();
    return json::object();
}

json AccountOperations::readOnlyData(int64_t user, const json& body) {
    auto r = readArgs<wire::KeysRequest>(body);
    checkList(r.keys, wire::kMaxListItems, "keys");
    wire::DataResult result;
    // Keys without a value are left out of the result, and an empty list gives an empty result,
    // unlike in titleData.
    for (const auto& key : r.keys)
        if (auto value = c_.db.readOnly(user, key)) result.data[key] = *value;
    return result;
}

json AccountOperations::titleData(const json& body) {
    auto r = readArgs<wire::KeysRequest>(body);
    checkList(r.keys, wire::kMaxListItems, "keys");
    std::map<std::string, std::string> all = c_.content.extraTitleData;
    // Set after the copy, so "Version" and "Deals" replace entries of the same name in
    // extraTitleData.
    all["Version"] = c_.content.version;
    json deals = json::array();
    for (const auto& d : c_.content.deals) deals.push_back(d.text());
    // The result maps text to text, so the array is packed into one string that the receiver has
    // to parse again.
    all["Deals"] = deals.dump();
    wire::DataResult result;
    // No keys means everything; otherwise unknown keys are silently left out.
    if (r.keys.empty()) {
        result.data = all;
    } else {
        for (const auto& key : r.keys)
            if (auto it = all.find(key); it != all.end()) result.data[key] = it->second;
    }
    return result;
}

}  // namespace hb
