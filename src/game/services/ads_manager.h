// The game's adverts: keeps one interstitial, one rewarded and one rewarded-interstitial advert
// loaded, shows them on request, loads the next after each use and reports completion. Rewards,
// the rewarded interstitial's dismissal and the interstitial's close reach the game on the next
// frame, through the world's queue. A failed load is not retried until the next close or show
// request. One per client, over its advert client; the unit ids are the advert catalogue's.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/signal.h"

namespace hb {

class World;
namespace online {
class Advert;
class AdvertClient;
}  // namespace online

class AdsManager {
  public:
    AdsManager(World& world, online::AdvertClient& client);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Both arguments are accepted for the callers' sake and not passed on.
    void Initialize(const std::string& appKey, bool currentContest);
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInrestitialAd();
    void ShowRewardedInterstitialAd();

    Signal<> OnFinishRewardedVideo;
    Signal<> OnFinishRewardedInterstitial;
    Signal<> OnDismissRewardedInterstitial;
    Signal<> OnLoadedRewardedInterstitial;
    Signal<> OnInterstitialShown;
    Signal<> OnAdsInitialized;

    std::shared_ptr<online::Advert> rewardedAd, interstitialAd, rewardedInterstitialAd;
    bool test = false;
    bool isRewardedInterstitialAdLoaded = false;

  private:
    void adLoadCallback(std::shared_ptr<online::Advert> ad, const std::string& error);
    void userEarnedRewardCallback();
    // Runs `fn` on the next frame, while this manager lives.
    void queue(std::function<void()> fn);

    World& world_;
    online::AdvertClient& client_;
    std::vector<Subscription> interstitialEvents_, rewardedEvents_, rewardedInterstitialEvents_;
    // A rewarded interstitial still on screen when the next one has loaded: kept, with its
    // dismissal handler, until the player closes it.
    std::shared_ptr<online::Advert> retiring_;
    std::vector<Subscription> retiringEvents_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb
