/*
 * Keeps adverts ready for the game and turns their outcomes into signals. A request creates an
 * advert, subscribes to it and then starts the load; closing an advert leads to the next request.
 * Rewarded interstitials differ in that the client hands them over in a load callback, so a new
 * one may arrive while the old one is still on screen. Callbacks put off to a later frame check
 * `alive_` first.
 */
#include "game/services/ads_manager.h"

#include "engine/scene/world.h"
#include "online/adverts/advert_client.h"

namespace hb {

AdsManager::AdsManager(World& world, online::AdvertClient& client) : world_(world), client_(client) {}

// The advert handlers capture `this`, so their subscriptions are dropped before the signals and
// adverts they touch are destroyed.
AdsManager::~AdsManager() {
    retiringEvents_.clear();
    interstitialEvents_.clear();
    rewardedEvents_.clear();
    rewardedInterstitialEvents_.clear();
}

// The posted wrapper holds a weak reference to `alive_`, which expires with the manager, so a
// waiting `fn` that captured `this` is skipped rather than run on a destroyed object.
void AdsManager::queue(std::function<void()> fn) {
    std::weak_ptr<int> alive = alive_;
    world_.post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void AdsManager::Initialize(const std::string&, bool) {
    std::weak_ptr<int> alive = alive_;
    client_.initialize([this, alive] {
        if (!alive.expired()) OnAdsInitialized.raise();
    });
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

void AdsManager::RequestAndLoadInterstitialAd() {
    DestroyInterstitialAd();
    interstitialAd = client_.create(online::AdvertKind::Interstitial, client_.catalogue().interstitialUnit);
    interstitialEvents_.push_back(interstitialAd->closed.subscribe([this] {
        RequestAndLoadInterstitialAd();
        queue([this] { OnInterstitialShown.raise(); });
    }));
    interstitialAd->load();
}

void AdsManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
}

void AdsManager::DestroyInterstitialAd() {
    // Its close handler may be running: the subscriptions are dropped, the object itself with them.
    interstitialEvents_.clear();
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd.reset();
}

void AdsManager::RequestAndLoadRewardedAd() {
    rewardedEvents_.clear();
    rewardedAd = client_.create(online::AdvertKind::Rewarded, client_.catalogue().rewardedUnit);
    rewardedEvents_.push_back(rewardedAd->closed.subscribe([this] { RequestAndLoadRewardedAd(); }));
    rewardedEvents_.push_back(rewardedAd->rewardEarned.subscribe(
        [this](const online::AdvertReward&) { queue([this] { OnFinishRewardedVideo.raise(); }); }));
    rewardedAd->load();
}

void AdsManager::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void AdsManager::RequestAndLoadRewardedInrestitialAd() {
    isRewardedInterstitialAdLoaded = false;
    std::weak_ptr<int> alive = alive_;
    client_.loadRewardedInterstitial(
        client_.catalogue().rewardedInterstitialUnit,
        [this, alive](std::shared_ptr<online::Advert> ad, const std::string& error) {
            if (!alive.expired()) adLoadCallback(std::move(ad), error);
        });
}

void AdsManager::adLoadCallback(std::shared_ptr<online::Advert> ad, const std::string& error) {
    // A failed load raises no event and leaves the flag and the advert held so far as they were.
    if (!error.empty() || !ad) return;
    isRewardedInterstitialAdLoaded = true;
    OnLoadedRewardedInterstitial.raise();
    // Earning the reward already asks for the next advert, so it can land here while the current
    // one is open. The open one moves aside together with its subscriptions; clearing them would
    // lose its dismissal event.
    if (rewardedInterstitialAd && rewardedInterstitialAd->showing()) {
        retiring_ = std::move(rewardedInterstitialAd);
        retiringEvents_ = std::move(rewardedInterstitialEvents_);
    }
    rewardedInterstitialEvents_.clear();
    rewardedInterstitialAd = std::move(ad);
    rewardedInterstitialEvents_.push_back(rewardedInterstitialAd->closed.subscribe([this] {
        // Put off to the next frame because the handler running now may belong to
        // `retiringEvents_`, and clearing that list would drop a subscription in the middle of its
        // own call.
        queue([this] {
            retiringEvents_.clear();
            retiring_.reset();
            OnDismissRewardedInterstitial.raise();
            RequestAndLoadRewardedInrestitialAd();
        });
    }));
    rewardedInterstitialEvents_.push_back(rewardedInterstitialAd->rewardEarned.subscribe(
        [this](const online::AdvertReward&) { userEarnedRewardCallback(); }));
}

void AdsManager::ShowRewardedInterstitialAd() {
    // With nothing held, a show request just starts a load; an advert appears on a later call.
    if (!rewardedInterstitialAd) return RequestAndLoadRewardedInrestitialAd();
    rewardedInterstitialAd->show();
}

void AdsManager::userEarnedRewardCallback() {
    queue([this] {
        OnFinishRewardedInterstitial.raise();
        RequestAndLoadRewardedInrestitialAd();
    });
}

}  // namespace hb
