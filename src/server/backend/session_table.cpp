/*
 * Keeps login tickets in a map under one mutex. A ticket lives for a fixed time after its last
 * use, as both lookups push its expiry forward; stale ones go when find() meets them or in a sweep
 * that create() runs now and then.
 */
#include "server/backend/session_table.h"

#include "engine/core/random.h"

namespace hb {

namespace {
constexpr size_t kTicketBytes = 32;
constexpr size_t kPruneEvery = 1024;
}  // namespace

std::string SessionTable::create(int64_t user, std::string userName, double now) {
    uint8_t bytes[kTicketBytes];
    random_.fill(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string ticket;
    for (uint8_t b : bytes) {
        // High half first: byte 0xAF becomes "af", and 32 bytes make a ticket of 64 characters.
        ticket += kHex[b >> 4];
        ticket += kHex[b & 15];
    }
    std::lock_guard lock(mutex_);
    // Every 1024th login pays for a full sweep, which removes tickets that nobody presents again.
    if (++createdSincePrune_ >= kPruneEvery) {
        createdSincePrune_ = 0;
        for (auto it = sessions_.begin(); it != sessions_.end();)
            it = it->second.expires < now ? sessions_.erase(it) : std::next(it);
    }
    sessions_[ticket] = {user, std::move(userName), now + lifetime_};
    return ticket;
}

std::optional<int64_t> SessionTable::find(const std::string& ticket, double now) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(ticket);
    if (it == sessions_.end()) return std::nullopt;
    if (it->second.expires < now) {
        sessions_.erase(it);
        return std::nullopt;
    }
    it->second.expires = now + lifetime_;
    return it->second.user;
}

std::optional<std::string> SessionTable::userName(std::string_view ticket, double now) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(std::string(ticket));
    if (it == sessions_.end() || it->second.expires < now) return std::nullopt;
    it->second.expires = now + lifetime_;
    return it->second.userName;
}

void SessionTable::dropUser(int64_t user) {
    std::lock_guard lock(mutex_);
    // The map is keyed by ticket, so finding all of a user's sessions takes a full scan.
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = it->second.user == user ? sessions_.erase(it) : std::next(it);
}

}  // namespace hb
