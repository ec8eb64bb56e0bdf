// The backend facade against the real backend: a logged-in client loads its account, balances,
// inventory, store, deals, played time and leaderboard, reports minutes and results, and is paid
// for adverts; the deal text and the levels read as the menu shows them.
#include <gtest/gtest.h>

#include "services_rig.h"

namespace hb::test {
namespace {

class BackendFacade : public ::testing::TestWithParam<Link> {};

TEST_P(BackendFacade, LoadsTheAccountAndReportsResults) {
    ServicesRig rig(GetParam());
    Player& p = rig.login("alice");
    Backend& b = *p.backend;
    EXPECT_EQ(b.GetUserName(), "alice");
    EXPECT_EQ(b.GetPlayerDisplayName(), "aliceShown");
    EXPECT_EQ(b.GetPlayerId(), backend(*p.world).backendId());
    EXPECT_GT(b.GetPlayerRegistrationDate(), 0);

    // Inventory first, then the store: its event comes before the store items arrive.
    bool storeEmptyAtEvent = false;
    int inventoryEvents = 0;
    auto sub = b.OnCompleteLoadInventory.subscribe([&] {
        ++inventoryEvents;
        storeEmptyAtEvent = !b.storeItems.has_value();
    });
    b.LoadInventory();
    rig.settle();
    EXPECT_EQ(inventoryEvents, 1);
    EXPECT_TRUE(storeEmptyAtEvent);
    ASSERT_TRUE(b.storeItems);
    ASSERT_FALSE(b.storeItems->empty());
    const auto& first = b.storeItems->front();
    EXPECT_EQ(b.GetStoreItem(first.itemId), &first);
    EXPECT_EQ(b.GetStoreItem("no such item"), nullptr);
    int64_t gold = b.GetGC(), silver = b.GetSC();

    // Played time: the eight records, one more minute without reloading; a mode outside them stays 0.
    int loaded = 0;
    auto sub2 = b.OnPlayedTimeLoaded.subscribe([&] { ++loaded; });
    b.LoadPlayedTime();
    rig.settle();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(b.GetPlayedTime("Murder"), 0);
    b.AddPlayedTime("Murder");
    rig.settle();
    EXPECT_EQ(b.GetPlayedTime("Murder"), 1);
    b.LoadPlayedTime();
    rig.settle();
    EXPECT_EQ(b.GetPlayedTime("Murder"), 1) << "the backend counted the same minute";
    if (GetParam() == Link::InProcess) {  // on the virtual clock a minute passes at once
        rig.run(60);                      // the backend takes one minute a minute
        b.AddPlayedTime("Murder");
        rig.settle();
        EXPECT_EQ(b.GetPlayedTime("Murder"), 2);
    }
    b.AddPlayedTime("Impostor");
    rig.settle();
    EXPECT_EQ(b.GetPlayedTime("Impostor"), 0);

    // A won round pays; the balances show it after the next load.
    b.FinishGame("Murder", "Won");
    rig.settle();
    b.LoadInventory();
    rig.settle();
    EXPECT_GT(b.GetGC() + b.GetSC() + b.GetXP(), gold + silver);

    // Advert rewards: the result text is kept and announced; the video reward reloads the inventory.
    int watched = 0;
    auto sub3 = b.OnWatchedAdd.subscribe([&] { ++watched; });
    b.WatchAdd(false);
    rig.settle();
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(b.AdReward().empty());
    inventoryEvents = 0;
    b.FinishRewardedVideo(0);
    rig.settle();
    EXPECT_EQ(watched, 2);
    EXPECT_FALSE(b.AdReward().empty());
    EXPECT_EQ(inventoryEvents, 1);

    // Deals in title-data order; the leaderboard.
    int dealEvents = 0;
    auto sub4 = b.OnCompleteLoadDeals.subscribe([&] { ++dealEvents; });
    b.LoadDealsList();
    b.LoadDealsList();
    rig.settle();
    EXPECT_EQ(dealEvents, 2);
    ASSERT_EQ(b.deals.size(), 5u) << "a reload replaces the list";
    EXPECT_EQ(b.deals[3].GetId(), 4);
    EXPECT_EQ(b.deals[3].GetAwardType(), Deal::Currency::SC);
    EXPECT_EQ(b.deals[3].GetDealType(), Deal::Type::video);
    EXPECT_EQ(b.deals[3].GetDescription(), Deal::Description::watch);
    int boards = 0;
    auto sub5 = b.OnCompleteLoadLeaderboard.subscribe([&] { ++boards; });
    b.LoadLeaderboard("Experience");
    rig.settle();
    EXPECT_EQ(boards, 1);
    EXPECT_TRUE(b.getLeaderboardResult);

    // Names and avatars.
    std::vector<bool> named;
    auto sub6 = b.OnSetNewName.subscribe([&](bool ok) { named.push_back(ok); });
    b.SetNewName("Alice Again");
    rig.settle();
    EXPECT_EQ(named, std::vector<bool>{true});
    EXPECT_EQ(b.GetPlayerDisplayName(), "Alice Again");
    b.SetNewAvatarURL(b.GetPlayerAvatarURL());
    EXPECT_EQ(backend(*p.world).pending(), 0u) << "the same address sends nothing";
    b.SetNewAvatarURL("https://example.org/a.png");
    rig.settle();
    EXPECT_EQ(b.GetPlayerAvatarURL(), "https://example.org/a.png");
}

INSTANTIATE_TEST_SUITE_P(Links, BackendFacade, ::testing::Values(Link::InProcess, Link::Http),
                         [](const auto& info) { return info.param == Link::Http ? "Http" : "InProcess"; });

TEST(BackendFacade, AFailedLoadKeepsWhatWasThereAndRaisesNothing) {
    ServicesRig rig;
    Player& p = rig.login("bobby");
    Backend& b = *p.backend;
    b.LoadInventory();
    rig.settle();
    auto kept = b.currencies;
    int events = 0;
    auto sub = b.OnCompleteLoadInventory.subscribe([&] { ++events; });
    auto sub2 = b.OnCompleteLoadDeals.subscribe([&] { ++events; });
    rig.rig().cutOff([](const BackendCall&) { return true; });
    b.LoadInventory();
    b.LoadDealsList();
    b.AddPlayedTime("Murder");
    rig.settle();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(b.currencies, kept);
}

TEST(BackendFacade, AnUnreadableDealTextHarmsNoOtherDeal) {
    ServicesRig rig(Link::InProcess, [](BackendContent& c) { c.deals[1].link = "a,b"; });
    Player& p = rig.login("carol");
    p.backend->LoadDealsList();
    rig.settle();
    ASSERT_EQ(p.backend->deals.size(), 4u);
    EXPECT_EQ(p.backend->deals[0].GetId(), 0);
    EXPECT_EQ(p.backend->deals[1].GetId(), 2);
}

TEST(Deal, ReadsAndWritesItsSixFields) {
    auto deal = Deal::FromText("3,SC,25,hubbubgame,6,0");
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->GetId(), 3);
    EXPECT_EQ(deal->GetAwardType(), Deal::Currency::SC);
    EXPECT_EQ(deal->GetAward(), 25);
    EXPECT_EQ(deal->GetLink(), "hubbubgame");
    EXPECT_EQ(deal->GetDealType(), Deal::Type::all);
    EXPECT_EQ(deal->GetDescription(), Deal::Description::subscribe);
    EXPECT_EQ(deal->ToText(), "3,SC,25,hubbubgame,6,0");
    EXPECT_EQ(static_cast<int>(Deal::FromText("7,GC,50,x,2,4")->GetAwardType()), 1);
    for (const char* bad : {"1,XX,1,l,1,1", "1,SC,1,l,7,1", "1,SC,1,l,1,6", "a,SC,1,l,1,1", "1,SC,1,l,1",
                            "1,SC,1,a,b,1,1", "", "1,SC,,l,1,1", "1,sc,1,l,1,1"})
        EXPECT_FALSE(Deal::FromText(bad)) << bad;
}

TEST(BackendFacade, LevelsFollowExperience) {
    ServicesRig rig;
    Player& p = rig.start("dora");
    Backend& b = *p.backend;
    EXPECT_EQ(b.GetLevel(), 0);
    struct Case {
        int64_t xp;
        int level;
        float progress;
    };
    for (Case c : {Case{999, 0, 0.999f}, Case{1000, 1, 0}, Case{2999, 2, 0.999f}, Case{0, 0, 0}}) {
        b.currencies["XP"] = c.xp;
        EXPECT_EQ(b.GetLevel(), c.level) << c.xp;
        EXPECT_NEAR(b.GetNextLevel(), c.progress, 1e-4) << c.xp;
    }
}

}  // namespace
}  // namespace hb::test
