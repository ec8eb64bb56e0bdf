// The advert facade over the house adverts: each kind reports its events once, on the frame after
// the advert client's, and the next advert is loading after each use.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/services/ads_manager.h"
#include "online/adverts/advert_client.h"

namespace hb::test {
namespace {

// Drives the advert facade on a virtual clock, with the house adverts read from the source tree,
// and records its signals by name in one list, so a test checks which events came and also their
// order. Time moves only through run, so a test must step frames between asking for an advert,
// showing it, closing it and expecting a report. The world is declared before the client and the
// facade because both are built on it.
struct AdsRig {
    VirtualClock clock;
    World world{"player", clock, 1};
    online::AdvertClient& client = world.services().emplace<online::AdvertClient>(
        world,
        online::HouseAdvertCatalogue::load(std::string(HB_SOURCE_DIR) + "/data/adverts/house_adverts.yaml"));
    AdsManager ads{world, client};
    std::vector<std::string> events;
    std::vector<Subscription> subs;

    AdsRig() {
        world.log().setQuiet(true);
        // The callback keeps the bare name pointer, which stays valid because the callers below
        // pass string literals.
        auto note = [this](Signal<>& s, const char* name) {
            subs.push_back(s.subscribe([this, name] { events.emplace_back(name); }));
        };
        note(ads.OnAdsInitialized, "initialised");
        note(ads.OnFinishRewardedVideo, "rewarded video");
        note(ads.OnFinishRewardedInterstitial, "rewarded interstitial");
        note(ads.OnDismissRewardedInterstitial, "dismissed");
        note(ads.OnLoadedRewardedInterstitial, "interstitial loaded");
        note(ads.OnInterstitialShown, "interstitial shown");
    }
    void run(double seconds) {
        // Steps are whole tenths, so a length is rounded up: 15.05 runs 151 frames, or 15.1
        // seconds. The clock moves before each frame, so the frame sees the new time.
        for (double t = 0; t < seconds; t += 0.1) {
            clock.advance(0.1);
            world.frame(0.1);
        }
    }
    bool panelUp() const { return world.find("House Advert") != nullptr; }
};

TEST(Adverts, RewardedAdvertRewardsOnceAndLoadsTheNext) {
    AdsRig rig;
    rig.ads.ShowRewardedAd();  // nothing made yet
    rig.ads.Initialize("", true);
    rig.ads.ShowRewardedAd();  // made, still loading
    EXPECT_FALSE(rig.panelUp());
    rig.run(0.3);
    EXPECT_EQ(rig.events, std::vector<std::string>{"initialised"});
    // Kept to show later that the facade holds a different advert object after this one was used.
    auto first = rig.ads.rewardedAd;
    rig.ads.ShowRewardedAd();
    EXPECT_TRUE(rig.panelUp());
    rig.run(15.05);
    // The advert has played long enough for the reward; these extra frames carry the report
    // through to the facade while the panel is still open.
    rig.run(0.2);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"initialised", "rewarded video"}));
    rig.client.showing()->close();
    rig.run(0.3);
    EXPECT_NE(rig.ads.rewardedAd, first);
    EXPECT_TRUE(rig.ads.rewardedAd->isLoaded());
    // Still two events: closing after the reward does not report the reward again.
    EXPECT_EQ(rig.events.size(), 2u);
}

TEST(Adverts, InterstitialReportsItsCloseAndLoadsTheNext) {
    AdsRig rig;
    rig.ads.Initialize("", true);
    rig.run(0.3);
    rig.ads.ShowInterstitialAd();
    ASSERT_TRUE(rig.panelUp());
    rig.run(5.2);
    rig.client.showing()->close();
    EXPECT_EQ(rig.events.back(), "initialised") << "reported on the next frame";
    rig.run(0.3);
    // Despite its name, the shown event comes after the advert is closed, not when the panel
    // opens.
    EXPECT_EQ(rig.events, (std::vector<std::string>{"initialised", "interstitial shown"}));
    EXPECT_TRUE(rig.ads.interstitialAd->isLoaded());
}

TEST(Adverts, RewardedInterstitialLoadsOnDemandRewardsAndReportsItsDismissal) {
    AdsRig rig;
    rig.ads.Initialize("", true);
    rig.run(0.3);
    rig.ads.ShowRewardedInterstitialAd();  // none held: a load starts, nothing shows
    EXPECT_FALSE(rig.panelUp());
    rig.run(0.3);
    EXPECT_TRUE(rig.ads.isRewardedInterstitialAdLoaded);
    rig.ads.ShowRewardedInterstitialAd();
    ASSERT_TRUE(rig.panelUp());
    rig.run(10.2);
    rig.client.showing()->close();
    rig.run(0.5);
    // The first load is the one started on demand. After that the reward and the dismissal are
    // each followed by a load of their own, which gives three loaded events for one advert
    // watched.
    EXPECT_EQ(rig.events,
              (std::vector<std::string>{"initialised", "interstitial loaded", "rewarded interstitial",
                                        "interstitial loaded", "dismissed", "interstitial loaded"}));
    EXPECT_TRUE(rig.ads.isRewardedInterstitialAdLoaded);
}

}  // namespace
}  // namespace hb::test
