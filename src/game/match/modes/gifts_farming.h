// The two social rooms: no rounds, everyone walks about from the moment he comes in, and the name of
// the player under the crosshair shows. In the gift room each player also watches rewarded adverts one
// after another, with a wait between two; every view pays a reward and every fortieth view in all (over
// every visit) a special one, and the room hears who is watching and what he got.
#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/match/mode_rules.h"

namespace hb {

class Object;
class Text;

class GiftsFarmingSettings final : public Component {
    HB_COMPONENT(GiftsFarmingSettings)
  public:
    Handle<Text> viewsCounter, untilGift, timerBeforeNextView;
    Handle<Object> watchAd;
    int giftCount = 40;  // views per special gift
    int giftTimer = 20;  // seconds between two adverts

    void WatchAd();
};

// The chatting room: only the name look.
class JustChattingRules : public ModeRules {
  public:
    using ModeRules::ModeRules;
    void matchStarted() override;
    void frame(float dt) override;
};

class GiftsFarmingRules final : public JustChattingRules {
  public:
    using JustChattingRules::JustChattingRules;

    void matchStarted() override {
        JustChattingRules::matchStarted();
        LinkGiftsFarming();
        SetupGiftsFarming();
    }

    void LinkGiftsFarming();
    void UnLinkGiftsFarming() { links_.clear(); }
    void SetupGiftsFarming();
    void StartAdsTimer();
    void CheckAdCanBeShown();
    void WatchAd();
    void OnAdWatched();
    void OnAdDismissed();
    void ProcessGift();

    int viewsCount = 0;
    int untilGiftCount = 40;
    bool isTimerActive = false;

  private:
    GiftsFarmingSettings* settings() const;
    void showUntilGift();
    void showWatchButton(bool shown);
    Routine adsTimer();
    bool advertLoaded() const;
    std::vector<Subscription> links_;
};

}  // namespace hb
