// The backend's SQLite store: accounts, balances, item instances, player data, statistics,
// friendships and the records that make each reward or code count once. WAL with synchronous=FULL,
// so a committed change survives a crash of the server or the machine. Single-threaded: only the
// service's event loop touches it.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/backend/backend_wire.h"

namespace hb {

struct UserRow {
    int64_t id = 0;
    std::string backendId, username, displayName, email, passwordHash, avatarUrl, origination;
    int64_t created = 0, lastLogin = 0, bannedUntil = 0;
    bool deleted = false;
};

// Writes are grouped: the first write after a commit opens one transaction for all the writes
// that follow on this turn of the event loop, and the service commits it (one sync) before it
// sends any of their answers. Each operation is a savepoint inside it, so it applies whole or
// not at all, and nothing is acknowledged before it is on disk.
class BackendDatabase {
  public:
    explicit BackendDatabase(const std::string& path);

    SQLite::Database& sql() { return db_; }
    // A cached prepared statement, reset and unbound. Not reentrant: one use at a time per text.
    SQLite::Statement& query(const char* text);

    std::optional<UserRow> userById(int64_t id);
    std::optional<UserRow> userByBackendId(const std::string& backendId);
    std::optional<UserRow> userByName(const std::string& username);  // case-insensitive
    std::optional<UserRow> userByDisplayName(const std::string& name);
    std::optional<UserRow> userByEmail(const std::string& email);

    std::map<std::string, int64_t> balances(int64_t user);
    int64_t balance(int64_t user, const std::string& code);
    // Adds `delta` (may be negative); throws ApiError InsufficientFunds when the balance would
    // fall below zero. Returns the new balance.
    int64_t addBalance(int64_t user, const std::string& code, int64_t delta);

    wire::ItemInstance grantItem(int64_t user, const std::string& itemId, const std::string& annotation,
                                 int unitPrice, const std::string& currency, int64_t now);
    std::vector<wire::ItemInstance> items(int64_t user);
    std::optional<wire::ItemInstance> ownedItem(int64_t user, const std::string& instanceId);
    void removeItem(const std::string& instanceId);
    bool ownsItemId(int64_t user, const std::string& itemId);

    std::optional<std::string> readOnly(int64_t user, const std::string& key);
    void setReadOnly(int64_t user, const std::string& key, const std::string& value);

    void addStatistic(int64_t user, const std::string& name, int64_t delta);
    std::map<std::string, int64_t> statistics(int64_t user);

    // Reward bookkeeping: counts of `kind` since `since`, the time of the last one, and a new one.
    int rewardCount(int64_t user, const std::string& kind, int64_t since);
    int64_t lastReward(int64_t user, const std::string& kind);
    void recordReward(int64_t user, const std::string& kind, int64_t now);

    // 16 upper-case hex digits from `random`, for backend ids and instance ids.
    std::string newId(class RandomBytes& random);
    void setIdSource(class RandomBytes* random) { random_ = random; }

    // The batch: opened by the first WriteScope, committed by the service.
    bool batchOpen() const { return batchOpen_; }
    void setBatchOpened(std::function<void()> callback) { batchOpened_ = std::move(callback); }
    void commitBatch();      // throws SQLite::Exception; the batch is rolled back then
    void resetStatements();  // ends every cached statement, before a commit or rollback
    // Commits made and operations written since the start, for the bench.
    int64_t commits() const { return commits_; }
    int64_t writes() const { return writes_; }

  private:
    friend class WriteScope;
    void beginWrite();
    void createSchema();
    std::optional<UserRow> userWhere(const char* sql, const std::string& value);

    SQLite::Database db_;
    std::unordered_map<const char*, std::unique_ptr<SQLite::Statement>> statements_;
    class RandomBytes* random_ = nullptr;
    bool batchOpen_ = false;
    int64_t commits_ = 0, writes_ = 0;
    std::function<void()> batchOpened_;
};

// One operation's writes: applied whole when commit() is called, undone otherwise.
class WriteScope {
  public:
    explicit WriteScope(BackendDatabase& db);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void commit();

  private:
    BackendDatabase& db_;
    bool done_ = false;
};

}  // namespace hb
