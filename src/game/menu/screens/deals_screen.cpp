/*
 * Runs the deals list, the rating panel, the timed special offer and the rotating banners. Loaded
 * deals lead to a read of the consumed ids; the two are combined into filteredDeals, from which
 * the rows are built. Starting a deal asks the server to consume it, and success adds its id to
 * consumedDeals and redraws. That list has no value until it is first known, which the methods
 * tell apart from an empty one. Ratings go through it too, under rateId. The special offer owns
 * banner 0, so its end also takes that banner out of the rotation.
 */
#include "game/menu/screens/deals_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/core/data.h"
#include "engine/device/date_text.h"
#include "engine/device/link_opener.h"
#include "engine/device/localization.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "game/foundation/save_manager.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/screens/shop_screen.h"
#include "game/session/online_session.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {
using nlohmann::json;

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// Empty text, other schemes and a scheme in capitals give false.
bool webAddress(const std::string& a) {
    return a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0;
}

// Every byte but the unreserved ones as %XX, so that a link stays one piece of its address.
std::string escaped(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because isalnum must not get a negative value and because c
    // >> 4 has to stay within 0 to 15 as an index. A slash, 0x2F, becomes %2F; a two-byte UTF-8
    // letter becomes two such groups.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

// Shows or hides the banner and dims its toggle to match. Whether it takes part in the rotation is
// a separate matter, kept in available.
void DealsScreen::Promotion::setActive(bool on) {
    if (panel) panel->setActive(on);
    if (toggle) toggle->color = on ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.3f};
}

// Changes only the flag and the activation object. The caller has to rebuild the rotation, as
// EnablePromotion does.
void DealsScreen::Promotion::setAvailable(bool on) {
    available = on;
    if (activation) activation->setActive(on);
}

void DealsScreen::Promotion::fields(RecordBuilder<Promotion>& b) {
    b.field("panel", &Promotion::panel)
        .field("toggle", &Promotion::toggle)
        .field("activation", &Promotion::activation);
}

void DealsScreen::fields(RecordBuilder<DealsScreen>& b) {
    b.field("dealsButtons", &DealsScreen::dealsButtons)
        .field("dealsButtonsText", &DealsScreen::dealsButtonsText)
        .field("dealsElement", &DealsScreen::dealsElement)
        .field("dealsRoot", &DealsScreen::dealsRoot)
        .field("dealsEmpty", &DealsScreen::dealsEmpty)
        .field("dealIcons", &DealsScreen::dealIcons)
        .field("dealsCountPopup", &DealsScreen::dealsCountPopup)
        .field("dealsCountText", &DealsScreen::dealsCountText)
        .field("dealsToggle", &DealsScreen::dealsToggle)
        .field("dealsConsumePanel", &DealsScreen::dealsConsumePanel)
        .field("dealsLoading", &DealsScreen::dealsLoading)
        .field("dealsSilverAwardPanel", &DealsScreen::dealsSilverAwardPanel)
        .field("dealsGoldAwardPanel", &DealsScreen::dealsGoldAwardPanel)
        .field("dealsConsumeButton", &DealsScreen::dealsConsumeButton)
        .field("dealsConsumeHeader", &DealsScreen::dealsConsumeHeader)
        .field("dealsSilverAward", &DealsScreen::dealsSilverAward)
        .field("dealsGoldAward", &DealsScreen::dealsGoldAward)
        .field("ratingStars", &DealsScreen::ratingStars)
        .field("ratePanel", &DealsScreen::ratePanel)
        .field("rateInGame", &DealsScreen::rateInGame)
        .field("rateInStore", &DealsScreen::rateInStore)
        .field("rateLoading", &DealsScreen::rateLoading)
        .field("rateOpenButton", &DealsScreen::rateOpenButton)
        .field("rateButton", &DealsScreen::rateButton)
        .field("rateText", &DealsScreen::rateText)
        .field("rateId", &DealsScreen::rateId)
        .field("promotions", &DealsScreen::promotions)
        .field("promotionTime", &DealsScreen::promotionTime)
        .field("promotionTimer", &DealsScreen::promotionTimer)
        .field("specialDealPanel", &DealsScreen::specialDealPanel)
        .field("specialDealTimer", &DealsScreen::specialDealTimer)
        .field("specialDealTimerInPanel", &DealsScreen::specialDealTimerInPanel)
        .field("specialDealName", &DealsScreen::specialDealName)
        .field("dealName", &DealsScreen::dealName);
}

int64_t DealsScreen::now() const {
    return world().clock().unixSeconds();
}

void DealsScreen::start() {
    UpdateName();
    // Puts every banner in the rotation, the special offer's included, until CheckDeal decides
    // about that one.
    SetupPromotion();
    // The texts this screen sets follow a change of the language.
    if (auto* texts = world().services().find<Localization>())
        menu_.listen(texts->changed, [this] {
            UpdateName();
            CheckRate();
            UpdateDealsList();
            // Until the consumed deals are known there is no filtered list, and drawing it would
            // tell the player that there are no deals.
            if (consumedDeals) SetupDealsList();
            menu_.shop().UpdateAdViewCounter();
        });
    // Offline the listeners below are not set up, so neither the deals nor the special offer is
    // loaded from here.
    if (!menu_.online()) return;
    Backend& b = menu_.backend();
    menu_.listen(b.OnCompleteLoadDeals, [this] { LoadConsumedDeals(); });
    // The reminder comes once a login has read the deals, not on each return from a match.
    menu_.listen(menu_.session().LoginFinished, [this](bool ok, const std::string&) { remindAtStart_ = ok; });
    // Owning the offer's item ends the offer, so it is judged again with each loaded inventory.
    menu_.listen(b.OnCompleteLoadInventory, [this] { CheckDeal(); });
    auto load = [this] { menu_.backend().LoadDealsList(); };
    menu_.listen(b.OnCompletePlayerInfoUpdate, load);
    // When the player is already known as the screen starts, the deals are asked for at once
    // instead of waiting for the next update of the player's info.
    if (b.GetPlayerId()) load();
}

// --- The deal list ---

void DealsScreen::LoadConsumedDeals() {
    // The stored value is a JSON array of deal ids, such as [3,7]. A failed or malformed answer
    // returns early and leaves the known list, the rows and the reminder as they were.
    menu_.backend().client().readOnlyData(&menu_, {"ConsumedDeals"},
                                          [this](const online::BackendResult<wire::DataResult>& r) {
                                              if (!r.ok()) return;
                                              auto it = r.value.data.find("ConsumedDeals");
                                              if (it != r.value.data.end()) {
                                                  // With the last argument false, bad text gives a
                                                  // discarded value instead of an exception, and the
                                                  // array test below turns it away.
                                                  json list = json::parse(it->second, nullptr, false);
                                                  if (!list.is_array()) return;
                                                  std::vector<int> ids;
                                                  for (const json& v : list) {
                                                      // One entry that is not an integer rejects the whole
                                                      // answer. The ids are gathered in a local list
                                                      // first, so consumedDeals is never half filled.
                                                      if (!v.is_number_integer()) return;
                                                      ids.push_back(v.get<int>());
                                                  }
                                                  consumedDeals = std::move(ids);
                                              } else if (!consumedDeals) {
                                                  // A missing key means that nothing was consumed yet.
                                                  // A list that already has a value is kept, since it
                                                  // may hold ids added here after a deal.
                                                  consumedDeals = std::vector<int>{};
                                              }
                                              // The order matters from here: the deals are copied
                                              // before LoadDeals filters them, and the rows are
                                              // drawn from the filtered result.
                                              deals = menu_.backend().deals;
                                              UpdateDealsList();
                                              CheckRate();
                                              LoadDeals();
                                              SetupDealsList();
                                              if (remindAtStart_) {
                                                  // Cleared before the popup so that later reloads in
                                                  // the same login do not bring it up again.
                                                  remindAtStart_ = false;
                                                  LoadDealsPopup();
                                              }
                                          });
}

void DealsScreen::UpdateDealsList() {
    // The first three deals have buttons of their own, matched by position. While the consumed
    // list is unknown they count as not done.
    for (size_t i = 0; i < 3 && i < deals.size(); ++i) {
        bool done = consumedDeals && std::count(consumedDeals->begin(), consumedDeals->end(), deals[i].id);
        if (i < dealsButtons.size() && dealsButtons[i]) dealsButtons[i]->interactable = !done;
        if (i < dealsButtonsText.size()) setText(dealsButtonsText[i], tr(done ? "DONE" : "SUBSCRIBE"));
    }
}

// Shows the saved reminder setting, then rebuilds filteredDeals. If the consumed deals are not
// known yet, the old filtered list stays.
void DealsScreen::LoadDeals() {
    if (dealsToggle)
        dealsToggle->setIsOnWithoutNotify(world().service<SaveManager>().GetBool(kDealsAtStartKey, true));
    if (!consumedDeals) return;
    filteredDeals.clear();
    for (const Deal& d : deals) {
        // A deal must pass three tests: not consumed, of a kind that can be started, and in the
        // chosen category, where the "all" type lets each kind through.
        if (std::count(consumedDeals->begin(), consumedDeals->end(), d.id)) continue;
        if (!listed(d)) continue;
        if (currentDealType == static_cast<int>(Deal::Type::all) ||
            static_cast<int>(d.type) == currentDealType)
            filteredDeals.push_back(d);
    }
}

void DealsScreen::SetupDealsType(int id) {
    // Remembered so that later reloads keep the player's category.
    currentDealType = id;
    LoadDeals();
    SetupDealsList();
}

void DealsScreen::ClearDealsList() {
    for (auto& row : rows_)
        if (row) world().destroy(*row);
    rows_.clear();
}

void DealsScreen::SetupDealsList() {
    // The old rows go before the test for an empty list; otherwise they would stay beside the
    // message that there are no deals.
    ClearDealsList();
    if (filteredDeals.empty()) {
        show(dealsEmpty, true);
        return;
    }
    show(dealsEmpty, false);
    if (!dealsRoot || dealsElement.empty()) return;
    for (const Deal& d : filteredDeals) {
        Object* row = world().instantiate(dealsElement, Vec3(0), Quat(1, 0, 0, 0), dealsRoot.get());
        if (!row) return;
        rows_.emplace_back(row);
        // The row starts the deal it shows, found by its id in the full list.
        int index = 0;
        // A row's position is no use as an index, since filtering shifts it. With ids 10, 11 and
        // 12 and 10 consumed, the first row shows 11 and must start deals[1].
        for (size_t i = 0; i < deals.size(); ++i)
            if (deals[i].id == d.id) index = static_cast<int>(i);
        // The type's number picks the icon; a type past the end of dealIcons gets empty text.
        auto type = static_cast<size_t>(d.type);
        if (Object* icon = row->find("Icon"))
            if (auto* t = icon->get<Text>())
                t->text = type < dealIcons.size() ? dealIcons[type] : std::string();
        if (Object* text = row->find("Description"))
            if (auto* t = text->get<Text>()) t->text = tr(rowDescription(d));
        if (Object* award = row->find("Award"))
            if (auto* t = award->get<Text>())
                t->text = "+" + std::to_string(d.award) +
                          (d.currency == Deal::Currency::GC ? " <icon=monetization_on>" : " <icon=toll>");
        if (Object* go = row->find("Go"))
            if (auto* button = go->get<Button>()) button->onClickFn = [this, index] { StartDeal(index); };
    }
}

// The index follows the order of the description values; a number outside 0 to 5 gives empty text.
std::string DealsScreen::getDescription(int description) {
    static const char* texts[] = {"Subscribe",      "Press like button", "Press repost button",
                                  "Add to friends", "Watch a video",     "Post information at wall"};
    return description >= 0 && description < 6 ? texts[description] : "";
}

bool DealsScreen::listed(const Deal& d) {
    // A deal that starting does nothing for would be a row whose button does nothing.
    return d.type != Deal::Type::community && d.type != Deal::Type::all;
}

std::string DealsScreen::rowDescription(const Deal& d) {
    // "Subscribe" alone would read the same for every service: each kind says what is joined.
    static const char* subscribe[] = {"subscribeCommunity", "subscribeFriendsPage", "subscribeVideo",
                                      "subscribePhotos",    "subscribeChatServer",  "subscribeChannel"};
    // Only the subscribe task is split by service; the other tasks read the same for each kind.
    int type = static_cast<int>(d.type);
    if (d.description == Deal::Description::subscribe && type >= 0 && type < 6) return subscribe[type];
    return getDescription(static_cast<int>(d.description));
}

// Service addresses are indexed by the deal's type. They have to end with a slash, because the
// path is appended as it is: for a chat server the link "a b" adds "invite/a%20b". No address
// comes back for a missing or non-web service, or for a type without a case below.
std::optional<std::string> DealsScreen::DealAddress(const Deal& d, const std::vector<std::string>& services) {
    auto type = static_cast<size_t>(d.type);
    if (type >= services.size() || !webAddress(services[type])) return std::nullopt;
    std::string link = escaped(d.link);
    switch (d.type) {
        case Deal::Type::video:
            return services[type] + "watch?v=" + link + "/";
        case Deal::Type::photos:
            return services[type] + link + "/";
        case Deal::Type::chatServer:
            return services[type] + "invite/" + link;
        case Deal::Type::channel:
            return services[type] + link;
        default:
            return std::nullopt;
    }
}

void DealsScreen::StartDeal(int id) {
    if (id < 0 || id >= static_cast<int>(deals.size())) return;
    const Deal& d = deals[id];
    switch (d.type) {
        // This kind has no address in DealAddress, so it goes straight to being consumed.
        case Deal::Type::friendsPage:
            return ConsumeDeal(d.id);
        case Deal::Type::video:
        case Deal::Type::photos:
        case Deal::Type::chatServer:
        case Deal::Type::channel:
            // A service whose address the deployment does not set opens nothing; the deal still pays,
            // since the client does not check the task.
            if (auto address = DealAddress(d, serviceAddresses)) world().service<LinkOpener>().open(*address);
            return ConsumeDeal(d.id);
        default:
            return;
    }
}

// Puts the panel back to waiting. Both award panels are hidden because one may still be on from an
// earlier deal, and the button stays off until SetConsumedDealAward.
void DealsScreen::OpenConsumeDeal() {
    setText(dealsConsumeHeader, tr("LOADING"));
    if (dealsConsumeButton) dealsConsumeButton->interactable = false;
    show(dealsLoading, true);
    show(dealsGoldAwardPanel, false);
    show(dealsSilverAwardPanel, false);
    show(dealsConsumePanel, true);
}

void DealsScreen::ConsumeDeal(int id) {
    // The panel is up before the request goes out, so the player sees the wait.
    OpenConsumeDeal();
    menu_.backend().client().executeFunction(
        &menu_, wire::fn::ConsumeDeal, json(wire::ConsumeDealArgs{id, -1}),
        [this, id](const online::BackendResult<json>& r) {
            // An answer without a currency counts as a failure: the panel closes, no award is
            // shown and the deal stays open to another try.
            if (!r.ok() || !r.value.is_object() || !r.value.contains("VirtualCurrency"))
                return CloseConsumeDeal();
            auto change = r.value.get<wire::CurrencyChange>();
            SetConsumedDealAward(change.BalanceChange, change.VirtualCurrency);
            if (!consumedDeals) consumedDeals = std::vector<int>{};
            // Noting the id here updates the page without reading the consumed list again. It has
            // to come before the three refreshes below, which all look at that list.
            consumedDeals->push_back(id);
            menu_.GetInventory();
            LoadDeals();
            SetupDealsList();
            UpdateDealsList();
        });
}

void DealsScreen::SetConsumedDealAward(int64_t count, const std::string& currency) {
    setText(dealsConsumeHeader, tr("DONE!"));
    show(dealsLoading, false);
    if (dealsConsumeButton) dealsConsumeButton->interactable = true;
    // Any currency other than "GC" is shown as silver. A count of 50 in "GC" puts "+50" and the
    // gold icon on the gold panel, while the silver one stays hidden from OpenConsumeDeal.
    bool gold = currency == "GC";
    setText(gold ? dealsGoldAward : dealsSilverAward,
            "+" + std::to_string(count) + (gold ? " <icon=monetization_on>" : " <icon=toll>"));
    show(gold ? dealsGoldAwardPanel : dealsSilverAwardPanel, true);
}

void DealsScreen::CloseConsumeDeal() {
    show(dealsConsumePanel, false);
    // Also reached when the request fails, so the buttons are matched to the consumed list in that
    // case too.
    UpdateDealsList();
}

int DealsScreen::getAvailableDeals() const {
    // An unknown list gives 0, which keeps the popup away rather than showing a count that
    // includes finished deals.
    if (!consumedDeals) return 0;
    int n = 0;
    // Counts over the full list, so the category the player has open does not change the number.
    for (const Deal& d : deals)
        if (listed(d) && !std::count(consumedDeals->begin(), consumedDeals->end(), d.id)) ++n;
    return n;
}

void DealsScreen::LoadDealsPopup() {
    int n = getAvailableDeals();
    if (n <= 0 || !world().service<SaveManager>().GetBool(kDealsAtStartKey, true)) return;
    std::string text = tr("You have available deals");
    // The count replaces the {0} mark of the translation; a text without the mark is shown
    // unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    setText(dealsCountText, text);
    show(dealsCountPopup, true);
}

void DealsScreen::CloseDealsPopup() {
    show(dealsCountPopup, false);
}

// Saved under the key that LoadDeals and LoadDealsPopup read. Both take true when nothing is
// saved, so the reminder is on until it is switched off.
void DealsScreen::SetDealsAtStart() {
    if (dealsToggle) world().service<SaveManager>().SaveBool(kDealsAtStartKey, dealsToggle->isOn, true);
}

// --- Rating ---

void DealsScreen::CheckRate() {
    // A rating is consumed like a deal, under rateId. While the consumed list is unknown, rating
    // stays open.
    ActiveRaiting(!consumedDeals || !std::count(consumedDeals->begin(), consumedDeals->end(), rateId));
}

void DealsScreen::ActiveRaiting(bool active) {
    if (rateOpenButton) rateOpenButton->interactable = active;
    setText(rateText, tr(active ? "RATE NOW" : "DONE"));
}

void DealsScreen::OpenRate() {
    show(ratePanel, true);
    show(rateInGame, true);
    show(rateInStore, false);
    show(rateLoading, false);
    // Stays off until SetStarCount runs, so a rating needs a star picked first.
    if (rateButton) rateButton->interactable = false;
}

void DealsScreen::CloseRate() {
    show(ratePanel, false);
}

void DealsScreen::SetStarCount(int count) {
    if (rateButton) rateButton->interactable = true;
    currentRating = count;
    // The count is the index of the star pressed, from 0: the third star gives 2 and lights stars
    // 0, 1 and 2.
    for (size_t i = 0; i < ratingStars.size(); ++i) show(ratingStars[i], count >= static_cast<int>(i));
}

// The star count is not part of the request; it only decides whether the store step follows.
void DealsScreen::RateApp() {
    show(rateLoading, true);
    show(rateInGame, false);
    menu_.backend().client().executeFunction(&menu_, wire::fn::ConsumeDeal,
                                             json(wire::ConsumeDealArgs{rateId, -1}),
                                             [this](const online::BackendResult<json>& r) {
                                                 // Nothing is marked as consumed on failure, so the
                                                 // player can rate again.
                                                 if (!r.ok()) return CloseRate();
                                                 if (!consumedDeals) consumedDeals = std::vector<int>{};
                                                 consumedDeals->push_back(rateId);
                                                 menu_.GetInventory();
                                                 CheckRate();
                                                 // Star i sets the count i: the fourth and fifth stars lead
                                                 // on to the store.
                                                 if (currentRating < 3) return CloseRate();
                                                 show(rateLoading, false);
                                                 show(rateInStore, true);
                                             });
}

void DealsScreen::OpenStoreRate() {
    // Without a web address for the store nothing opens, but the panel still closes.
    if (webAddress(storePage)) world().service<LinkOpener>().open(storePage);
    CloseRate();
}

// --- The special offer ---

bool DealsScreen::isBoughtDeal() const {
    if (!menu_.online()) return false;
    // dealName is the offer's item id in the inventory and also begins the key of its saved end
    // time. Offline there is no inventory to look in and the offer counts as not bought.
    for (const auto& i : menu_.backend().inventory)
        if (i.itemId == dealName) return true;
    return false;
}

// The end is fixed and saved the first time the offer is seen. Later calls read it back, so a new
// inventory or a restart of the game does not lengthen the offer.
void DealsScreen::CheckDeal() {
    if (isBoughtDeal()) return EnableDeal(false);
    auto& save = world().service<SaveManager>();
    std::string key = dealName + "endTimer";
    if (save.isSaved(key, true)) {
        // An end that cannot be read counts as passed.
        auto end = parseIsoDate(save.GetString(key, true));
        if (!end || *end <= now()) return EnableDeal(false);
        whenDealEnd = *end;
    } else {
        // First sight: the end is now plus kDealSeconds, saved as an ISO date that parseIsoDate
        // can read in the branch above.
        whenDealEnd = now() + kDealSeconds;
        save.SaveString(key, isoDate(whenDealEnd), true);
    }
    EnableDeal(true);
    // This runs with each loaded inventory; without the stop, countdowns would pile up.
    menu_.stopRoutine("DealTimer");
    menu_.startRoutine(DealTimer(), "DealTimer");
}

void DealsScreen::EnableDeal(bool active) {
    // The offer's banner has to be the first of promotions, as its index is fixed here.
    EnablePromotion(0, active);
    show(specialDealPanel, active);
}

bool DealsScreen::UpdateTimer() {
    // The remainder is worked out from the clock each time instead of counted down, so late ticks
    // add no drift. At exactly 0 the offer is over.
    int64_t remaining = whenDealEnd - now();
    if (remaining > 0) {
        std::string dayMark = tr("timerDays");
        setText(specialDealTimer, GetTimer(remaining, dayMark));
        setText(specialDealTimerInPanel, GetTimer(remaining, dayMark));
        return true;
    }
    EnableDeal(false);
    return false;
}

// Updates before the first wait, so the timer text is right at once, and ends by itself when
// UpdateTimer reports that the offer is over.
Routine DealsScreen::DealTimer() {
    while (UpdateTimer()) co_await wait(1);
}

// With 93784 seconds, one day leaves 7384, which is 02:03:04. The mark "{0}d" then gives "1d
// 02:03:04", and a mark of just "d" gives the same, as the count is put in front. Under a day only
// the clock part is returned.
std::string DealsScreen::GetTimer(int64_t seconds, const std::string& dayMark) {
    char text[48];
    int64_t days = seconds / 86400, rest = seconds % 86400;
    int h = static_cast<int>(rest / 3600), m = static_cast<int>(rest / 60 % 60),
        s = static_cast<int>(rest % 60);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    if (days < 1) return text;
    std::string mark = dayMark, count = std::to_string(days);
    if (auto at = mark.find("{0}"); at != std::string::npos)
        mark.replace(at, 3, count);
    else
        mark = count + mark;
    return mark + " " + text;
}

void DealsScreen::UpdateName() {
    // The date is looked at only when this runs, so a menu left open past midnight keeps its name
    // until the next call.
    DateParts d = dateParts(now());
    setText(specialDealName, tr(d.month == 12 && d.day == 9 ? "Happy Birthday, Dev!" : "For Real PRO"));
}

// --- Promotions ---

void DealsScreen::SetupPromotion() {
    for (size_t i = 0; i < promotions.size(); ++i) EnablePromotion(static_cast<int>(i), true);
}

// Each accepted call rebuilds the rotation and starts it again at the first available banner, even
// if the flag did not change.
void DealsScreen::EnablePromotion(int id, bool available) {
    if (id < 0 || id >= static_cast<int>(promotions.size())) return;
    promotions[id].setAvailable(available);
    UpdateAvailablePromotions();
}

void DealsScreen::UpdateAvailablePromotions() {
    // Rebuilt from the flags in rising order, which NextPromotion relies on.
    availablePromotions.clear();
    for (size_t i = 0; i < promotions.size(); ++i)
        if (promotions[i].available) availablePromotions.push_back(static_cast<int>(i));
    if (availablePromotions.empty()) {
        // Nothing to show: the rotation stops.
        menu_.stopRoutine("StartPromotion");
        for (auto& p : promotions) p.setActive(false);
        return;
    }
    ActivePromotion(availablePromotions.front());
}

void DealsScreen::ActivePromotion(int id) {
    if (id < 0 || id >= static_cast<int>(promotions.size())) return;
    // The old banner goes off before the new one comes on. When both are the same, the reverse
    // order would leave it hidden.
    if (currentPromotion >= 0 && currentPromotion < static_cast<int>(promotions.size()))
        promotions[currentPromotion].setActive(false);
    promotions[id].setActive(true);
    currentPromotion = id;
    // One routine waits at a time: the new banner gets its full time and the old wait cannot cut
    // it short.
    menu_.stopRoutine("StartPromotion");
    menu_.startRoutine(StartPromotion(), "StartPromotion");
}

Routine DealsScreen::StartPromotion() {
    co_await wait(promotionTimer);
    // Reset after the wait, so a different time set by SelectPromotion holds for one banner only.
    promotionTimer = promotionTime;
    // The next banner starts a new routine of this name; this one ends here.
    int next = GetNextPromotion();
    // ActivePromotion stops the routine of this name, so calling it directly would stop this one
    // from inside its own body; the zero delay lets it finish first.
    menu_.after(0, [this, next] { ActivePromotion(next); });
}

int DealsScreen::GetNextPromotion() const {
    return NextPromotion(availablePromotions, currentPromotion);
}

// Takes the first available index above the current one, or goes round to the front. From {0, 2,
// 3}, 2 leads to 3 and 3 to 0; a current 1 that is no longer available leads to 2. An empty list
// keeps the current one.
int DealsScreen::NextPromotion(const std::vector<int>& available, int current) {
    if (available.empty()) return current;
    if (available.size() == 1) return available.front();
    for (int i : available)
        if (i > current) return i;
    return available.front();
}

void DealsScreen::SelectPromotion(int id) {
    // Choosing the banner already shown changes nothing, so its remaining time is not extended.
    if (id == currentPromotion) return;
    // Must be set before ActivePromotion, since the routine started there waits for this time.
    promotionTimer = 20;
    ActivePromotion(id);
}

}  // namespace hb
