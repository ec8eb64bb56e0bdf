// Friendships over backend tags. A friendship is two entries, one in each player's friend list,
// each with a tag seen from its owner: "requested" (the owner asked), "request" (the other asked),
// "friend" (both agreed). Changing one sends its two server-side writes back to back; of each pair
// only the write of the other player's entry reloads the list. One per client, a service beside
// Backend, whose account info gives the own backend id.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "protocol/backend/backend_wire.h"

namespace hb {

class World;
class Backend;
class Statistics;

class Friends {
  public:
    // The tag of an entry; none for one that cannot be read.
    enum class Status { friend_, request, requested, response, subscriber, none };
    static const char* StatusName(Status status);
    // A member name, or the decimal text of a value; none for anything else (case matters).
    static Status GetStatus(const std::string& text);
    // The first tag of an entry; none without tags.
    static Status StatusOf(const wire::FriendEntry& entry);

    Friends(World& world, Backend& backend, Statistics& statistics);
    ~Friends();
    Friends(const Friends&) = delete;
    Friends& operator=(const Friends&) = delete;

    // --- Changing friendships ---
    void SendFriendshipRequest(const std::string& id);
    // Player `id` asked the local player inside a room.
    void GetRuntimeFriendshipRequest(const std::string& id);
    void SendFriendshipResponse(const std::string& id, bool response);
    void RemoveFriendRequest(const std::string& newFriendId);
    void RemoveFriend(const std::string& backendId) { RemoveFriendRequest(backendId); }
    void SetFriendTag(const std::string& newId, const std::string& newFriendId, Status friendStatus);
    void GetFriendshipResponse(const std::string& id, bool response);
    void AddFriend(const std::string& name, Status status);

    // --- Loading ---
    void LoadFriends();

    // --- Queries, in list order ---
    bool IsFriend(const std::string& id) const { return firstTagIs(id, Status::friend_); }
    bool IsRequestReceived(const std::string& id) const { return firstTagIs(id, Status::request); }
    bool IsRequestSent(const std::string& id) const { return firstTagIs(id, Status::requested); }
    bool IsInFriendsList(const std::string& id) const;
    const wire::FriendEntry* GetFriend(const std::string& name) const;
    // By the profile's display name or the user name.
    std::optional<std::string> GetFriendAvatartURL(const std::string& name) const;
    std::optional<std::string> GetFriendBackendId(const std::string& name) const;
    // The same list, refilled on every call.
    const std::vector<std::string>& GetFriendsNames();
    int GetFriendsCount() const;
    int GetRequestsCount() const;

    Signal<> OnCompleteLoadFriends;
    Signal<> OnGetFriendshipRequest;
    Signal<> OnGetFriendshipResponse;
    Signal<> OnFriendRequestError;

    std::vector<wire::FriendEntry> friends;
    std::vector<std::string> names;
    std::vector<std::string> newFriendsNames;

  private:
    bool firstTagIs(const std::string& id, Status status) const;
    const wire::FriendEntry* byShownName(const std::string& name) const;
    std::string ownId() const;

    World& world_;
    Backend& backend_;
    Statistics& statistics_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb
