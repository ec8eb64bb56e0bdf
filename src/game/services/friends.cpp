/*
 * Answers questions about the player's friends from a local copy of the backend's list, and
 * changes friendships only through backend calls. A change never edits that copy: a successful
 * removal, or a successful write to another player's entry, calls LoadFriends, which replaces the
 * whole list and then raises OnCompleteLoadFriends. The queries therefore show the state of the
 * last successful load. Backend callbacks hold a weak reference to alive_ and return before
 * touching the object if it has been destroyed meanwhile.
 */
#include "game/services/friends.h"

#include "engine/scene/world.h"
#include "game/foundation/statistics.h"
#include "game/services/backend.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {
using nlohmann::json;
// Indexed by the value of Status, so the order here must follow the enum. StatusName sends these
// texts to the backend and GetStatus reads them back.
constexpr const char* kStatusNames[] = {"friend", "request", "requested", "response", "subscriber", "none"};
constexpr int kStatusCount = 6;
}  // namespace

const char* Friends::StatusName(Status status) {
    int i = static_cast<int>(status);
    return i >= 0 && i < kStatusCount ? kStatusNames[i] : "none";
}

Friends::Status Friends::GetStatus(const std::string& text) {
    // Accepts both forms of a tag: "request" and "1" both give Status::request, while "Request"
    // and "01" give none.
    for (int i = 0; i < kStatusCount; ++i)
        if (text == kStatusNames[i] || text == std::to_string(i)) return static_cast<Status>(i);
    return Status::none;
}

Friends::Status Friends::StatusOf(const wire::FriendEntry& entry) {
    return entry.tags.empty() ? Status::none : GetStatus(entry.tags.front());
}

Friends::Friends(World& world, Backend& backend, Statistics& statistics)
    : world_(world), backend_(backend), statistics_(statistics) {}
Friends::~Friends() = default;

// Empty while the backend has no player id.
std::string Friends::ownId() const {
    return backend_.GetPlayerId().value_or(std::string());
}

void Friends::SendFriendshipRequest(const std::string& id) {
    // The own entry is written first because only the other player's write, sent second, triggers
    // the reload.
    SetFriendTag(ownId(), id, Status::requested);
    SetFriendTag(id, ownId(), Status::request);
}

void Friends::GetRuntimeFriendshipRequest(const std::string& id) {
    // Raised before the writes are sent, so listeners run while the friends list still lacks this
    // request.
    OnGetFriendshipRequest.raise();
    SetFriendTag(ownId(), id, Status::request);
    SetFriendTag(id, ownId(), Status::requested);
}

void Friends::SendFriendshipResponse(const std::string& id, bool response) {
    if (!response) {
        // A refusal removes the entry instead of tagging it, and returns before the acceptance is
        // counted.
        statistics_.DeclineFriendship();
        return RemoveFriendRequest(id);
    }
    statistics_.AcceptFriendship();
    SetFriendTag(ownId(), id, Status::friend_);
    SetFriendTag(id, ownId(), Status::friend_);
}

void Friends::RemoveFriendRequest(const std::string& newFriendId) {
    std::weak_ptr<int> alive = alive_;
    backend_.client().executeFunction(
        nullptr, wire::fn::RemoveFriend, json(wire::RemoveFriendArgs{newFriendId}),
        [this, alive](const online::BackendResult<json>& r) {
            if (alive.expired()) return;
            // A failure ends the menu's waiting as any failed friendship change does.
            if (!r.ok()) return OnFriendRequestError.raise();
            LoadFriends();
        },
        true);
}

void Friends::SetFriendTag(const std::string& newId, const std::string& newFriendId, Status friendStatus) {
    std::weak_ptr<int> alive = alive_;
    // Decided when the call is sent, not when it is answered. For a pair of writes this gives one
    // reload instead of two.
    bool reload = newId != ownId();
    backend_.client().executeFunction(
        nullptr, wire::fn::SetFriendStatus,
        json(wire::SetFriendStatusArgs{newId, newFriendId, StatusName(friendStatus)}),
        [this, alive, reload](const online::BackendResult<json>& r) {
            if (alive.expired()) return;
            // Each failed write raises the error on its own, so a pair that fails twice raises it
            // twice.
            if (!r.ok()) return OnFriendRequestError.raise();
            if (reload) LoadFriends();
        },
        true);
}

void Friends::GetFriendshipResponse(const std::string&, bool) {
    OnGetFriendshipResponse.raise();
}

void Friends::AddFriend(const std::string& name, Status) {
    // Only notes the name, duplicates included; the friends list itself changes with a later
    // LoadFriends.
    newFriendsNames.push_back(name);
    backend_.client().addFriend(nullptr, name, {});
}

void Friends::LoadFriends() {
    std::weak_ptr<int> alive = alive_;
    backend_.client().friendsList(nullptr,
                                  [this, alive](const online::BackendResult<wire::FriendsResult>& r) {
                                      if (alive.expired()) return;
                                      // On failure the previously loaded list stays in place, and
                                      // the error signal is raised before the log entry is
                                      // written.
                                      if (!r.ok()) {
                                          OnFriendRequestError.raise();
                                          return world_.log().error("Cant load friends");
                                      }
                                      // Replaces every entry, so pointers handed out earlier by
                                      // GetFriend must not be kept across a load.
                                      friends = r.value.friends;
                                      OnCompleteLoadFriends.raise();
                                  });
}

bool Friends::firstTagIs(const std::string& id, Status status) const {
    for (const auto& f : friends)
        if (f.backendId == id && StatusOf(f) == status) return true;
    return false;
}

bool Friends::IsInFriendsList(const std::string& id) const {
    for (const auto& f : friends)
        if (f.backendId == id) return true;
    return false;
}

const wire::FriendEntry* Friends::GetFriend(const std::string& name) const {
    for (const auto& f : friends)
        if (f.username == name) return &f;
    return nullptr;
}

// Both names are tested entry by entry, so an earlier friend's display name wins over a later
// friend's user name.
const wire::FriendEntry* Friends::byShownName(const std::string& name) const {
    for (const auto& f : friends)
        if (f.profile.displayName == name || f.username == name) return &f;
    return nullptr;
}

std::optional<std::string> Friends::GetFriendAvatartURL(const std::string& name) const {
    if (const auto* f = byShownName(name)) return f->profile.avatarUrl;
    return {};
}

std::optional<std::string> Friends::GetFriendBackendId(const std::string& name) const {
    if (const auto* f = byShownName(name)) return f->backendId;
    return {};
}

const std::vector<std::string>& Friends::GetFriendsNames() {
    // The vector is a member returned by reference: the next call overwrites what an earlier
    // caller still holds.
    names.clear();
    for (const auto& f : friends)
        if (StatusOf(f) == Status::friend_) names.push_back(f.username);
    return names;
}

int Friends::GetFriendsCount() const {
    int n = 0;
    // The comparison adds 1 or 0, so pending requests and other tags are not counted as friends.
    for (const auto& f : friends) n += StatusOf(f) == Status::friend_;
    return n;
}

int Friends::GetRequestsCount() const {
    int n = 0;
    for (const auto& f : friends) n += StatusOf(f) == Status::request;
    return n;
}

}  // namespace hb
