/*
 * Runs the shop page of the menu: tabs, prices, purchases with game currency or real money,
 * promotion codes, advert consent and the rewarded-advert counter. start() connects the advert
 * service, the phone store and the backend to handlers here, so purchase and advert results come
 * back later through events or request callbacks. Both purchase paths end in ShowPurcasedItem,
 * which relies on lastBoughtItemId being set first. The advert state is held in viewsCount and
 * adTimeout, written to the save data, and turned back into a consistent state by ReadAdCounter.
 * An item's index in shopItems is the number passed between the purchase steps.
 */
#include "game/menu/screens/shop_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/device/date_text.h"
#include "engine/device/display.h"
#include "engine/device/link_opener.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/statistics.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/deals_screen.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/services/ads_manager.h"
#include "game/services/backend.h"
#include "game/services/iap.h"
#include "online/adverts/advert_client.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {
using nlohmann::json;

// The enum value is the index into the names, so EnumNames must keep the order of the enum: SC has
// the value 1 and gives "SC". The result serves both as the key into the backend's price map and
// as the currency sent with a purchase.
std::string currencyCode(ShopScreen::ShopItem::Currency c) {
    return std::string(EnumNames<ShopScreen::ShopItem::Currency>::names[static_cast<size_t>(c)]);
}
}  // namespace

void ShopScreen::ShopItem::fields(RecordBuilder<ShopItem>& b) {
    b.field("id", &ShopItem::id)
        .field("store", &ShopItem::store)
        .field("price", &ShopItem::price)
        .field("currency", &ShopItem::currency)
        .field("priceText", &ShopItem::priceText)
        .field("nameText", &ShopItem::nameText)
        .field("icon", &ShopItem::icon);
}

void ShopScreen::AdAward::fields(RecordBuilder<AdAward>& b) {
    b.field("panel", &AdAward::panel).field("key", &AdAward::key);
}

// The quoted names are the record's keys and stand apart from the C++ members, so renaming a
// member leaves its key unchanged. Values that belong to one run, such as viewsCount, adTimeout
// and itemTryToBuy, are not listed and begin from their defaults in the header.
void ShopScreen::fields(RecordBuilder<ShopScreen>& b) {
    b.field("shopItems", &ShopScreen::shopItems)
        .field("shopPanels", &ShopScreen::shopPanels)
        .field("shopButtons", &ShopScreen::shopButtons)
        .field("currentShopPanel", &ShopScreen::currentShopPanel)
        .field("shopItemsPurchased", &ShopScreen::shopItemsPurchased)
        .field("shopParticles", &ShopScreen::shopParticles)
        .field("shopScrollRect", &ShopScreen::shopScrollRect)
        .field("shopContentPanel", &ShopScreen::shopContentPanel)
        .field("purcasedItemPanel", &ShopScreen::purcasedItemPanel)
        .field("billingLoadPanel", &ShopScreen::billingLoadPanel)
        .field("purchaseErrorPanel", &ShopScreen::purchaseErrorPanel)
        .field("purchasedItemName", &ShopScreen::purchasedItemName)
        .field("purchasedItemIcon", &ShopScreen::purchasedItemIcon)
        .field("inputPromoCode", &ShopScreen::inputPromoCode)
        .field("loadingPromoCode", &ShopScreen::loadingPromoCode)
        .field("errorPromoCode", &ShopScreen::errorPromoCode)
        .field("promocodeAwardPanel", &ShopScreen::promocodeAwardPanel)
        .field("promocodeAward", &ShopScreen::promocodeAward)
        .field("adMaxViews", &ShopScreen::adMaxViews)
        .field("adViewsButton", &ShopScreen::adViewsButton)
        .field("adCounts", &ShopScreen::adCounts)
        .field("adText", &ShopScreen::adText)
        .field("adRewardPanel", &ShopScreen::adRewardPanel)
        .field("adAwards", &ShopScreen::adAwards)
        .field("contestPanel", &ShopScreen::contestPanel)
        .field("learnMoreButton", &ShopScreen::learnMoreButton)
        .field("APP_KEY", &ShopScreen::APP_KEY)
        .field("privacyPolicyLink", &ShopScreen::privacyPolicyLink);
}

// Unix seconds, the unit of adTimeout and of the parsed pause end, so the three can be compared
// and subtracted directly.
int64_t ShopScreen::now() const {
    return world().clock().unixSeconds();
}

// The counter is loaded before the online check, so the advert buttons show their count offline
// too; the event wiring below it is for an online menu.
void ShopScreen::start() {
    LoadAdsCount();
    if (!menu_.online()) return;
    if (auto* ads = world().services().find<AdsManager>()) {
        menu_.listen(ads->OnAdsInitialized, [this] { LoadAdsCount(); });
        menu_.listen(ads->OnFinishRewardedVideo, [this] { FinishRewardedVideo(); });
    }
    if (auto* iap = world().services().find<IAP>()) {
        menu_.listen(iap->OnPurchaseSucces, [this] { OnPurchaseSucces(); });
        menu_.listen(iap->OnPurchaseDenied, [this] { OnPurchaseError(); });
    }
    Backend& b = menu_.backend();
    menu_.listen(b.OnWatchedAdd, [this] { StartAdAward(); });
    // The adverts and the store start once the account is known: after the login, or at once on
    // the return from a match.
    auto begin = [this] {
        // The event receives a copy of this lambda, and start() may also call it directly. The
        // guard is a member and not a captured value, so both share it and a second call does
        // nothing.
        if (adsStarted_) return;
        adsStarted_ = true;
        InitializeIAP();
        // Once a run: the menu made again after a match finds them started.
        auto* adverts = world().services().find<online::AdvertClient>();
        if (!adverts || !adverts->initialized()) InitializeAds();
    };
    menu_.listen(b.OnCompletePlayerInfoUpdate, begin);
    if (b.GetPlayerId()) begin();
}

// --- Tabs and prices ---

void ShopScreen::LoadShop(int id) {
    SelectShopButton(id);
    LoadAdsCount();
    LoadPrices();
}

// Computes the content offset that puts the target kSnapMargin right of the view's left edge, then
// slides there. With the view at 100, scale 2, the content at 40 and the target at 500, contentX
// is -30, targetX is 200 and x becomes -30 - 200 + 20 = -210.
void ShopScreen::SnapTo(const std::string& target) {
    if (!shopScrollRect || !shopContentPanel) return;
    Object* part = shopContentPanel->object().find(target);
    auto* view = shopScrollRect->object().get<RectTransform>();
    auto* to = part ? part->get<RectTransform>() : nullptr;
    if (!view || !to) return;
    // The places are read from a fresh layout, in the view's units from its left edge.
    if (auto* ui = world().services().find<InterfaceSystem>()) ui->refresh();
    // Layout rectangles are divided by the scale to get the view's own units; a scale of zero or
    // less falls back to 1 to keep the division valid.
    float s = view->scale() > 0 ? view->scale() : 1;
    float contentX = (shopContentPanel->rect().x - view->rect().x) / s;
    float targetX = (to->rect().x - view->rect().x) / s;
    float x = contentX - targetX + kSnapMargin;
    // The list never leaves the view, even for a part near its end.
    float hidden = std::max(0.0f, (shopContentPanel->rect().w - view->rect().w) / s);
    // Zero is the start of the list and -hidden its end. The first part would ask for +20 and is
    // held at 0; content narrower than the view has hidden = 0 and stays put.
    x = std::clamp(x, -hidden, 0.0f);
    Handle<RectTransform> content = shopContentPanel;
    Vec2 from = content->anchoredPosition;
    // The handle is copied and tested on each step because the content may be gone before the
    // slide ends. The start is captured once, so every step interpolates from the same place.
    menu_.tween(kSnapSeconds, [content, from, x](float t) {
        if (content) content->anchoredPosition = {from.x + (x - from.x) * t, 0};
    });
}

void ShopScreen::SelectShopButton(int id) {
    menu_.PlaySound("Menu Button");
    const LauncherSkins::Skin* skin = menu_.skins().current();
    auto colour = [&](int tab, bool selected) {
        // An index without a button is skipped, so a page that has no tab button can still be
        // selected.
        if (tab < 0 || tab >= static_cast<int>(shopButtons.size()) || !shopButtons[tab]) return;
        if (skin) shopButtons[tab]->color = selected ? skin->selectedMenuColor : skin->deselectedMenuColor;
    };
    auto page = [&](int tab, bool on) {
        if (tab >= 0 && tab < static_cast<int>(shopPanels.size())) show(shopPanels[tab], on);
    };
    // The old tab is switched off before the new one is switched on. When both are the same tab,
    // this order leaves it visible; the reverse would hide it.
    colour(currentShopPanel, false);
    page(currentShopPanel, false);
    currentShopPanel = id;
    colour(id, true);
    page(id, true);
}

// Takes the prices from the backend's store list, falling back to the price already in the item
// when the list has no entry for it or for its currency. The price stored here is also the one
// PurchaseForVC sends.
void ShopScreen::LoadPrices() {
    if (!menu_.online()) return;
    Backend& b = menu_.backend();
    for (ShopItem& item : shopItems) {
        // Real-money entries keep the price text they already have, as the backend's list is not
        // consulted for them.
        if (item.currency == ShopItem::Currency::RM) continue;
        if (const wire::StoreItem* stored = b.GetStoreItem(item.id)) {
            auto price = stored->prices.find(currencyCode(item.currency));
            if (price != stored->prices.end()) item.price = price->second;
        }
        if (item.priceText) item.priceText->text = std::to_string(item.price);
    }
    for (ShopItem& item : shopItems) ShowCard(item);
    // The store list comes with the inventory; a first opening may be before it: refresh then.
    if (!b.storeItems) {
        b.client().storeItems(&menu_, Backend::kMainShop,
                              [this](const online::BackendResult<wire::StoreResult>& r) {
                                  if (!r.ok()) return;
                                  // The list has to be stored before LoadPrices runs again,
                                  // because a call that finds no list sends another request.
                                  menu_.backend().storeItems = r.value.items;
                                  LoadPrices();
                              });
    }
}

// --- Purchases ---

void ShopScreen::BuyItemForVC(int id) {
    // PurchaseForVC and PurchaseForReal index shopItems without a check, so the range is tested in
    // the two public entry points.
    if (id < 0 || id >= static_cast<int>(shopItems.size())) return;
    if (shopItems[id].currency == ShopItem::Currency::RM) return;
    PurchaseForVC(id);
}

void ShopScreen::BuyItem(int id) {
    if (id < 0 || id >= static_cast<int>(shopItems.size())) return;
    PurchaseForReal(id);
}

// Buys with game currency. The loading panel covers the time until the reply and is hidden first
// in the callback, so it goes away on success and on refusal alike.
void ShopScreen::PurchaseForVC(int id) {
    if (!menu_.online()) return;
    show(billingLoadPanel, true);
    const ShopItem& item = shopItems[id];
    std::string code = currencyCode(item.currency);
    wire::PurchaseRequest request{Backend::kMainShop, item.id, code, item.price};
    menu_.backend().client().purchase(
        &menu_, request, [this, id, code](const online::BackendResult<wire::GrantResult>& r) {
            show(billingLoadPanel, false);
            if (!r.ok()) return ShowPurcaseError(r.message);
            world().service<Statistics>().PurchaseForVC(shopItems[id].id, code);
            // Set before ShowPurcasedItem, which uses it to choose the item's panel and the
            // particles.
            lastBoughtItemId = id;
            // The pointer refers into the reply and is used only during this call. If several
            // items were granted, the first one is shown; if none, the panel opens without name
            // and picture.
            ShowPurcasedItem(r.value.items.empty() ? nullptr : &r.value.items.front());
        });
}

// Starts a purchase in the phone store. The outcome arrives through the events wired in start(),
// which carry no item number here, so itemTryToBuy remembers it and is set before the store is
// called.
void ShopScreen::PurchaseForReal(int id) {
    auto* iap = world().services().find<IAP>();
    if (!iap) return;
    show(billingLoadPanel, true);
    itemTryToBuy = id;
    const ShopItem& item = shopItems[id];
    // A store that is not ready refuses at once, as a denied purchase.
    if (iap->PurchaseItem(item.id, item.store, "Shop")) OnPurchaseError();
}

void ShopScreen::OnPurchaseSucces() {
    show(billingLoadPanel, false);
    // A receipt of an earlier run may be credited now, with no purchase of this shop under way: the
    // inventory is reloaded, and no panel names an item that was not bought here.
    if (itemTryToBuy < 0) {
        menu_.GetInventory();
        return;
    }
    // The pending number moves to lastBoughtItemId and is cleared, so a further success event
    // without a new purchase takes the reload branch above.
    lastBoughtItemId = itemTryToBuy;
    itemTryToBuy = -1;
    ShowPurcasedItem(nullptr);
}

void ShopScreen::OnPurchaseError() {
    itemTryToBuy = -1;
    // This text differs from kInsufficientFunds, so no error panel opens for a denied store
    // purchase; the visible effect is that the loading panel closes.
    ShowPurcaseError("Error");
    show(billingLoadPanel, false);
}

void ShopScreen::ShowPurcaseError(const std::string& error) {
    if (error == kInsufficientFunds) show(purchaseErrorPanel, true);
}

// Presents a finished purchase and reloads the inventory so that it includes what was bought. A
// null argument, as real-money purchases pass, leaves the name empty and hides both the name and
// the icon.
void ShopScreen::ShowPurcasedItem(const wire::ItemInstance* granted) {
    menu_.GetInventory();
    // Entries may share an object: all are hidden before the bought one shows.
    for (auto& o : shopItemsPurchased) show(o, false);
    if (lastBoughtItemId >= 0 && lastBoughtItemId < static_cast<int>(shopItemsPurchased.size()))
        show(shopItemsPurchased[lastBoughtItemId], true);
    // The granted item by its name and picture; a currency pack by its shop entry alone.
    std::string name;
    std::shared_ptr<const Image> picture;
    Color tint{1, 1, 1, 1};
    if (granted) {
        auto item = menu_.itemsDatabase.SerializeItem(granted->itemId, granted->instanceId, false);
        if (item) {
            name = tr(menu_.itemsDatabase.GetItemName(*item).value_or(granted->itemId));
            picture = menu_.itemIcons().icon(*item);
            tint = menu_.itemsDatabase.GetItemQualityColor(*item);
        } else {
            // An item unknown to the catalogue is named by its translated id and has no picture,
            // so its symbol shows in white.
            name = tr(granted->itemId);
        }
    }
    setText(purchasedItemName, name);
    if (purchasedItemName) show(Handle<Object>(&purchasedItemName->object()), !name.empty());
    if (purchasedItemIcon) {
        purchasedItemIcon->picture = picture;
        purchasedItemIcon->color = picture ? Color{1, 1, 1, 1} : tint;
        show(Handle<Object>(&purchasedItemIcon->object()), granted != nullptr);
        // The symbol stands in for a missing picture, never on top of one.
        if (Object* glyph = purchasedItemIcon->object().find("Glyph")) glyph->setActive(picture == nullptr);
    }
    show(purcasedItemPanel, true);
    ActiveShopParticles();
}

// Fills a shop card from the item catalogue. An id the catalogue does not know, such as one for a
// currency pack, gets its translated id as the name, and its icon is left untouched.
void ShopScreen::ShowCard(ShopItem& item) {
    auto serialized = menu_.itemsDatabase.SerializeItem(item.id);
    if (!serialized) {
        setText(item.nameText, tr(item.id));
        return;
    }
    setText(item.nameText, tr(menu_.itemsDatabase.GetItemName(*serialized).value_or(item.id)));
    if (!item.icon) return;
    auto picture = menu_.itemIcons().icon(*serialized);
    item.icon->picture = picture;
    // Without a picture the card keeps its symbol on the quality's colour.
    Color quality = menu_.itemsDatabase.GetItemQualityColor(*serialized);
    item.icon->color =
        picture ? Color{1, 1, 1, 1} : Color{quality.r * 0.55f, quality.g * 0.55f, quality.b * 0.55f, 1};
    if (Object* glyph = item.icon->object().find("Glyph")) glyph->setActive(!picture);
}

void ShopScreen::ActiveShopParticles() {
    for (auto& p : shopParticles) show(p, false);
    if (lastBoughtItemId < 0 || lastBoughtItemId >= static_cast<int>(shopItems.size())) return;
    // The particle list follows the order of the Currency enum: GC at 0, SC at 1, RM at 2. A
    // shorter list simply shows nothing for the missing entries.
    auto c = static_cast<size_t>(shopItems[lastBoughtItemId].currency);
    if (c < shopParticles.size()) show(shopParticles[c], true);
}

void ShopScreen::ClosePurchasedItem() {
    show(purcasedItemPanel, false);
}
void ShopScreen::ClosePurchaseError() {
    show(purchaseErrorPanel, false);
}
void ShopScreen::ClosePromoCodeAward() {
    show(promocodeAwardPanel, false);
}
void ShopScreen::CloseAdReward() {
    show(adRewardPanel, false);
}

void ShopScreen::InitializeIAP() {
    auto* iap = world().services().find<IAP>();
    if (!iap || iap->IsInitialized()) return;
    std::vector<std::string> ids;
    // The ids of all entries are registered whatever their currency, since BuyItem accepts any
    // entry.
    for (const ShopItem& item : shopItems) ids.push_back(item.id);
    iap->InitializePurchasing(ids);
}

// --- Promotion codes ---

void ShopScreen::RedeemPromoCode() {
    if (!inputPromoCode || !menu_.online()) return;
    std::string code = inputPromoCode->text;
    if (code.empty()) return;
    auto input = Handle<Object>(&inputPromoCode->object());
    show(loadingPromoCode, true);
    show(input, false);
    show(promocodeAwardPanel, false);
    if (errorPromoCode) show(Handle<Object>(&errorPromoCode->object()), false);
    menu_.backend().client().executeFunction(
        &menu_, wire::fn::RedeemPromoCode, json(wire::RedeemPromoCodeArgs{code}),
        [this, input](const online::BackendResult<json>& r) {
            // The input returns before the outcome is examined, so each branch below leaves the
            // player able to try another code.
            show(loadingPromoCode, false);
            show(input, true);
            Handle<Object> error =
                errorPromoCode ? Handle<Object>(&errorPromoCode->object()) : Handle<Object>();
            if (!r.ok()) {
                // The message of a failed call is shown as it comes, unlike the reply text further
                // down, which is a translation key.
                setText(errorPromoCode, r.message);
                show(error, true);
                return;
            }
            // An amount is the award; a text is the translation key of why there is none.
            if (r.value.is_number_integer()) {
                // A reply of 50 shows as "+50", and the inventory is reloaded so that the balances
                // can follow.
                setText(promocodeAward, "+" + std::to_string(r.value.get<int64_t>()));
                show(promocodeAwardPanel, true);
                menu_.GetInventory();
            } else {
                setText(errorPromoCode,
                        tr(r.value.is_string() ? r.value.get<std::string>() : r.value.dump()));
                show(error, true);
            }
        });
}

// --- Adverts ---

void ShopScreen::InitializeAds() {
    std::string system = world().service<Display>().systemLanguage();
    // Keeps the language without its region: "ru-RU" is cut at index 2 to "ru", and a plain "uk"
    // has no separator and stays whole.
    std::string base = system.substr(0, system.find_first_of("-_"));
    if (base == "ru" || base == "uk") return SetContest(true);
    // Only a stored yes skips the question; after a stored no, the panel is shown again.
    if (world().service<SaveManager>().GetBool(kContestKey, true)) return SetContest(true);
    show(learnMoreButton, !privacyPolicyLink.empty());
    show(contestPanel, true);
}

// Every consent path ends here. The answer is saved and then handed to the advert service, which
// is not initialized by this class before an answer exists.
void ShopScreen::SetContest(bool value) {
    show(contestPanel, false);
    world().service<SaveManager>().SaveBool(kContestKey, value, true);
    if (auto* ads = world().services().find<AdsManager>()) ads->Initialize(APP_KEY, value);
}

void ShopScreen::LearnMoreButton() {
    if (!privacyPolicyLink.empty()) world().service<LinkOpener>().open(privacyPolicyLink);
}

ShopScreen::AdCounter ShopScreen::ReadAdCounter(int storedViews, const std::string& storedTimeout,
                                                int maxViews, int64_t now) {
    // Below the limit the stored pause end is ignored and a negative count becomes 0. With a limit
    // of 5, a stored 3 gives 3 views and no pause.
    if (storedViews < maxViews) return {std::max(storedViews, 0), 0};
    // A pause that has passed, and a count at the limit whose end is missing or unreadable, start
    // the count again: otherwise such stored data would keep the adverts off for good.
    auto end = parseIsoDate(storedTimeout);
    // A stored 7 with an end still ahead gives 5 views and that end; an end equal to the present
    // moment counts as passed.
    if (end && *end > now) return {maxViews, *end};
    return {0, 0};
}

void ShopScreen::LoadAdsCount() {
    auto* save = world().services().find<SaveManager>();
    if (!save) return UpdateAdViewCounter();
    AdCounter counter = ReadAdCounter(save->GetInt(kViewsKey, 0, true), save->GetString(kTimeoutKey, true),
                                      adMaxViews, now());
    viewsCount = counter.views;
    if (counter.pauseEnd) {
        adTimeout = counter.pauseEnd;
        // A timer already running is kept, because it reads adTimeout afresh on every turn and so
        // picks up the new end.
        if (!menu_.isRoutineRunning("AdTimer")) menu_.startRoutine(AdTimer(), "AdTimer");
    } else if (save->GetInt(kViewsKey, 0, true) != viewsCount) {
        ResetAd();
    }
    UpdateAdViewCounter();
}

void ShopScreen::WatchAddButton() {
    // Nothing is counted here. The view is added in FinishRewardedVideo, so an advert that does
    // not finish costs the player nothing.
    if (viewsCount >= adMaxViews) return;
    if (auto* ads = world().services().find<AdsManager>()) ads->ShowRewardedAd();
}

// Reports the finished advert to the backend and counts it. The reward panel is opened separately
// by StartAdAward, when the backend raises OnWatchedAdd.
void ShopScreen::FinishRewardedVideo() {
    menu_.backend().FinishRewardedVideo(0);
    AddAdView();
    world().service<Statistics>().ShowRewardedAd(0);
}

void ShopScreen::StartAdAward() {
    show(adRewardPanel, true);
    const std::string& reward = menu_.backend().AdReward();
    // Each sub-panel is set on or off, so one left from an earlier reward disappears; a reward
    // that matches no key shows none.
    for (const AdAward& a : adAwards) show(a.panel, a.key == reward);
}

void ShopScreen::CheckAdd() {
    // The counter starts at 1, so the first call sees 1 and shows an advert, the second sees 2 and
    // does not. It advances even when a bought deal suppresses the advert.
    int before = addCounter++;
    if (before % 2 == 1 && !menu_.deals().isBoughtDeal())
        if (auto* ads = world().services().find<AdsManager>()) ads->ShowInterstitialAd();
}

void ShopScreen::AddAdView() {
    auto& save = world().service<SaveManager>();
    ++viewsCount;
    save.SaveInt(kViewsKey, viewsCount, true);
    if (viewsCount >= adMaxViews) {
        // At the limit the pause begins: with now() at 1000, adTimeout becomes 4600. The end is
        // stored as ISO text, which ReadAdCounter parses on the next load.
        adTimeout = now() + kAdPauseSeconds;
        save.SaveString(kTimeoutKey, isoDate(adTimeout), true);
        // An older timer is stopped first so that two never write the same texts.
        menu_.stopRoutine("AdTimer");
        menu_.startRoutine(AdTimer(), "AdTimer");
    }
    UpdateAdViewCounter();
}

// The old pause end stays in the save data; ReadAdCounter looks at it only once the count has
// reached the limit again.
void ShopScreen::ResetAd() {
    viewsCount = 0;
    if (auto* save = world().services().find<SaveManager>()) save->SaveInt(kViewsKey, 0, true);
    UpdateAdViewCounter();
}

void ShopScreen::UpdateAdViewCounter() {
    bool open = viewsCount < adMaxViews;
    for (auto& b : adViewsButton)
        if (b) b->interactable = open;
    // During a pause these texts belong to UpdateAdTimer, which writes the remaining time into
    // them, so they are left alone here.
    if (open)
        for (auto& t : adText) setText(t, tr("FREE"));
    for (auto& t : adCounts) setText(t, AdCountText(adMaxViews, viewsCount));
}

bool ShopScreen::UpdateAdTimer() {
    // A remaining time of exactly 0 already ends the pause. The false result is what stops the
    // loop in AdTimer.
    int64_t remaining = adTimeout - now();
    if (remaining > 0) {
        for (auto& t : adText) setText(t, PauseText(remaining));
        return true;
    }
    ResetAd();
    return false;
}

// Keeps no state of its own: the end is read from adTimeout on each turn, and the texts are
// updated before each wait.
Routine ShopScreen::AdTimer() {
    // Ends by itself when the pause is over.
    while (UpdateAdTimer()) co_await wait(1);
}

std::string ShopScreen::AdCountText(int maxViews, int views) {
    return std::to_string(maxViews - views) + " / " + std::to_string(maxViews);
}

std::string ShopScreen::PauseText(int64_t seconds) {
    char text[32];
    // Division and remainder run from left to right, so minutes wrap at 60: 3725 seconds give h =
    // 1, m = 62 % 60 = 2 and s = 5, shown as "01:02:05".
    int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(m),
                      static_cast<long long>(s));
    return text;
}

}  // namespace hb
