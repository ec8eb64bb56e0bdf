/*
 * Shared steps of the backend operations: fair random draws, paying out grants, limiting rewards,
 * and turning user rows into wire records. The methods keep no state of their own and work through
 * the references in BackendContext. Refusals are thrown as ApiError, and the methods that write
 * expect the caller to have opened a WriteScope, so that a throw can undo the operation as a
 * whole.
 */
#include "server/backend/backend_context.h"

#include <numeric>

namespace hb {

// Draws again when x falls in the incomplete last stretch of the 64-bit range. For bound 10,
// UINT64_MAX % 10 is 5, so the limit is a multiple of ten and only the top six values are redrawn.
// A bound of 0 or 1 gives 0 without using randomness.
uint64_t BackendContext::uniform(uint64_t bound) {
    if (bound <= 1) return 0;
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    for (;;) {
        uint64_t x;
        random.fill(reinterpret_cast<uint8_t*>(&x), sizeof x);
        if (x < limit) return x % bound;
    }
}

// Walks the weights, taking each off r until r falls inside one. With {3, 1} the total is 4: r of
// 0 to 2 picks index 0, and 3 leaves 0 and picks index 1. Both loops must raise weights to 1
// alike, or r could run past the end. The list must not be empty.
size_t BackendContext::pickWeighted(const std::vector<int>& weights) {
    uint64_t total = 0;
    for (int w : weights) total += static_cast<uint64_t>(std::max(w, 1));
    uint64_t r = uniform(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        uint64_t w = static_cast<uint64_t>(std::max(weights[i], 1));
        if (r < w) return i;
        r -= w;
    }
    return weights.size() - 1;
}

std::vector<wire::ItemInstance> BackendContext::applyGrant(int64_t user, const Grant& grant,
                                                           const std::string& annotation) {
    // Zero amounts are skipped, so they create no balance row. Items are recorded with price 0 and
    // no currency, as they were not bought.
    for (const auto& [code, amount] : grant.currencies)
        if (amount) db.addBalance(user, code, amount);
    std::vector<wire::ItemInstance> out;
    for (const auto& id : grant.items) out.push_back(db.grantItem(user, id, annotation, 0, "", now()));
    return out;
}

// The day is a sliding window of 86400 seconds, not a calendar day. With perDay 3, a fourth reward
// is refused until the oldest of the three is a full day old. A `last` of 0 means there was none
// yet, so the spacing check is skipped.
void BackendContext::countReward(int64_t user, const std::string& kind, const RewardLimit& limit) {
    constexpr int64_t kDay = 86400;
    int64_t t = now();
    int64_t last = db.lastReward(user, kind);
    if (last && t - last < limit.minSecondsApart)
        throw ApiError(BackendError::LimitReached, kind + " reported too soon after the last one");
    if (db.rewardCount(user, kind, t - kDay) >= limit.perDay)
        throw ApiError(BackendError::LimitReached, kind + " over the daily limit");
    db.recordReward(user, kind, t);
}

wire::AccountInfo BackendContext::accountInfo(const UserRow& u) {
    wire::AccountInfo info;
    info.username = u.username;
    info.backendId = u.backendId;
    info.created = u.created;
    info.title = {u.displayName, u.avatarUrl, u.origination, u.created, u.lastLogin};
    return info;
}

// Leaves out the username, email and password hash of the row. Statistics cost a further query and
// are read only on request.
wire::PlayerProfile BackendContext::profile(const UserRow& u, bool withStatistics) {
    wire::PlayerProfile p;
    p.backendId = u.backendId;
    p.displayName = u.displayName;
    p.avatarUrl = u.avatarUrl;
    p.created = u.created;
    p.lastLogin = u.lastLogin;
    p.bannedUntil = u.bannedUntil;
    if (withStatistics) p.statistics = db.statistics(u.id);
    return p;
}

UserRow BackendContext::requireUser(int64_t id) {
    auto u = db.userById(id);
    if (!u) throw ApiError(BackendError::NotLoggedIn, "the account is gone");
    return *u;
}

// Counts bytes, not characters, so UTF-8 text with accents reaches the limit sooner. A text of
// exactly maxBytes passes.
void checkText(const std::string& text, size_t maxBytes, const char* field) {
    if (text.size() > maxBytes)
        throw ApiError(BackendError::RequestTooLarge, std::string(field) + " is too long");
}

void checkList(const std::vector<std::string>& list, size_t maxItems, const char* field) {
    if (list.size() > maxItems)
        throw ApiError(BackendError::RequestTooLarge, std::string(field) + " is too long");
    for (const auto& s : list) checkText(s, wire::kMaxTextBytes, field);
}

}  // namespace hb
