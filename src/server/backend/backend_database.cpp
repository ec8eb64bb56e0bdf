/*
 * Keeps accounts, balances, items, statistics and reward history in one SQLite file. Writes are
 * gathered in batches: the first WriteScope opens a transaction, each scope is a savepoint within
 * it, and commitBatch() makes them all durable at once. One operation can thus be undone without
 * losing the others, but its result is not final until the batch commits. Most methods share
 * cached prepared statements from query(), which have to be reset before a batch ends.
 */
#include "server/backend/backend_database.h"

#include <sqlite3.h>

#include "engine/core/random.h"
#include "server/backend/backend_error.h"

namespace hb {

namespace {
constexpr int kBusyTimeoutMs = 5000;
// Must stay longer than the one-day window that BackendContext::countReward() counts over, or
// pruning would delete rewards that still count.
constexpr int64_t kRewardHistorySeconds = 2 * 86400;

// Runs at every start, and IF NOT EXISTS leaves existing tables alone; a column changed here does
// not reach a database that already has the table. NOCASE makes names and emails unique regardless
// of ASCII case, so "Bob" and "bob" cannot both exist. The primary keys of promo_uses,
// consumed_deals, referrals and receipts hold each use to one row.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY,
  backend_id TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  display_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  avatar_url TEXT NOT NULL DEFAULT '',
  origination TEXT NOT NULL DEFAULT 'Organic',
  created INTEGER NOT NULL,
  last_login INTEGER NOT NULL DEFAULT 0,
  banned_until INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS balances(
  user INTEGER NOT NULL, code TEXT NOT NULL, amount INTEGER NOT NULL CHECK(amount >= 0),
  PRIMARY KEY(user, code)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS items(
  instance_id TEXT PRIMARY KEY, user INTEGER NOT NULL, item_id TEXT NOT NULL,
  annotation TEXT NOT NULL DEFAULT '', acquired INTEGER NOT NULL,
  unit_price INTEGER NOT NULL DEFAULT 0, currency TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS items_by_user ON items(user, item_id);
CREATE TABLE IF NOT EXISTS readonly_data(
  user INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY(user, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS statistics(
  name TEXT NOT NULL, user INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY(name, user)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS statistics_by_value ON statistics(name, value DESC, user);
CREATE TABLE IF NOT EXISTS friends(
  owner INTEGER NOT NULL, other INTEGER NOT NULL, tag TEXT NOT NULL,
  PRIMARY KEY(owner, other)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS friend_asks(
  asker INTEGER NOT NULL, target INTEGER NOT NULL, PRIMARY KEY(asker, target)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS promo_uses(
  code TEXT NOT NULL, user INTEGER NOT NULL, at INTEGER NOT NULL, PRIMARY KEY(code, user)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS consumed_deals(
  user INTEGER NOT NULL, deal INTEGER NOT NULL, PRIMARY KEY(user, deal)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS referrals(
  referred INTEGER PRIMARY KEY, referrer INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS receipts(
  transaction_id TEXT PRIMARY KEY, user INTEGER NOT NULL, product TEXT NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rewards(
  user INTEGER NOT NULL, kind TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS rewards_by_user ON rewards(user, kind, at);
CREATE TABLE IF NOT EXISTS reward_counters(
  user INTEGER NOT NULL, kind TEXT NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(user, kind)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS recovery(
  token_hash TEXT PRIMARY KEY, user INTEGER NOT NULL, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
)SQL";

// Reads by position, so a query handed to it must select these six columns in the same order, as
// items() and ownedItem() do.
wire::ItemInstance readItem(SQLite::Statement& q) {
    wire::ItemInstance i;
    i.instanceId = q.getColumn(0).getString();
    i.itemId = q.getColumn(1).getString();
    i.annotation = q.getColumn(2).getString();
    i.acquired = q.getColumn(3).getInt64();
    i.unitPrice = q.getColumn(4).getInt();
    i.currency = q.getColumn(5).getString();
    return i;
}

// userWhere() reads these columns by number; a new one belongs at the end, or the numbers there
// must move with it.
constexpr const char* kUserColumns =
    "SELECT id, backend_id, username, display_name, email, password_hash, avatar_url, origination, created, "
    "last_login, banned_until, deleted FROM users ";
}  // namespace

BackendDatabase::BackendDatabase(const std::string& path)
    : db_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs) {
    // With a write-ahead log, readers and the writer do not block each other. FULL syncs that log
    // at each commit, so a committed batch survives a power loss; operations sharing a batch also
    // share the cost of that sync.
    db_.exec("PRAGMA journal_mode=WAL");
    db_.exec("PRAGMA synchronous=FULL");
    db_.exec("PRAGMA foreign_keys=ON");
    createSchema();
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// halfway through an operation. The callback runs once per batch, when it opens, and not for later
// scopes that join it.
void BackendDatabase::beginWrite() {
    if (!batchOpen_) {
        db_.exec("BEGIN IMMEDIATE");
        batchOpen_ = true;
        if (batchOpened_) batchOpened_();
    }
    db_.exec("SAVEPOINT op");
    ++writes_;
}

// Lookups such as balance() stop at their first row and leave the cached statement open. An open
// one would keep its read transaction alive past the commit.
void BackendDatabase::resetStatements() {
    for (auto& [text, statement] : statements_) statement->reset();
}

void BackendDatabase::commitBatch() {
    if (!batchOpen_) return;
    // Cleared before the commit is tried, so that after a failed one the next beginWrite() starts
    // a new batch.
    batchOpen_ = false;
    resetStatements();
    try {
        db_.exec("COMMIT");
        ++commits_;
    } catch (...) {
        // Some failed commits leave the transaction open, while after others SQLite has already
        // rolled it back. Autocommit is 0 only while one is open, and a ROLLBACK without one would
        // fail and hide the first error.
        if (!db_.getHandle() || sqlite3_get_autocommit(db_.getHandle()) == 0) db_.exec("ROLLBACK");
        throw;
    }
}

WriteScope::WriteScope(BackendDatabase& db) : db_(db) {
    db_.beginWrite();
}

// Leaving the scope without commit(), as when an ApiError is thrown, goes back to the savepoint.
// ROLLBACK TO undoes the changes but keeps the savepoint itself, so RELEASE must follow to remove
// it. Nothing may escape a destructor, hence the catch.
WriteScope::~WriteScope() {
    if (done_) return;
    try {
        db_.resetStatements();
        db_.sql().exec("ROLLBACK TO op");
        db_.sql().exec("RELEASE op");
    } catch (const std::exception&) {
        // The batch itself is broken: its commit will fail and every answer of it reports that.
    }
}

// Folds the changes into the open batch; they reach the disk for good with commitBatch(). done_ is
// set last, so a RELEASE that throws still leads to the rollback in the destructor.
void WriteScope::commit() {
    db_.sql().exec("RELEASE op");
    done_ = true;
}

void BackendDatabase::createSchema() {
    db_.exec(kSchema);
}

// Prepares a text on first use and afterwards hands out the same statement. The reference is
// shared: asking for the same text again resets it, so rows must be copied out before then.
// Bindings outlive a reset, which is why they are cleared separately.
SQLite::Statement& BackendDatabase::query(const char* text) {
    auto& slot = statements_[text];
    if (!slot) {
        slot = std::make_unique<SQLite::Statement>(db_, text);
    } else {
        slot->reset();
        slot->clearBindings();
    }
    return *slot;
}

// Uses a statement of its own, finalised on return, instead of the cache. `where` is joined into
// the SQL and must be fixed text with one placeholder; only `value` may come from a request. Rows
// marked deleted are returned too, with the flag set.
std::optional<UserRow> BackendDatabase::userWhere(const char* where, const std::string& value) {
    SQLite::Statement q(db_, std::string(kUserColumns) + where);
    q.bind(1, value);
    if (!q.executeStep()) return std::nullopt;
    UserRow u;
    u.id = q.getColumn(0).getInt64();
    u.backendId = q.getColumn(1).getString();
    u.username = q.getColumn(2).getString();
    u.displayName = q.getColumn(3).getString();
    u.email = q.getColumn(4).getString();
    u.passwordHash = q.getColumn(5).getString();
    u.avatarUrl = q.getColumn(6).getString();
    u.origination = q.getColumn(7).getString();
    u.created = q.getColumn(8).getInt64();
    u.lastLogin = q.getColumn(9).getInt64();
    u.bannedUntil = q.getColumn(10).getInt64();
    u.deleted = q.getColumn(11).getInt() != 0;
    return u;
}

std::optional<UserRow> BackendDatabase::userById(int64_t id) {
    // The id is bound as text; SQLite converts it to a number for the comparison because the
    // column is an INTEGER.
    return userWhere("WHERE id = ?", std::to_string(id));
}
std::optional<UserRow> BackendDatabase::userByBackendId(const std::string& backendId) {
    return userWhere("WHERE backend_id = ?", backendId);
}
std::optional<UserRow> BackendDatabase::userByName(const std::string& username) {
    // Ignores ASCII case, as the column is declared NOCASE; the same goes for the display name and
    // email lookups.
    return userWhere("WHERE username = ?", username);
}
std::optional<UserRow> BackendDatabase::userByDisplayName(const std::string& name) {
    return userWhere("WHERE display_name = ?", name);
}
std::optional<UserRow> BackendDatabase::userByEmail(const std::string& email) {
    return userWhere("WHERE email = ?", email);
}

std::map<std::string, int64_t> BackendDatabase::balances(int64_t user) {
    auto& q = query("SELECT code, amount FROM balances WHERE user = ?");
    q.bind(1, user);
    std::map<std::string, int64_t> out;
    while (q.executeStep()) out[q.getColumn(0).getString()] = q.getColumn(1).getInt64();
    return out;
}

// A currency the player never held has no row and counts as 0.
int64_t BackendDatabase::balance(int64_t user, const std::string& code) {
    auto& q = query("SELECT amount FROM balances WHERE user = ? AND code = ?");
    q.bind(1, user);
    q.bind(2, code);
    return q.executeStep() ? q.getColumn(0).getInt64() : 0;
}

int64_t BackendDatabase::addBalance(int64_t user, const std::string& code, int64_t delta) {
    // Check and charge are one statement, so the balance cannot drop below zero between them. With
    // 30 in the account and a delta of -50, amount + ?1 is -20, no row matches, nothing is
    // returned and the call throws. A missing row ends the same way.
    if (delta < 0) {
        auto& q = query(
            "UPDATE balances SET amount = amount + ?1 WHERE user = ?2 AND code = ?3 AND amount + ?1 >= 0 "
            "RETURNING amount");
        q.bind(1, delta);
        q.bind(2, user);
        q.bind(3, code);
        if (!q.executeStep()) throw ApiError(BackendError::InsufficientFunds, "Insufficient funds");
        int64_t result = q.getColumn(0).getInt64();
        // Steps the statement to its end. SQLite refuses to open or release a savepoint while a
        // write statement is unfinished, so stopping at the returned row would break the
        // WriteScope around it.
        while (q.executeStep()) {
        }
        return result;
    }
    // Creates the row or adds to it: 50 on a missing row gives 50, and a further 25 gives 75.
    // `excluded` stands for the row the insert tried to add.
    auto& q = query(
        "INSERT INTO balances(user, code, amount) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(user, code) DO UPDATE SET amount = amount + excluded.amount RETURNING amount");
    q.bind(1, user);
    q.bind(2, code);
    q.bind(3, delta);
    q.executeStep();
    int64_t result = q.getColumn(0).getInt64();
    while (q.executeStep()) {
    }
    return result;
}

// Eight random bytes become 16 hex digits, high half first: 0xA7 gives "A7". Uniqueness rests on
// chance, backed by the primary key of the items table, which rejects a repeat.
std::string BackendDatabase::newId(RandomBytes& random) {
    uint8_t bytes[8];
    random.fill(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

wire::ItemInstance BackendDatabase::grantItem(int64_t user, const std::string& itemId,
                                              const std::string& annotation, int unitPrice,
                                              const std::string& currency, int64_t now) {
    // Filled by position in the order of the wire struct, which differs from the column order
    // below. random_ must be set before the first grant.
    wire::ItemInstance i{itemId, newId(*random_), annotation, currency, now, unitPrice};
    auto& q = query(
        "INSERT INTO items(instance_id, user, item_id, annotation, acquired, unit_price, currency) "
        "VALUES(?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, i.instanceId);
    q.bind(2, user);
    q.bind(3, itemId);
    q.bind(4, annotation);
    q.bind(5, now);
    q.bind(6, unitPrice);
    q.bind(7, currency);
    q.exec();
    return i;
}

// Items of one grant share the same second, so rowid breaks the tie and keeps them in the order
// they were added.
std::vector<wire::ItemInstance> BackendDatabase::items(int64_t user) {
    auto& q = query(
        "SELECT instance_id, item_id, annotation, acquired, unit_price, currency FROM items WHERE user = ? "
        "ORDER BY acquired, rowid");
    q.bind(1, user);
    std::vector<wire::ItemInstance> out;
    while (q.executeStep()) out.push_back(readItem(q));
    return out;
}

// The owner is part of the condition, so another player's item looks the same as one that does not
// exist.
std::optional<wire::ItemInstance> BackendDatabase::ownedItem(int64_t user, const std::string& instanceId) {
    auto& q = query(
        "SELECT instance_id, item_id, annotation, acquired, unit_price, currency FROM items "
        "WHERE instance_id = ? AND user = ?");
    q.bind(1, instanceId);
    q.bind(2, user);
    if (!q.executeStep()) return std::nullopt;
    return readItem(q);
}

// Does not look at the owner, so the caller has to establish that first, for example with
// ownedItem(). An unknown id deletes nothing and raises no error.
void BackendDatabase::removeItem(const std::string& instanceId) {
    auto& q = query("DELETE FROM items WHERE instance_id = ?");
    q.bind(1, instanceId);
    q.exec();
}

bool BackendDatabase::ownsItemId(int64_t user, const std::string& itemId) {
    auto& q = query("SELECT 1 FROM items WHERE user = ? AND item_id = ? LIMIT 1");
    q.bind(1, user);
    q.bind(2, itemId);
    return q.executeStep();
}

// A missing key gives nullopt, which differs from a key stored with an empty value.
std::optional<std::string> BackendDatabase::readOnly(int64_t user, const std::string& key) {
    auto& q = query("SELECT value FROM readonly_data WHERE user = ? AND key = ?");
    q.bind(1, user);
    q.bind(2, key);
    if (!q.executeStep()) return std::nullopt;
    return q.getColumn(0).getString();
}

void BackendDatabase::setReadOnly(int64_t user, const std::string& key, const std::string& value) {
    auto& q = query(
        "INSERT INTO readonly_data(user, key, value) VALUES(?, ?, ?) "
        "ON CONFLICT(user, key) DO UPDATE SET value = excluded.value");
    q.bind(1, user);
    q.bind(2, key);
    q.bind(3, value);
    q.exec();
}

// Adds to the value and does not replace it; the first report creates the row with `delta` as its
// value.
void BackendDatabase::addStatistic(int64_t user, const std::string& name, int64_t delta) {
    auto& q = query(
        "INSERT INTO statistics(name, user, value) VALUES(?, ?, ?) "
        "ON CONFLICT(name, user) DO UPDATE SET value = value + excluded.value");
    q.bind(1, name);
    q.bind(2, user);
    q.bind(3, delta);
    q.exec();
}

std::map<std::string, int64_t> BackendDatabase::statistics(int64_t user) {
    auto& q = query("SELECT name, value FROM statistics WHERE user = ?");
    q.bind(1, user);
    std::map<std::string, int64_t> out;
    while (q.executeStep()) out[q.getColumn(0).getString()] = q.getColumn(1).getInt64();
    return out;
}

// Strictly later than `since`, so a reward exactly as old as the window no longer counts.
int BackendDatabase::rewardCount(int64_t user, const std::string& kind, int64_t since) {
    auto& q = query("SELECT count(*) FROM rewards WHERE user = ? AND kind = ? AND at > ?");
    q.bind(1, user);
    q.bind(2, kind);
    q.bind(3, since);
    q.executeStep();
    return q.getColumn(0).getInt();
}

int64_t BackendDatabase::lastReward(int64_t user, const std::string& kind) {
    auto& q = query("SELECT max(at) FROM rewards WHERE user = ? AND kind = ?");
    q.bind(1, user);
    q.bind(2, kind);
    q.executeStep();
    // max() over no rows still returns one row, holding NULL. It becomes 0, which countReward()
    // takes as no earlier reward.
    return q.getColumn(0).isNull() ? 0 : q.getColumn(0).getInt64();
}

// Prunes only this user's old rows of this kind, then adds the new one. The table stays small
// without a separate clean-up, and the latest reward is there for lastReward() however long ago it
// was.
void BackendDatabase::recordReward(int64_t user, const std::string& kind, int64_t now) {
    auto& prune = query("DELETE FROM rewards WHERE user = ? AND kind = ? AND at < ?");
    prune.bind(1, user);
    prune.bind(2, kind);
    prune.bind(3, now - kRewardHistorySeconds);
    prune.exec();
    auto& q = query("INSERT INTO rewards(user, kind, at) VALUES(?, ?, ?)");
    q.bind(1, user);
    q.bind(2, kind);
    q.bind(3, now);
    q.exec();
}

}  // namespace hb
