/*
 * Handles friend lists, leaderboards and the views of other players' accounts. A friendship is two
 * rows, one per owner, each with its own tag, while friend_asks separately records who really
 * asked whom. That second table is what setFriendStatus() consults before it lets a player accept,
 * because tags can also be written by the other side. Changes to friends and asks run inside a
 * WriteScope that the public methods open; the private helpers rely on it.
 */
#include "server/backend/social_operations.h"

namespace hb {

namespace {
using nlohmann::json;
constexpr const char* kFriend = "friend";
constexpr const char* kRequest = "request";      // the other player asked the owner
constexpr const char* kRequested = "requested";  // the owner asked the other player
constexpr size_t kMaxReferralsPage = 10;
}  // namespace

UserRow SocialOperations::userByBackendId(const std::string& backendId) {
    checkText(backendId, wire::kMaxTextBytes, "backendId");
    auto u = c_.db.userByBackendId(backendId);
    if (!u || u->deleted) throw ApiError(BackendError::NotFound, "no such player");
    return *u;
}

std::string SocialOperations::tagOf(int64_t owner, int64_t other) {
    auto& q = c_.db.query("SELECT tag FROM friends WHERE owner = ? AND other = ?");
    q.bind(1, owner);
    q.bind(2, other);
    // An empty string means there is no entry, which writeTag() uses to tell a new row from a
    // changed one.
    return q.executeStep() ? q.getColumn(0).getString() : std::string();
}

void SocialOperations::writeTag(int64_t owner, int64_t other, const std::string& tag) {
    std::string current = tagOf(owner, other);
    if (current == kFriend) return;  // a friendship is not undone by a late request
    // Only a new row is held against the limit, so with a full list a waiting request can still be
    // turned into a friendship.
    if (current.empty()) {
        auto& count = c_.db.query("SELECT count(*) FROM friends WHERE owner = ?");
        count.bind(1, owner);
        count.executeStep();
        if (count.getColumn(0).getInt() >= c_.content.limits.friendsMax)
            throw ApiError(BackendError::LimitReached, "the friend list is full");
    }
    auto& q = c_.db.query(
        "INSERT INTO friends(owner, other, tag) VALUES(?, ?, ?) "
        "ON CONFLICT(owner, other) DO UPDATE SET tag = excluded.tag");
    q.bind(1, owner);
    q.bind(2, other);
    q.bind(3, tag);
    q.exec();
}

void SocialOperations::recordAsk(int64_t asker, int64_t target) {
    auto& q = c_.db.query("INSERT OR IGNORE INTO friend_asks(asker, target) VALUES(?, ?)");
    q.bind(1, asker);
    q.bind(2, target);
    q.exec();
}

bool SocialOperations::asked(int64_t asker, int64_t target) {
    auto& q = c_.db.query("SELECT 1 FROM friend_asks WHERE asker = ? AND target = ?");
    q.bind(1, asker);
    q.bind(2, target);
    return q.executeStep();
}

json SocialOperations::friendsList(int64_t user) {
    // The statement belongs to this call because the loop runs further lookups while it is still
    // being stepped.
    SQLite::Statement q(c_.db.sql(), "SELECT other, tag FROM friends WHERE owner = ? ORDER BY other");
    q.bind(1, user);
    wire::FriendsResult result;
    while (q.executeStep()) {
        auto other = c_.db.userById(q.getColumn(0).getInt64());
        if (!other || other->deleted) continue;
        wire::FriendEntry entry;
        entry.backendId = other->backendId;
        entry.username = other->username;
        entry.displayName = other->displayName;
        entry.tags = {q.getColumn(1).getString()};
        entry.profile = c_.profile(*other, true);
        result.friends.push_back(std::move(entry));
    }
    return result;
}

json SocialOperations::addFriend(int64_t user, const json& body) {
    auto request = readArgs<wire::AddFriendRequest>(body);
    checkText(request.friendUsername, wire::kMaxTextBytes, "friendUsername");
    auto other = c_.db.userByName(request.friendUsername);
    if (!other || other->deleted) throw ApiError(BackendError::AccountNotFound, "no such player");
    if (other->id == user) throw ApiError(BackendError::NotAllowed, "one cannot befriend oneself");
    WriteScope tx(c_.db);
    // Asking back is not accepting. If A asked B and B then calls this for A, B's entry turns from
    // "request" to "requested" and A's the other way round, and both asks are on record; "friend"
    // is written only through setFriendStatus().
    recordAsk(user, other->id);
    writeTag(user, other->id, kRequested);
    writeTag(other->id, user, kRequest);
    tx.commit();
    return json::object();
}

json SocialOperations::setFriendStatus(int64_t caller, const json& args) {
    auto request = readArgs<wire::SetFriendStatusArgs>(args);
    UserRow owner = userByBackendId(request.id);
    UserRow other = userByBackendId(request.friendId);
    if (owner.id == other.id) throw ApiError(BackendError::NotAllowed, "one cannot befriend oneself");
    if (owner.id != caller && other.id != caller)
        throw ApiError(BackendError::NotAllowed, "only one of the two players may write their entries");
    // Either player's entry may be written, so the partner is whichever of the two is not the
    // caller.
    int64_t partner = owner.id == caller ? other.id : owner.id;
    const std::string& tag = request.tag;
    WriteScope tx(c_.db);
    if (tag == kFriend) {
        // Accepting needs a request that the partner made through a call of their own.
        if (!asked(partner, caller))
            throw ApiError(BackendError::NotAllowed, "the other player has not asked");
    } else if (tag == kRequested || tag == kRequest) {
        // "I asked you" written to either entry is the caller's own request; the mirrored forms are
        // the receiver writing down a request heard in a room, which grants nothing by itself.
        bool callerAsks = (owner.id == caller) == (tag == kRequested);
        if (callerAsks) recordAsk(caller, partner);
    } else {
        // The tag is client text, so at most 32 bytes of it are echoed.
        throw ApiError(BackendError::InvalidRequest, "unknown friend tag " + tag.substr(0, 32));
    }
    writeTag(owner.id, other.id, tag);
    tx.commit();
    return json::object();
}

json SocialOperations::removeFriend(int64_t caller, const json& args) {
    auto request = readArgs<wire::RemoveFriendArgs>(args);
    UserRow other = userByBackendId(request.friendId);
    WriteScope tx(c_.db);
    // The asks go in both directions along with the entries. If one stayed behind, the other
    // player could restore the friendship by accepting an old request.
    for (const char* sql :
         {"DELETE FROM friends WHERE (owner = ?1 AND other = ?2) OR (owner = ?2 AND other = ?1)",
          "DELETE FROM friend_asks WHERE (asker = ?1 AND target = ?2) OR (asker = ?2 AND target = ?1)"}) {
        auto& q = c_.db.query(sql);
        q.bind(1, caller);
        q.bind(2, other.id);
        q.exec();
    }
    tx.commit();
    return json::object();
}

json SocialOperations::leaderboard(const json& body) {
    auto request = readArgs<wire::LeaderboardRequest>(body);
    checkText(request.statistic, wire::kMaxTextBytes, "statistic");
    // A negative size becomes 0 and an oversized one the maximum, so odd paging values give a
    // short or empty page, not an error.
    int max = std::clamp(request.max, 0, wire::kMaxLeaderboardEntries);
    int start = std::max(request.start, 0);
    // Ties are ordered by user id, which keeps equal scores from changing places between one page
    // and the next.
    auto& q = c_.db.query(
        "SELECT user, value FROM statistics WHERE name = ? ORDER BY value DESC, user LIMIT ? OFFSET ?");
    q.bind(1, request.statistic);
    q.bind(2, max);
    q.bind(3, start);
    // Rows are copied out first, so the lookups below run after the statement has been stepped to
    // its end.
    std::vector<std::pair<int64_t, int64_t>> rows;
    while (q.executeStep()) rows.emplace_back(q.getColumn(0).getInt64(), q.getColumn(1).getInt64());
    wire::LeaderboardResult result;
    int position = start;
    for (const auto& [id, value] : rows) {
        auto u = c_.db.userById(id);
        if (!u) continue;
        // Positions count from zero: a page with start 10 begins at position 10. A row without a
        // user is skipped before the increment and leaves no gap in the numbering.
        result.entries.push_back({position++, u->backendId, u->displayName, value, c_.profile(*u, false)});
    }
    return result;
}

json SocialOperations::playerProfile(const json& args) {
    auto request = readArgs<wire::GetPlayerProfileArgs>(args);
    UserRow u = userByBackendId(request.request.backendId);
    wire::CombinedPlayerInfo info;
    info.profile = c_.profile(u, false);
    info.username = u.username;
    info.inventory = c_.db.items(u.id);
    info.currencies["XP"] = c_.db.balance(u.id, "XP");  // another player's gold and silver stay private
    // Only these three keys are shown to other players; others, such as ConsumedDeals, stay out. A
    // key without a value is left out of the answer.
    for (const char* key : {"Referrals", "Activity", "Status"})
        if (auto value = c_.db.readOnly(u.id, key)) info.readOnlyData[key] = *value;
    return info;
}

json SocialOperations::loadReferrals(const json& args) {
    auto request = readArgs<wire::LoadReferralsArgs>(args);
    checkList(request.referrals, kMaxReferralsPage, "referrals");
    json out = json::array();
    for (const auto& id : request.referrals) {
        auto u = c_.db.userByBackendId(id);
        // Unknown and deleted ids are dropped silently, so the answer can be shorter than the
        // request and must not be matched to it by index.
        if (u && !u->deleted) out.push_back(c_.accountInfo(*u));
    }
    return out;
}

}  // namespace hb
