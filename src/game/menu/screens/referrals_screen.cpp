/*
 * Handles both sides of a referral: the player who brought this one, and the players this one
 * brought. The first comes from a badge in the inventory or from a code typed in, and both ways
 * end in LoadMyReferral. The second is a list of ids read from the account, whose profiles are
 * fetched in pages; a timer offers the next page after each one. A fresh reading of the ids resets
 * the rows, the profiles and the listing number together. Other screens learn of a new count
 * through OnReferralsCountLoaded.
 */
#include "game/menu/screens/referrals_screen.h"

#include <algorithm>
#include <cstdint>

#include "engine/device/localization.h"
#include "engine/device/picture_downloader.h"
#include "engine/device/share.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/foundation/statistics.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/deals_screen.h"
#include "game/menu/screens/item_panel.h"
#include "game/menu/screens/profile_screen.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {
using nlohmann::json;

// Continues the search after the inserted text, so a replacement that itself contains the searched
// text is not replaced again and the loop ends. The searched text must not be empty, because it
// would be found at each step without end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}
}  // namespace

// As with the other menu parts, the strings are the names by which the fields are known; a renamed
// member should keep its string.
void ReferralsScreen::fields(RecordBuilder<ReferralsScreen>& b) {
    b.field("badgeName", &ReferralsScreen::badgeName)
        .field("myReferralsCount", &ReferralsScreen::myReferralsCount)
        .field("myReferralsCode", &ReferralsScreen::myReferralsCode)
        .field("myReferralName", &ReferralsScreen::myReferralName)
        .field("inputReferralCode", &ReferralsScreen::inputReferralCode)
        .field("referredByPanel", &ReferralsScreen::referredByPanel)
        .field("otherReferralPanel", &ReferralsScreen::otherReferralPanel)
        .field("myReferralLoading", &ReferralsScreen::myReferralLoading)
        .field("myReferralIcon", &ReferralsScreen::myReferralIcon)
        .field("referralsListElement", &ReferralsScreen::referralsListElement)
        .field("referralsListRoot", &ReferralsScreen::referralsListRoot)
        .field("referralsListEmpty", &ReferralsScreen::referralsListEmpty)
        .field("referralsListLoadMore", &ReferralsScreen::referralsListLoadMore)
        .field("sharedNotice", &ReferralsScreen::sharedNotice);
}

void ReferralsScreen::LoadReferral() {
    SearchForReferralBadge();
    LoadReferalsCount();
}

// Assumes first that nobody referred this player and shows the code entry. A badge item in the
// inventory then turns the panels round.
void ReferralsScreen::SearchForReferralBadge() {
    if (!menu_.online()) return;
    Backend& b = menu_.backend();
    setText(myReferralsCode, b.GetPlayerId().value_or(""));
    show(sharedNotice, false);
    show(otherReferralPanel, true);
    show(referredByPanel, false);
    for (const auto& item : b.inventory) {
        if (item.itemId != badgeName) continue;
        // The badge's annotation carries the referrer's code. It must be stored before
        // LoadMyReferral, which reads referralCode and takes no argument.
        referralCode = item.annotation;
        LoadMyReferral();
        show(referredByPanel, true);
        show(otherReferralPanel, false);
    }
}

// Looks up the account behind referralCode and shows its name and picture. The loading sign ends
// on both outcomes: StopRedemenigReferral offers the entry again, CompleteRedemenigReferral shows
// the referrer.
void ReferralsScreen::LoadMyReferral() {
    show(myReferralLoading, true);
    menu_.backend().client().accountInfo(&menu_, {referralCode, ""},
                                         [this](const online::BackendResult<wire::AccountInfo>& r) {
                                             if (!r.ok()) return StopRedemenigReferral();
                                             show(otherReferralPanel, false);
                                             setText(myReferralName, r.value.title.displayName);
                                             StartLoadAvatar(myReferralIcon, r.value.title.avatarUrl);
                                             CompleteRedemenigReferral();
                                         });
}

void ReferralsScreen::RedeemReferralCode() {
    if (!inputReferralCode || !menu_.online()) return;
    // Kept in the member because LoadMyReferral and LoadMyReferralProfile use it after the request
    // has ended.
    referralCode = inputReferralCode->text;
    if (referralCode.empty()) return;
    // Hides the entry panel before the call, so the code cannot be submitted again while the
    // answer is awaited. A failure brings the panel back.
    StartRedemenigReferal();
    menu_.backend().client().executeFunction(&menu_, wire::fn::RedeemReferral,
                                             json(wire::RedeemReferralArgs{referralCode}),
                                             [this](const online::BackendResult<json>& r) {
                                                 if (!r.ok()) return StopRedemenigReferral();
                                                 OnRedeemReferralCodeCallback(r.value);
                                             });
}

// Runs after a successful redemption. The referrer is loaded first, so an answer that is not an
// array still shows who it was and merely adds no items.
void ReferralsScreen::OnRedeemReferralCodeCallback(const json& result) {
    world().service<Statistics>().ReferralCodeEntered();
    LoadMyReferral();
    if (!result.is_array()) return;
    // Remembered to tell whether an item was really added: with 4 before and 5 after, the panel
    // opens on the front one; with 4 and 4 it stays closed.
    size_t before = menu_.myItems.size();
    for (const json& item : result) {
        if (!item.is_object()) continue;
        // The conversion throws when a field is missing or has the wrong type. Catching it inside
        // the loop lets the remaining entries still be added.
        try {
            menu_.AddItem(item.get<wire::ItemInstance>());
        } catch (const json::exception&) {
            // An entry that is not an item is left out.
        }
    }
    // The reward that was added last heads the owned items; the badge alone is no item to show.
    if (menu_.myItems.size() > before) menu_.itemPanel().OpenItemPanel(menu_.myItems.front());
    // The reward's currencies show with the balances reloaded.
    menu_.GetInventory();
}

// The referral code is also the referrer's backend id, so it can open the profile directly.
void ReferralsScreen::LoadMyReferralProfile() {
    if (!referralCode.empty()) menu_.profile().LoadFriendProfile(referralCode);
}

// The id is the number that CreateListElement put into the row's button, used as an index into
// referralsInfo.
void ReferralsScreen::OpenProfile(int id) {
    if (id < 0 || id >= static_cast<int>(referralsInfo.size())) return;
    menu_.profile().LoadFriendProfile(referralsInfo[static_cast<size_t>(id)].backendId);
}

// Start, Stop and Complete switch between three states: waiting, code entry and referrer shown.
// Complete does not hide the entry panel itself; LoadMyReferral does that before calling it.
void ReferralsScreen::StartRedemenigReferal() {
    show(referredByPanel, false);
    show(otherReferralPanel, false);
    show(myReferralLoading, true);
}

void ReferralsScreen::StopRedemenigReferral() {
    show(otherReferralPanel, true);
    show(myReferralLoading, false);
}

void ReferralsScreen::CompleteRedemenigReferral() {
    show(referredByPanel, true);
    show(myReferralLoading, false);
}

// --- The players this one brought ---

void ReferralsScreen::ClearRows() {
    // Rows, profiles and the counter are cleared together, because a row's number is an index into
    // referralsInfo. A row whose handle is already empty is skipped.
    for (auto& row : rows_)
        if (row) world().destroy(*row);
    rows_.clear();
    referralsInfo.clear();
    currentReferralId = 0;
}

// Also called by the profile screen for its counter. A failed read changes nothing, so the last
// known count and list stay.
void ReferralsScreen::LoadReferalsCount() {
    if (!menu_.online()) return;
    menu_.backend().client().readOnlyData(&menu_, {"Referrals"},
                                          [this](const online::BackendResult<wire::DataResult>& r) {
                                              if (r.ok()) OnReferalsCountLoaded(r.value);
                                          });
}

void ReferralsScreen::OnReferalsCountLoaded(const wire::DataResult& result) {
    auto it = result.data.find("Referrals");
    // Ids are gathered in a local list first. Text that is no array, or a single entry that is no
    // string, returns before the shown list is touched. A missing key is different: it counts as
    // an empty list and shows 0.
    std::vector<std::string> ids;
    if (it != result.data.end()) {
        json list = json::parse(it->second, nullptr, false);
        if (!list.is_array()) return;
        for (const json& id : list) {
            if (!id.is_string()) return;
            ids.push_back(id.get<std::string>());
        }
    }
    // Each opening lists the players anew, from the first.
    menu_.stopRoutine("LoadRefferalsTimer");
    show(referralsListLoadMore, false);
    ClearRows();
    ++listing_;  // a page still on its way belongs to the list before
    referralsIds = std::move(ids);
    referralsCount = static_cast<int>(referralsIds.size());
    setText(myReferralsCount, std::to_string(referralsCount));
    // Raised after referralsCount is set, since the profile screen reads the count from here when
    // it hears the signal.
    OnReferralsCountLoaded.raise();
    show(referralsListEmpty, referralsIds.empty());
    if (!referralsIds.empty()) LoadReferralsProfiles();
}

// Requests the next page. The ids stay in referralsIds until the answer comes, so a failed request
// does not lose them. If kPage were 5, seven waiting ids would go out as 5 and then 2.
void ReferralsScreen::LoadReferralsProfiles() {
    menu_.stopRoutine("LoadRefferalsTimer");
    show(referralsListLoadMore, false);
    size_t n = std::min(kPage, referralsIds.size());
    toSendIds.assign(referralsIds.begin(), referralsIds.begin() + static_cast<std::ptrdiff_t>(n));
    if (toSendIds.empty()) return;
    menu_.backend().client().executeFunction(
        &menu_, wire::fn::LoadReferrals, json(wire::LoadReferralsArgs{toSendIds}),
        [this, listing = listing_](const online::BackendResult<json>& r) {
            if (r.ok() && listing == listing_) OnReferralsLoaded(r.value);
        });
}

void ReferralsScreen::OnReferralsLoaded(const json& result) {
    // Removes the ids that were asked for, not those that were answered. A player missing from the
    // answer is thus not requested again, and the paging comes to an end.
    for (const auto& id : toSendIds) {
        auto it = std::find(referralsIds.begin(), referralsIds.end(), id);
        if (it != referralsIds.end()) referralsIds.erase(it);
    }
    if (result.is_array()) {
        for (const json& entry : result) {
            if (!entry.is_object()) continue;
            try {
                // Converted before the row is made, so a broken entry adds neither a row nor a
                // profile and the two stay in step.
                auto info = entry.get<wire::AccountInfo>();
                CreateListElement(info);
                referralsInfo.push_back(std::move(info));
            } catch (const json::exception&) {
            }
        }
    }
    if (referralsIds.empty()) return;
    // Started under a name, by which a new page request or a new list can stop it before the
    // button appears.
    menu_.startRoutine(LoadRefferalsTimer(), "LoadRefferalsTimer");
}

// Waits, then shows the row that offers more players. It is moved to the end because the new rows
// were added after it.
Routine ReferralsScreen::LoadRefferalsTimer() {
    co_await wait(kLoadMoreSeconds);
    if (!referralsListLoadMore) co_return;
    referralsListLoadMore->setActive(true);
    referralsListLoadMore->setSiblingIndex(SIZE_MAX);  // the last row
}

void ReferralsScreen::CreateListElement(const wire::AccountInfo& info) {
    if (!referralsListRoot || referralsListElement.empty()) return;
    Object* row =
        world().instantiate(referralsListElement, Vec3(0), Quat(1, 0, 0, 0), referralsListRoot.get());
    if (!row) return;
    rows_.emplace_back(row);
    // The row opens the profile of its player, whose place in the loaded list is its number less one.
    if (auto* button = row->get<Button>()) button->onClick.arg = Value(currentReferralId);
    ++currentReferralId;
    if (Object* o = row->find("Name"))
        if (auto* t = o->get<Text>()) t->text = info.title.displayName;
    if (Object* o = row->find("Number"))
        if (auto* t = o->get<Text>()) t->text = "#" + std::to_string(currentReferralId);
    if (Object* o = row->find("Date"))
        if (auto* t = o->get<Text>()) t->text = texts().showDate(info.created);
    // An object without an image gives an empty handle, which StartLoadAvatar ignores.
    if (Object* o = row->find("Avatar/Icon"))
        StartLoadAvatar(Handle<UiImage>(o->get<UiImage>()), info.title.avatarUrl);
}

// Fetches a picture straight into one icon. An empty address or one that IsFetchable refuses
// leaves the placeholder.
void ReferralsScreen::StartLoadAvatar(const Handle<UiImage>& icon, const std::string& url) {
    if (!icon || url.empty() || !AvatarManager::IsFetchable(url)) return;
    world().service<PictureDownloader>().fetch(url, [icon](const Download& d) {
        // The download can outlast its row, which ClearRows may destroy meanwhile, so the copied
        // handle is tested again before use.
        if (!icon) return;
        auto picture = d.ok ? AvatarManager::DecodePicture(d.bytes) : nullptr;
        // A picture that cannot be had leaves the placeholder.
        if (!picture) return;
        icon->picture = picture;
        // White leaves the picture in its own colours, without a tint set for the placeholder.
        icon->color = Color{1, 1, 1, 1};
    });
}

void ReferralsScreen::ShareReferralCode() {
    if (!menu_.online()) return;
    world().service<Statistics>().ReferralCodeShared();
    // The translated text may place {0}, the player's id, and {1}, the store page, in whatever
    // order the language needs, and may repeat them.
    std::string text = tr("ShareText");
    replaceAll(text, "{0}", menu_.backend().GetPlayerId().value_or(""));
    replaceAll(text, "{1}", menu_.deals().storePage);
    world().service<Share>().shareText(text);
    show(sharedNotice, true);
}

}  // namespace hb
