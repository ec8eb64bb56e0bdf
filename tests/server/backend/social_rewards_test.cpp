/*
 * Checks the rules of friendship, match results, deals, promo codes and referrals as clients meet
 * them. Requests go out in two forms: call() for the backend's operations and function() for named
 * functions, whose own answer sits under "result" in the data. A test starts the server, makes its
 * players and then reads the effect back by another route, such as balances, friend lists or
 * read-only data. Refused requests are mixed in between the good ones, so that the totals at the
 * end also show that they changed nothing.
 */
#include "server/backend/backend_fixture.h"

namespace hb::test {
namespace {

using nlohmann::json;

// Describes the entry about other in owner's list. The owner need not be the caller, which lets
// the tests try to write in somebody else's list.
json tag(const BackendConnection& owner, const BackendConnection& other, const char* t) {
    return wire::SetFriendStatusArgs{owner.backendId(), other.backendId(), t};
}

// Gives the first tag of that friend, or an empty string both when there is no entry and when the
// entry has no tags.
std::string tagIn(BackendConnection& c, const std::string& backendId) {
    auto list = c.call(wire::op::GetFriendsList, json::object()).data.get<wire::FriendsResult>();
    for (const auto& f : list.friends)
        if (f.backendId == backendId && !f.tags.empty()) return f.tags[0];
    return "";
}

// A friendship is two entries, one in each list, and the client writes both with separate calls.
// The asker's own list says "requested", the other's says "request", and both end as "friend".
TEST_F(BackendFixture, APairBecomesFriendsOnlyAfterTheOtherAskedByACallOfTheirOwn) {
    start();
    auto a = player("Alice");
    auto b = player("Bobby");
    auto c = player("Carol");
    // Bobby cannot accept a request that Alice never made, nor can Carol write their entries.
    EXPECT_EQ(b->function(wire::fn::SetFriendStatus, tag(*b, *a, "friend"), true).error,
              code(BackendError::NotAllowed));
    EXPECT_EQ(c->function(wire::fn::SetFriendStatus, tag(*a, *b, "requested"), true).error,
              code(BackendError::NotAllowed));
    // Bobby writing down a request "heard" from Alice does not let him accept it.
    ASSERT_TRUE(b->function(wire::fn::SetFriendStatus, tag(*b, *a, "request"), true).ok());
    // This call answers ok as well, although it concerns Alice's list. The refusal that follows
    // shows that accepting needs a request made by Alice herself and not just these two calls.
    ASSERT_TRUE(b->function(wire::fn::SetFriendStatus, tag(*a, *b, "requested"), true).ok());
    EXPECT_EQ(b->function(wire::fn::SetFriendStatus, tag(*b, *a, "friend"), true).error,
              code(BackendError::NotAllowed));

    // Alice asks; Bobby accepts.
    ASSERT_TRUE(a->function(wire::fn::SetFriendStatus, tag(*a, *b, "requested"), true).ok());
    ASSERT_TRUE(a->function(wire::fn::SetFriendStatus, tag(*b, *a, "request"), true).ok());
    EXPECT_EQ(tagIn(*a, b->backendId()), "requested");
    EXPECT_EQ(tagIn(*b, a->backendId()), "request");
    // The one who asked can't complete the friendship alone, even in their own list.
    EXPECT_EQ(a->function(wire::fn::SetFriendStatus, tag(*a, *b, "friend"), true).error,
              code(BackendError::NotAllowed));
    // Bobby accepts by changing his own entry first and then Alice's, which he may do now because
    // her request is on record.
    ASSERT_TRUE(b->function(wire::fn::SetFriendStatus, tag(*b, *a, "friend"), true).ok());
    ASSERT_TRUE(b->function(wire::fn::SetFriendStatus, tag(*a, *b, "friend"), true).ok());
    EXPECT_EQ(tagIn(*a, b->backendId()), "friend");
    EXPECT_EQ(tagIn(*b, a->backendId()), "friend");
    auto list = a->call(wire::op::GetFriendsList, json::object());
    // Searches the text of the whole answer, so that a mail address would be found under whatever
    // key it stood.
    EXPECT_EQ(list.data.dump().find("example.org"), std::string::npos) << "no e-mail in friend entries";

    // One call from one side clears the entries of both.
    ASSERT_TRUE(b->function(wire::fn::RemoveFriend, {{"friendId", a->backendId()}}, true).ok());
    EXPECT_EQ(tagIn(*a, b->backendId()), "");
    EXPECT_EQ(tagIn(*b, a->backendId()), "");
}

TEST_F(BackendFixture, ResultsPayTheStatedAmountsAndFeedTheLeaderboards) {
    // Without a pause between results the two games can be reported back to back; with the usual
    // setting the second is refused, as the next test shows.
    start([](BackendContent& c) { c.results.minSecondsApart = 0; });
    auto a = player("Alice");
    auto won = a->function(wire::fn::FinishGame, {{"game", "Murder"}, {"status", "Won"}});
    ASSERT_TRUE(won.ok()) << won.message;
    EXPECT_EQ(balance(*a, "XP"), 100);
    EXPECT_EQ(balance(*a, "SC"), 300 + 10);
    ASSERT_TRUE(a->function(wire::fn::FinishGame, {{"game", "DeathMatch"}, {"status", "Lose"}}).ok());
    // The win gave 100 XP and 10 SC, the loss adds 35 and 5: 135 XP and 315 SC.
    EXPECT_EQ(balance(*a, "XP"), 135);
    EXPECT_EQ(balance(*a, "SC"), 300 + 15);
    // An unknown mode, and below it an unknown outcome, are refused and not paid at some default
    // rate. The leaderboard values further down confirm that neither counted.
    EXPECT_EQ(a->function(wire::fn::FinishGame, {{"game", "NoSuchMode"}, {"status", "Won"}}).error,
              code(BackendError::InvalidRequest));
    EXPECT_EQ(a->function(wire::fn::FinishGame, {{"game", "Murder"}, {"status", "Draw"}}).error,
              code(BackendError::InvalidRequest));

    auto board = a->call(wire::op::GetLeaderboard, {{"statistic", "Wins"}, {"start", 0}, {"max", 20}})
                     .data.get<wire::LeaderboardResult>();
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].value, 1);
    // Positions count from 0, so the leader is at 0. The value is 1 because the lost game doesn't
    // count as a win.
    EXPECT_EQ(board.entries[0].position, 0);
    // The start and max fields are left out here, and the request must work without them.
    auto xp =
        a->call(wire::op::GetLeaderboard, {{"statistic", "Experience"}}).data.get<wire::LeaderboardResult>();
    EXPECT_EQ(xp.entries.at(0).value, 135);
    auto profile = a->function(wire::fn::GetPlayerProfile, {{"request", {{"backendId", a->backendId()}}}});
    auto info = profile.data["result"].get<wire::CombinedPlayerInfo>();
    // The player asks for their own profile here, and SC is missing even so: the answer doesn't
    // depend on who asks.
    EXPECT_EQ(info.currencies.count("SC"), 0u) << "another player's silver stays private";
    EXPECT_EQ(info.username, "Alice") << "messages reach a player by the account's user name";
    // The value is JSON kept as a string, so it is parsed before comparing; key order and spacing
    // then don't matter.
    EXPECT_EQ(json::parse(info.readOnlyData["Activity"]), json({{"MD", 1}, {"DM", 1}}));
}

// Uses the content as shipped, so its time limits apply: a second result or a second played minute
// sent at once gets LimitReached.
TEST_F(BackendFixture, ReportedRewardsAreLimitedToWhatHonestPlayEarns) {
    start();
    auto a = player("Alice");
    ASSERT_TRUE(a->function(wire::fn::FinishGame, {{"game", "Murder"}, {"status", "Won"}}).ok());
    EXPECT_EQ(a->function(wire::fn::FinishGame, {{"game", "Murder"}, {"status", "Won"}}).error,
              code(BackendError::LimitReached));
    auto minute = a->function(wire::fn::AddPlayedTime, {{"game", "Murder"}});
    EXPECT_EQ(minute.data["result"], 1);
    EXPECT_EQ(a->function(wire::fn::AddPlayedTime, {{"game", "Murder"}}).error,
              code(BackendError::LimitReached));
    // Still one minute, so the refused report was not added. The data holds it as text, not as a
    // number.
    auto played = a->call(wire::op::GetReadOnlyData, {{"keys", {"MurderTime"}}}).data.get<wire::DataResult>();
    EXPECT_EQ(played.data["MurderTime"], "1");
    // The client's claim of a special gift is not what decides it.
    auto gift = a->function(wire::fn::WatchAdd, {{"type", true}});
    ASSERT_TRUE(gift.ok());
    // The expected reward is read from the server's content, so changing the shipped gift doesn't
    // break the test.
    EXPECT_EQ(gift.data["result"], server_->service().content().giftReward.key);
    int videos = 0;
    // Eight tries have to exceed the hourly limit for the refusals to show. With a limit above 8
    // in the content the comparison fails, and the loop must grow with it.
    for (int i = 0; i < 8; ++i)
        if (a->function(wire::fn::FinishVideo, {{"id", 0}}).ok()) ++videos;
    EXPECT_EQ(videos, server_->service().content().videosPerHour);
}

TEST_F(BackendFixture, DealsCodesAndReferralsPayOnce) {
    start();
    auto a = player("Alice");
    auto b = player("Bobby");
    auto deal = a->function(wire::fn::ConsumeDeal, {{"id", 1}});
    ASSERT_TRUE(deal.ok()) << deal.message;
    EXPECT_EQ(deal.data["result"]["VirtualCurrency"], "GC");
    EXPECT_EQ(deal.data["result"]["BalanceChange"], 10);
    EXPECT_EQ(a->function(wire::fn::ConsumeDeal, {{"id", 1}}).error, code(BackendError::AlreadyDone));
    // A deal may be named by id or by rateId. Both end up in the one ConsumedDeals list, which is
    // why it reads 1 and 3 below.
    EXPECT_TRUE(a->function(wire::fn::ConsumeDeal, {{"rateId", 3}}).ok());
    auto consumed =
        a->call(wire::op::GetReadOnlyData, {{"keys", {"ConsumedDeals"}}}).data.get<wire::DataResult>();
    EXPECT_EQ(json::parse(consumed.data["ConsumedDeals"]), json({1, 3}));

    // A used or unknown code is reported as a string in the result, where a good one gives the
    // amount. The second try differs in case alone and counts as the same code.
    EXPECT_EQ(a->function(wire::fn::RedeemPromoCode, {{"promoCode", "welcome"}}).data["result"], 100);
    EXPECT_EQ(a->function(wire::fn::RedeemPromoCode, {{"promoCode", "WELCOME"}}).data["result"],
              "PromoCodeUsed");
    EXPECT_EQ(a->function(wire::fn::RedeemPromoCode, {{"promoCode", "nope"}}).data["result"],
              "PromoCodeNotFound");

    // A player's backend id serves as their referral code, so one's own must be refused.
    EXPECT_EQ(a->function(wire::fn::RedeemReferral, {{"referralCode", a->backendId()}}).error,
              code(BackendError::NotAllowed));
    auto referred = a->function(wire::fn::RedeemReferral, {{"referralCode", b->backendId()}});
    ASSERT_TRUE(referred.ok()) << referred.message;
    auto items = referred.data["result"].get<std::vector<wire::ItemInstance>>();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].itemId, "referralBadge");
    // The badge's annotation holds the id of the player whose code was used.
    EXPECT_EQ(items[0].annotation, b->backendId());
    EXPECT_EQ(a->function(wire::fn::RedeemReferral, {{"referralCode", b->backendId()}}).error,
              code(BackendError::AlreadyDone));
    // Bobby has redeemed nothing so far, but he can't use the code of a player he referred
    // himself; otherwise two accounts could reward each other.
    EXPECT_EQ(b->function(wire::fn::RedeemReferral, {{"referralCode", a->backendId()}}).error,
              code(BackendError::NotAllowed));
    auto list = b->call(wire::op::GetReadOnlyData, {{"keys", {"Referrals"}}}).data.get<wire::DataResult>();
    // The referral is recorded with the one who referred, so Bobby's data lists Alice.
    EXPECT_EQ(json::parse(list.data["Referrals"]), json({a->backendId()}));
    auto loaded = b->function(wire::fn::LoadReferrals, {{"referrals", {a->backendId()}}});
    EXPECT_EQ(loaded.data["result"].at(0)["title"]["displayName"], "Alice");
}

}  // namespace
}  // namespace hb::test
