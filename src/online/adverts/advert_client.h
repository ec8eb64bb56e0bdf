// The advert client: interstitial, rewarded and rewarded-interstitial adverts per unit id, with the
// events a network's client raises (loaded, failed to load, opening, closed, reward). No advert
// network can be reached, so every advert is one of our own house adverts from data: a full-screen
// panel over everything with the game's title, a countdown and then a close button. A rewarded kind
// grants its reward only when watched to the end; closing it early (its skip button) gives none.
// Everything is raised on the main thread: loads answer on a later frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/handle.h"
#include "online/adverts/house_advert_catalogue.h"

namespace hb {
class World;
class Object;
}  // namespace hb

namespace hb::online {

class AdvertClient;

class Advert : public std::enable_shared_from_this<Advert> {
  public:
    Signal<> loaded;
    Signal<const std::string&> failedToLoad;
    Signal<> opening;
    Signal<> closed;
    Signal<const AdvertReward&> rewardEarned;
    Signal<const std::string&> failedToShow;

    AdvertKind kind() const { return kind_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool showing() const { return state_ == State::Showing; }
    // Seconds left before the close button shows (and a rewarded kind earns its reward).
    float remainingSeconds() const { return remaining_; }

    // Answers with `loaded` or `failedToLoad` on a later frame.
    void load();
    // Only a loaded advert shows; else failedToShow.
    void show();
    // The player closes it: the close button after the countdown, the skip button during it.
    void close();
    // Drops the advert; a shown panel goes with it, without events.
    void destroy();

    // The panel's countdown: called each frame while shown.
    void tick(float dt);

    Advert(AdvertClient& client, AdvertKind kind, std::string unit);
    ~Advert();

  private:
    enum class State { Idle, Loading, Loaded, Showing, Done };
    AdvertClient& client_;
    AdvertKind kind_;
    std::string unit_;
    State state_ = State::Idle;
    const HouseAdvert* content_ = nullptr;
    float remaining_ = 0;
    bool rewarded_ = false;
    Handle<Object> panel_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class AdvertClient {
  public:
    AdvertClient(World& world, HouseAdvertCatalogue catalogue);
    ~AdvertClient();

    // Answers `done` on a later frame.
    void initialize(std::function<void()> done);
    bool initialized() const { return initialized_; }
    const HouseAdvertCatalogue& catalogue() const { return catalogue_; }

    // A new interstitial or rewarded advert for a unit id; load() it next.
    std::shared_ptr<Advert> create(AdvertKind kind, const std::string& unit);
    // Loads a rewarded interstitial; `done` gets the advert, or null and an error text.
    using RewardedInterstitialDone = std::function<void(std::shared_ptr<Advert>, const std::string& error)>;
    void loadRewardedInterstitial(const std::string& unit, RewardedInterstitialDone done);

    // The advert whose panel is up, if any.
    Advert* showing() const { return showing_; }
    World& world() { return world_; }

  private:
    friend class Advert;
    Object& buildPanel(Advert& advert, const HouseAdvert& content);

    World& world_;
    HouseAdvertCatalogue catalogue_;
    bool initialized_ = false;
    Advert* showing_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb::online
