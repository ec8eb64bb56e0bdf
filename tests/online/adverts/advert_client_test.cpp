// House adverts: the order of events for each kind, the reward only for a watched-to-the-end
// rewarded advert, the close button only after the countdown, and loads that fail.
#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/adverts/advert_client.h"

namespace hb::test {
namespace {

using online::AdvertKind;

// Runs the advert service in a bare world with a hand-driven clock. The catalogue is the project's
// own data file, so the countdown lengths and rewards expected below depend on it. Subscriptions
// are declared last and so are released first, while the event list and the adverts they refer to
// still exist.
struct AdvertRig {
    VirtualClock clock;
    World world{"player", clock, 1};
    online::AdvertClient& adverts = world.services().emplace<online::AdvertClient>(
        world,
        online::HouseAdvertCatalogue::load(std::string(HB_SOURCE_DIR) + "/data/adverts/house_adverts.yaml"));
    std::vector<std::string> events;
    std::vector<Subscription> subs;

    // Writes each signal of the advert into `events` as a word, a reward as for example "reward
    // coins 1". Signals sent before this call are not recorded. The callbacks hold `this`, so the
    // rig must stay where it is.
    void watch(online::Advert& a) {
        subs.push_back(a.loaded.subscribe([this] { events.emplace_back("loaded"); }));
        subs.push_back(
            a.failedToLoad.subscribe([this](const std::string&) { events.emplace_back("failed"); }));
        subs.push_back(a.opening.subscribe([this] { events.emplace_back("opening"); }));
        subs.push_back(a.closed.subscribe([this] { events.emplace_back("closed"); }));
        subs.push_back(
            a.failedToShow.subscribe([this](const std::string&) { events.emplace_back("notShown"); }));
        subs.push_back(a.rewardEarned.subscribe([this](const online::AdvertReward& r) {
            events.push_back("reward " + r.type + " " + std::to_string(r.amount));
        }));
    }
    void run(double seconds) {
        // Steps of 0.1 add up inexactly: ten of them come to just under 1, so run(1) takes eleven
        // frames. Waits should keep some distance from the moment they test.
        for (double t = 0; t < seconds; t += 0.1) world.frame(0.1);
    }
    // Finds a button even while it is inactive, so tests can check a hidden one. Gives null when
    // no advert panel is open.
    Object* button(const char* name) {
        Object* panel = world.find("House Advert");
        return panel ? panel->find(name) : nullptr;
    }
};

struct KindCase {
    AdvertKind kind;
    const char* unit;
    double watch;  // seconds before the player closes it
    std::vector<std::string> events;
};

class AdvertOrder : public ::testing::TestWithParam<KindCase> {};

TEST_P(AdvertOrder, EventsComeInOrder) {
    const auto& c = GetParam();
    AdvertRig rig;
    auto advert = rig.adverts.create(c.kind, c.unit);
    rig.watch(*advert);
    advert->show();  // not loaded yet: nothing opens
    advert->load();
    EXPECT_FALSE(advert->isLoaded());  // answers on a later frame
    rig.run(0.2);
    advert->show();  // a unit that nothing fills stays unloaded and refuses again
    EXPECT_EQ(rig.world.find("House Advert") != nullptr, advert->showing());
    rig.run(c.watch);
    // Closing an advert that did not open must add no event: the unknown unit's list ends with its
    // second refusal.
    advert->close();
    rig.run(0.2);
    EXPECT_EQ(rig.events, c.events);
    EXPECT_EQ(rig.world.find("House Advert"), nullptr);
    EXPECT_EQ(rig.adverts.showing(), nullptr);
}

// Each list starts with "notShown" from the show before loading. The two rewarded cases differ
// only in watching time: 16 s outlasts the countdown and earns the reward before the close, 5 s
// does not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdvertOrder,
    ::testing::Values(
        KindCase{
            AdvertKind::Interstitial, "house-interstitial", 6, {"notShown", "loaded", "opening", "closed"}},
        KindCase{AdvertKind::Rewarded,
                 "house-rewarded",
                 16,
                 {"notShown", "loaded", "opening", "reward coins 1", "closed"}},
        KindCase{AdvertKind::Rewarded, "house-rewarded", 5, {"notShown", "loaded", "opening", "closed"}},
        KindCase{AdvertKind::Interstitial, "no-such-unit", 1, {"notShown", "failed", "notShown"}}));

TEST(HouseAdvert, CloseButtonOnlyAfterTheCountdownAndTheSkipButtonCloses) {
    AdvertRig rig;
    auto advert = rig.adverts.create(AdvertKind::Rewarded, "house-rewarded");
    rig.watch(*advert);
    advert->load();
    rig.run(0.2);
    advert->show();
    rig.run(1);
    ASSERT_NE(rig.button("Close"), nullptr);
    EXPECT_FALSE(rig.button("Close")->activeSelf());
    EXPECT_TRUE(rig.button("Skip")->activeSelf());
    // About 1 s has been watched and more than 10 s remain; the 15 s that follow must take the
    // countdown to its end.
    EXPECT_GT(advert->remainingSeconds(), 10);
    rig.run(15);
    EXPECT_TRUE(rig.button("Close")->activeSelf());
    EXPECT_FALSE(rig.button("Skip")->activeSelf());

    auto second = rig.adverts.create(AdvertKind::Rewarded, "house-rewarded");
    // Loaded like the first, so the refusal comes from the advert still open and not from a
    // missing load.
    second->load();
    rig.run(0.2);
    bool refused = false;
    auto sub = second->failedToShow.subscribe([&](const std::string&) { refused = true; });
    second->show();  // one advert at a time
    EXPECT_TRUE(refused);
}

TEST(HouseAdvert, RewardedInterstitialAnswersThroughItsCallback) {
    AdvertRig rig;
    bool initialised = false;
    rig.adverts.initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    std::shared_ptr<online::Advert> got;
    // Starts with a text no success would leave, so an empty error at the end proves that the
    // callback ran.
    std::string error = "unset";
    rig.adverts.loadRewardedInterstitial("house-rewarded-interstitial", [&](auto a, const std::string& e) {
        got = a;
        error = e;
    });
    std::string missingError;
    bool missingAnswered = false;
    rig.adverts.loadRewardedInterstitial("nothing-here", [&](auto a, const std::string& e) {
        // True only if the callback ran and brought no advert; a callback that did not come leaves
        // it false.
        missingAnswered = !a;
        missingError = e;
    });
    rig.run(0.2);
    EXPECT_TRUE(initialised);
    ASSERT_TRUE(got);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(missingAnswered);
    EXPECT_NE(missingError, "");

    // Watched only after loading has finished, which is why the expected events begin with
    // "opening" and hold no "loaded".
    rig.watch(*got);
    got->show();
    rig.run(11);
    got->close();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"opening", "reward gift 1", "closed"}));
}

}  // namespace
}  // namespace hb::test
