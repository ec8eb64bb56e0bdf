/*
 * Runs the advert loop of a gift room: wait out a countdown, offer the watch button, show the
 * advert, count the view and start the countdown again. Adverts report back through subscribed
 * events, and isTimerActive keeps a second countdown from starting beside the first. The view
 * count is saved, so progress to the special gift carries over between visits. The plain chat
 * rules here hide the clock and keep the other players' names up to date.
 */
#include "game/match/modes/gifts_farming.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/foundation/save_manager.h"
#include "game/match/modes/player_name_look.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/services/ads_manager.h"
#include "game/services/backend.h"

namespace hb {

namespace {
constexpr const char* kViewsKey = "viewsCount";
constexpr const char* kTimerRoutine = "AdsTimer";

// Null when there is no menu or another mode is running, so a press of the button then does
// nothing.
GiftsFarmingRules* rulesOf(World& world) {
    RoomMultiplayerMenu* menu = RoomMultiplayerMenu::instance(world);
    return menu ? dynamic_cast<GiftsFarmingRules*>(&menu->mode()) : nullptr;
}
}  // namespace

HB_DEFINE_COMPONENT(GiftsFarmingSettings, "GiftsFarmingSettings") {
    using G = GiftsFarmingSettings;
    t.field("viewsCounter", &G::viewsCounter)
        .field("untilGift", &G::untilGift)
        .field("timerBeforeNextView", &G::timerBeforeNextView)
        .field("watchAd", &G::watchAd)
        .field("giftCount", &G::giftCount)
        .field("giftTimer", &G::giftTimer)
        .op("WatchAd", &G::WatchAd);
}

void GiftsFarmingSettings::WatchAd() {
    if (auto* rules = rulesOf(world())) rules->WatchAd();
}

void JustChattingRules::matchStarted() {
    // The room has no rounds, so no clock.
    if (menu.timerPanel) menu.timerPanel->setActive(false);
    // A newcomer walks in without being told the room's state: it is the room's property.
    if (!menu.isMaster())
        if (auto state = enumFromName<RoundState>(menu.room().GetRoundState())) menu.roundState = *state;
}

void JustChattingRules::frame(float) {
    if (auto* names = menu.object().get<PlayerNameLook>()) names->UpdateOtherPlayerName(menu);
}

GiftsFarmingSettings* GiftsFarmingRules::settings() const {
    return menu.object().get<GiftsFarmingSettings>();
}

bool GiftsFarmingRules::advertLoaded() const {
    auto* ads = menu.world().services().find<AdsManager>();
    return ads && ads->isRewardedInterstitialAdLoaded;
}

void GiftsFarmingRules::LinkGiftsFarming() {
    links_.clear();
    // The handlers capture this, so the subscriptions held in links_ must not outlast these rules.
    if (auto* backend = menu.world().services().find<Backend>())
        links_.push_back(backend->OnWatchedAdd.subscribe([this] { ProcessGift(); }));
    if (auto* ads = menu.world().services().find<AdsManager>()) {
        links_.push_back(ads->OnFinishRewardedInterstitial.subscribe([this] { OnAdWatched(); }));
        links_.push_back(ads->OnDismissRewardedInterstitial.subscribe([this] { OnAdDismissed(); }));
        links_.push_back(ads->OnLoadedRewardedInterstitial.subscribe([this] { CheckAdCanBeShown(); }));
    }
}

void GiftsFarmingRules::showUntilGift() {
    GiftsFarmingSettings* s = settings();
    if (s && s->untilGift)
        s->untilGift->text =
            menu.GetTranslate("To Special Gift") + " : <b>" + std::to_string(untilGiftCount) + "</b>";
}

void GiftsFarmingRules::showWatchButton(bool shown) {
    GiftsFarmingSettings* s = settings();
    if (!s) return;
    if (s->watchAd) s->watchAd->setActive(shown);
    // The countdown text takes the button's place, so this call shows one or the other.
    if (s->timerBeforeNextView) s->timerBeforeNextView->object().setActive(!shown);
}

void GiftsFarmingRules::SetupGiftsFarming() {
    GiftsFarmingSettings* s = settings();
    auto* save = menu.world().services().find<SaveManager>();
    viewsCount = std::max(0, save ? save->GetInt(kViewsKey, 0, true) : 0);
    // At least 1, because it divides below. With giftCount 40 and 95 saved views, 95 % 40 is 15,
    // so 25 views remain.
    int every = s ? std::max(1, s->giftCount) : 40;
    // The count to the special gift goes on from the views of earlier visits.
    untilGiftCount = every - viewsCount % every;
    if (s && s->viewsCounter) s->viewsCounter->text = std::to_string(viewsCount);
    // Requested before the countdown starts, so the advert can load while the player waits.
    if (auto* ads = menu.world().services().find<AdsManager>()) ads->RequestAndLoadRewardedInrestitialAd();
    StartAdsTimer();
    showUntilGift();
}

void GiftsFarmingRules::StartAdsTimer() {
    if (isTimerActive) return;
    showWatchButton(false);
    isTimerActive = true;  // before the routine's first step, so that a second start waits for it
    menu.startRoutine(adsTimer(), kTimerRoutine);
}

Routine GiftsFarmingRules::adsTimer() {
    GiftsFarmingSettings* s = settings();
    int seconds = s ? std::max(0, s->giftTimer) : 20;
    for (int i = 0; i < seconds; ++i) {
        // The settings are looked up again after each wait, as the component may have gone
        // meanwhile. With a giftTimer of 20 the text runs from 20 down to 1.
        if ((s = settings()) && s->timerBeforeNextView)
            s->timerBeforeNextView->text = menu.GetTranslate("WAIT") + " : " + std::to_string(seconds - i);
        co_await wait(1);
    }
    // Cleared before the advert is tested: if none is loaded yet, the later load event finds the
    // timer idle and shows the button through CheckAdCanBeShown.
    isTimerActive = false;
    if (advertLoaded()) {
        showWatchButton(true);
    } else if ((s = settings()) && s->timerBeforeNextView) {
        s->timerBeforeNextView->text = menu.GetTranslate("Loading...");
    }
}

void GiftsFarmingRules::CheckAdCanBeShown() {
    // An advert that loads during the countdown is left to adsTimer, which tests for it at the
    // end.
    if (!isTimerActive) showWatchButton(true);
}

void GiftsFarmingRules::WatchAd() {
    if (isTimerActive || !advertLoaded()) return;
    // The name is escaped because the message is markup, and a player's own tags would otherwise
    // take effect in it.
    menu.OnSendUIStatus("<b>" + escapeMarkup(menu.players().GetDisplayName(menu.localPlayer())) + "</b> " +
                            menu.GetTranslate("watching add"),
                        false);
    // Only the button goes; the countdown text stays hidden until StartAdsTimer runs after the
    // advert.
    if (GiftsFarmingSettings* s = settings(); s && s->watchAd) s->watchAd->setActive(false);
    if (auto* ads = menu.world().services().find<AdsManager>()) ads->ShowRewardedInterstitialAd();
}

void GiftsFarmingRules::OnAdWatched() {
    GiftsFarmingSettings* s = settings();
    int every = s ? std::max(1, s->giftCount) : 40;
    ++viewsCount;
    if (auto* save = menu.world().services().find<SaveManager>()) save->SaveInt(kViewsKey, viewsCount, true);
    if (s && s->viewsCounter) s->viewsCounter->text = std::to_string(viewsCount);
    // Tested after the increment: with giftCount 40, going from 79 to 80 views is special and the
    // count restarts at 40, while 80 to 81 leaves 39.
    bool special = viewsCount % every == 0;
    if (auto* backend = menu.world().services().find<Backend>()) backend->WatchAdd(special);
    untilGiftCount = special ? every : untilGiftCount - 1;
    showUntilGift();
    StartAdsTimer();
}

void GiftsFarmingRules::OnAdDismissed() {
    // Covers an advert closed without a view being counted. If OnAdWatched has already started the
    // countdown, this second start does nothing.
    StartAdsTimer();
}

// Runs on the backend's own event, not straight from OnAdWatched, and reads the reward's text from
// the backend at that moment.
void GiftsFarmingRules::ProcessGift() {
    auto* backend = menu.world().services().find<Backend>();
    if (!backend) return;
    menu.OnSendUIStatus(escapeMarkup(menu.players().GetDisplayName(menu.localPlayer())) + " " +
                            menu.GetTranslate("got") + " <b>" + escapeMarkup(backend->AdReward()) + "</b>",
                        false);
}

}  // namespace hb
