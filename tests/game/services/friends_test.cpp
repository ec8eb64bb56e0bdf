// Friendships between two real clients over the real backend: a request shows on both sides, an
// acceptance makes both friends, a decline or a removal clears both entries; the tag reads as the
// menu expects, and a failed write is reported.
#include <gtest/gtest.h>

#include "services_rig.h"

namespace hb::test {
namespace {

using Status = Friends::Status;

// A client's list shows what the other side wrote only after it is loaded again, so each check of
// a passive player needs this step first. The loads are started together and finished by a single
// settle.
void reload(ServicesRig& rig, std::initializer_list<Player*> players) {
    for (Player* p : players) p->friends->LoadFriends();
    rig.settle();
}

TEST(Friends, RequestAcceptDeclineAndRemove) {
    ServicesRig rig;
    Player& a = rig.login("anna");
    Player& b = rig.login("joanna");

    // This counter runs through the whole test: it must still be 0 after the request, the
    // acceptance, the removal and the decline, and rises only in the last step.
    int errors = 0;
    auto err = a.friends->OnFriendRequestError.subscribe([&] { ++errors; });
    a.friends->SendFriendshipRequest(b.id());
    rig.settle();
    reload(rig, {&b});
    EXPECT_TRUE(a.friends->IsRequestSent(b.id())) << "A's list was reloaded by the write of B's entry";
    EXPECT_TRUE(b.friends->IsRequestReceived(a.id()));
    EXPECT_EQ(b.friends->GetRequestsCount(), 1);
    EXPECT_EQ(b.friends->GetFriendsCount(), 0);

    // B accepts: two writes, and only the one of A's entry reloads B's list.
    int loads = 0;
    auto sub = b.friends->OnCompleteLoadFriends.subscribe([&] { ++loads; });
    b.friends->SendFriendshipResponse(a.id(), true);
    rig.settle();
    EXPECT_EQ(loads, 1);
    reload(rig, {&a});
    EXPECT_TRUE(a.friends->IsFriend(b.id()));
    EXPECT_TRUE(b.friends->IsFriend(a.id()));
    EXPECT_EQ(a.friends->GetFriendsNames(), std::vector<std::string>{"joanna"});
    // Because the addresses match, a reference kept from an earlier call changes its contents when
    // the names are asked for again.
    EXPECT_EQ(&a.friends->GetFriendsNames(), &a.friends->names) << "the same list, refilled";
    // This lookup goes by shown name, which the rig registers as the user name plus "Shown". The
    // id lookups below take the plain user name, and an unknown name gives nullopt.
    EXPECT_EQ(a.friends->GetFriendAvatartURL("joannaShown"), std::optional<std::string>(""));
    EXPECT_EQ(a.friends->GetFriendBackendId("joanna"), b.id());
    EXPECT_EQ(a.friends->GetFriendBackendId("nobody"), std::nullopt);

    // Either side removes: both entries go.
    a.friends->RemoveFriend(b.id());
    rig.settle();
    // Only B is loaded again. A made the removal, and its own list is already up to date once its
    // calls have settled.
    reload(rig, {&b});
    EXPECT_FALSE(a.friends->IsInFriendsList(b.id()));
    EXPECT_FALSE(b.friends->IsInFriendsList(a.id()));

    // A new request, declined.
    b.friends->SendFriendshipRequest(a.id());
    rig.settle();
    reload(rig, {&a});
    EXPECT_TRUE(a.friends->IsRequestReceived(b.id()));
    a.friends->SendFriendshipResponse(b.id(), false);
    rig.settle();
    reload(rig, {&b});
    // Declining leaves no entry at all on either side, which is stronger than an entry with
    // another status.
    EXPECT_TRUE(a.friends->friends.empty());
    EXPECT_TRUE(b.friends->friends.empty());
    EXPECT_EQ(errors, 0);

    // Accepting what nobody asked is refused by the backend and reported.
    a.friends->SendFriendshipResponse(b.id(), true);
    rig.settle();
    // An acceptance makes two writes, one for each side's entry, and each refused write is
    // reported by itself, so one call adds 2.
    EXPECT_EQ(errors, 2);
}

// The first part checks how a tag's text maps to a status, and the second fills a list by hand to
// check the counts and lookups without any backend traffic.
TEST(Friends, TagsAndQueriesReadTheFirstTagInListOrder) {
    // Both words and digits are accepted, so "friend" and "0" mean the same. Words must match in
    // case, and a number outside the known ones, such as "6", gives none instead of an error.
    for (auto [text, status] : std::vector<std::pair<std::string, Status>>{{"friend", Status::friend_},
                                                                           {"0", Status::friend_},
                                                                           {"requested", Status::requested},
                                                                           {"2", Status::requested},
                                                                           {"Friend", Status::none},
                                                                           {"subscriber", Status::subscriber},
                                                                           {"6", Status::none},
                                                                           {"", Status::none}})
        EXPECT_EQ(Friends::GetStatus(text), status) << text;

    ServicesRig rig;
    // The player is started but not logged in, because the entries are put straight into its list.
    Player& p = rig.start("eve");
    auto entry = [](std::string id, std::string user, std::string shown, std::vector<std::string> tags) {
        wire::FriendEntry e;
        e.backendId = std::move(id);
        e.username = std::move(user);
        e.profile.displayName = std::move(shown);
        // The address is built from e.username, since user has already been moved from at this
        // point.
        e.profile.avatarUrl = "https://example.org/" + e.username + ".png";
        e.tags = std::move(tags);
        return e;
    };
    // "Lee" is the shown name of the first entry and the user name of the second, so a lookup that
    // used the wrong field would find the wrong person.
    p.friends->friends = {entry("1", "kim", "Lee", {"friend", "request"}), entry("2", "Lee", "Max", {}),
                          entry("3", "sam", "Sam", {"request"})};
    // The first entry carries both tags but counts only as a friend, and the third is the one
    // request, so both counts are 1.
    EXPECT_EQ(p.friends->GetFriendsCount(), 1);
    EXPECT_EQ(p.friends->GetRequestsCount(), 1);
    EXPECT_FALSE(p.friends->IsFriend("2")) << "an entry without tags is neither";
    EXPECT_FALSE(p.friends->IsRequestReceived("1")) << "only the first tag counts";
    EXPECT_EQ(p.friends->GetFriendAvatartURL("Lee"), "https://example.org/kim.png") << "first in list order";
    // The entry has no tags, yet the avatar lookup finds it: it does not ask for friendship.
    EXPECT_EQ(p.friends->GetFriendAvatartURL("Max"), "https://example.org/Lee.png");
    // GetFriend goes by user name, so it passes over kim, who is only shown as Lee. The pointer
    // leads into the list itself and does not outlive a change that moves the entries.
    EXPECT_EQ(p.friends->GetFriend("Lee"), &p.friends->friends[1]);
}

}  // namespace
}  // namespace hb::test
