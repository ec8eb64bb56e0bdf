/*
 * Fills one set of widgets with either the player's own account or another player's fetched
 * profile. ownProfile records which of the two is shown, and it must be set before the setters
 * run, since the colour of the activity line and the late answers depend on it. The own profile is
 * drawn at once from what the backend holds, then corrected when the referrals and activity reads
 * answer. Another profile arrives as a single result, which is stored in getResult for the
 * friendship button. Owned items are kept in a list whose index is also the id of the grid cell
 * that shows the item.
 */
#include "game/menu/screens/profile_screen.h"

#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/localized_text.h"
#include "game/menu/item_icons.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/left_bar.h"
#include "game/menu/screens/referrals_screen.h"
#include "game/services/avatar_manager.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {}  // namespace

// Cells are found and filled through these registered names, so a renamed member should keep its
// string, or data that uses the old name no longer matches.
HB_DEFINE_COMPONENT(ProfileItemCell, "ProfileItemCell") {
    t.field("background", &ProfileItemCell::background)
        .field("icon", &ProfileItemCell::icon)
        .field("name", &ProfileItemCell::name)
        .op("Select", &ProfileItemCell::Select);
}

// Prepares a cell for the item at index cellId. Cells are reused between profiles, so the id,
// name, picture and colour are set anew on each call. The item's name stands in when there is no
// picture.
void ProfileItemCell::Setup(int cellId, const std::string& itemName, Color quality,
                            std::shared_ptr<const Image> picture) {
    id = cellId;
    // The picture is tested here, before it is moved into the icon below; after the move the
    // pointer would be null.
    if (name) name->text = picture ? std::string() : itemName;
    if (icon) {
        icon->picture = std::move(picture);
        // Reads the icon's own picture because the parameter has been moved from. An icon without
        // a picture is switched off.
        icon->object().setActive(icon->picture != nullptr);
    }
    // The quality colour is darkened to 55 percent and made opaque: a red of 1.0 becomes 0.55,
    // whatever alpha the quality had.
    if (background) background->color = {quality.r * 0.55f, quality.g * 0.55f, quality.b * 0.55f, 1};
}

// Passes on the index stored by Setup. A cell that was never set up still has -1, which
// SelectProfileItem ignores.
void ProfileItemCell::Select() {
    if (auto* menu = MainInterface::instance(world())) menu->profile().SelectProfileItem(id);
}

void ProfileScreen::fields(RecordBuilder<ProfileScreen>& b) {
    using P = ProfileScreen;
    b.field("profileName", &P::profileName)
        .field("profileLastActivity", &P::profileLastActivity)
        .field("profileStatus", &P::profileStatus)
        .field("profileCountry", &P::profileCountry)
        .field("profileRegisterDate", &P::profileRegisterDate)
        .field("profileLevel", &P::profileLevel)
        .field("profileTotalPlayed", &P::profileTotalPlayed)
        .field("profilePlayerMD", &P::profilePlayerMD)
        .field("profilePlayerDM", &P::profilePlayerDM)
        .field("profilePlayerHG", &P::profilePlayerHG)
        .field("profileItemsCount", &P::profileItemsCount)
        .field("profileFriendsCount", &P::profileFriendsCount)
        .field("profileReferralsCount", &P::profileReferralsCount)
        .field("profileAwardsCount", &P::profileAwardsCount)
        .field("profileAvatar", &P::profileAvatar)
        .field("profileInventoryEmpty", &P::profileInventoryEmpty)
        .field("profileAwardsEmpty", &P::profileAwardsEmpty)
        .field("profileInventoryRoot", &P::profileInventoryRoot)
        .field("profileInventoryElement", &P::profileInventoryElement)
        .field("myProfilePanel", &P::myProfilePanel)
        .field("otherProfilePanel", &P::otherProfilePanel)
        .field("changeStatus", &P::changeStatus)
        .field("loadingProfile", &P::loadingProfile)
        .field("profileFriendshipButton", &P::profileFriendshipButton)
        .field("profileFriendshipText", &P::profileFriendshipText)
        .field("profileItemInfo", &P::profileItemInfo);
}

// Cuts the last six characters when they look like a space and "hh:mm". For "12.05.2024 18:30" the
// last space is at 10, the length is 16 and the character at 13 is a colon, so "12.05.2024"
// remains. Text of another shape comes back whole.
std::string ProfileScreen::dayText(const Localization& texts, int64_t unixSeconds) {
    std::string shown = texts.showDate(unixSeconds);
    // The shown form ends with the time ("hh:mm"): a day needs none.
    size_t space = shown.rfind(' ');
    if (space != std::string::npos && shown.size() - space == 6 && shown[space + 3] == ':')
        shown.resize(space);
    return shown;
}

// The cast drops the fraction, so a level is reached only with its full thousand: 2500 XP gives
// 2.5 and shows level 2, while 900 XP shows level 0.
int ProfileScreen::ConvertXPtoLevel(int64_t xp) {
    return static_cast<int>(static_cast<float>(xp) * kLevelPerXp);
}

std::optional<std::map<std::string, int>> ProfileScreen::ActivityFromString(const std::string& text) {
    // With exceptions turned off, broken text yields a discarded value, which is not an object and
    // so ends in the nullopt below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    std::map<std::string, int> out;
    for (const auto& [key, value] : j.items()) {
        // One value that is not a whole number rejects the entire text: {"MD":3,"DM":1.5} gives
        // nullopt, not a map with MD alone. An empty object is valid and gives an empty map.
        if (!value.is_number_integer()) return std::nullopt;
        out[key] = value.get<int>();
    }
    return out;
}

// getResult outlives a switch back to the own profile, so ownProfile is tested too; otherwise the
// last visited player's id would be returned. The friendship methods take the empty string as a
// sign to do nothing.
std::string ProfileScreen::shownId() const {
    return ownProfile || !getResult ? std::string() : getResult->profile.backendId;
}

std::string ProfileScreen::shownUserName() const {
    return ownProfile || !getResult ? std::string() : getResult->username;
}

std::string ProfileScreen::shownName() const {
    return ownProfile || !getResult ? std::string() : getResult->profile.displayName;
}

// Sets the flag before filling, because SetProfileInfo picks its colour by it and the late answers
// check it. When offline, the panels still switch but the texts stay as they were.
void ProfileScreen::LoadPlayerProfile() {
    ownProfile = true;
    show(myProfilePanel, true);
    show(changeStatus, true);
    show(otherProfilePanel, false);
    SetPlayerProfile();
}

void ProfileScreen::SetPlayerProfile() {
    if (!menu_.online()) return;
    Backend& b = menu_.backend();
    SetProfileInfo(b.GetPlayerDisplayName().value_or(std::string()), tr("Online"));
    SetProfileInventory(b.inventory);
    SetProfileRegisterDate(b.GetPlayerRegistrationDate());
    SetProfileCountry(b.GetPlayerLocation());
    // Another player's picture may still be loading. Clearing the address makes refreshAvatar do
    // nothing, so that picture cannot replace the own one set below.
    avatarLoaded_ = {};
    avatarUrl_.clear();
    if (profileAvatar) {
        auto* avatars = world().services().find<AvatarManager>();
        // The own avatar comes first, then the manager's placeholder, and no picture if there is
        // no manager.
        profileAvatar->picture = b.playerAvatar ? b.playerAvatar : avatars ? avatars->emptyAvatar : nullptr;
    }
    SetProfileLevel(b.GetXP());
    SetProfileStatusInfo(tr(kEmptyStatus));
    // The count the referrals screen keeps, then the backend's own once it answers.
    ReferralsScreen& referrals = menu_.referrals();
    SetProfileReferrals(referrals.referralsCount);
    // Subscribed before the count is requested, so that an answer cannot arrive unheard. The
    // handler checks ownProfile because the subscription stays in place when another player's
    // profile is opened.
    referralsLoaded_ = referrals.OnReferralsCountLoaded.subscribe([this] {
        if (ownProfile) SetProfileReferrals(menu_.referrals().referralsCount);
    });
    referrals.LoadReferalsCount();
    SetProfileAwardsInfo(0);
    auto* friends = world().services().find<Friends>();
    SetProfileFriends(friends ? friends->GetFriendsCount() : 0);
    // The rounds played are counted by the server as they end: the counters follow once read.
    SetProfileActivityInfo(std::nullopt);
    // Numbers this reading. If the profile is opened twice, the answers carry 1 and 2; when the
    // first arrives, activityRequest_ is already 2 and it is dropped.
    int asked = ++activityRequest_;
    b.client().readOnlyData(
        &menu_, {"Activity"}, [this, asked](const online::BackendResult<wire::DataResult>& r) {
            // A failed read leaves the zeros set above. The ownProfile test keeps the own counters
            // from overwriting those of a player opened in the meantime.
            if (!r.ok() || asked != activityRequest_ || !ownProfile) return;
            auto it = r.value.data.find("Activity");
            SetProfileActivityInfo(it == r.value.data.end() ? std::nullopt : ActivityFromString(it->second));
        });
}

// Entry point for opening a profile by id. An empty id does nothing, and the player's own id leads
// to the own profile without a profile request.
void ProfileScreen::LoadFriendProfile(const std::string& backendId) {
    if (backendId.empty()) return;
    // The own id opens the own profile.
    if (menu_.online() && menu_.backend().GetPlayerId() == backendId) {
        menu_.leftBar().activeMainSubPanel(LeftBar::kProfile);
        LoadPlayerProfile();
        return;
    }
    // While one profile loads, further requests are dropped, not queued, so two answers do not
    // compete for the same widgets. LoadOtherProfile has no such check itself.
    if (nowLoadingProfile) return;
    LoadOtherProfile(backendId);
}

// Turns the loading state on for the length of the request and off before the answer is used. No
// result and a result that OnGetProfileCallback refuses both end in ErrorOnLoadingProfile.
void ProfileScreen::LoadOtherProfile(const std::string& backendId) {
    if (!menu_.online()) return;
    SetLoadingProfile(true);
    menu_.backend().GetPlayerProfile(&menu_, backendId, [this](std::optional<wire::CombinedPlayerInfo> r) {
        SetLoadingProfile(false);
        if (!r || !OnGetProfileCallback(*r)) ErrorOnLoadingProfile();
    });
}

bool ProfileScreen::OnGetProfileCallback(const wire::CombinedPlayerInfo& result) {
    // Refused before anything is changed, so the widgets, ownProfile and getResult keep their
    // previous state.
    if (result.profile.backendId.empty()) return false;
    // Comes before the setters, since SetProfileInfo chooses the activity colour by it.
    ownProfile = false;
    show(myProfilePanel, false);
    show(changeStatus, false);
    show(otherProfilePanel, true);
    LoadProfileAvatar(result.profile.avatarUrl);
    SetProfileInfo(result.profile.displayName, dayText(texts(), result.profile.lastLogin));
    SetProfileInventory(result.inventory);
    SetProfileRegisterDate(result.profile.created);
    // A profile may list several locations; the first one is shown, and an empty list ends as "-".
    SetProfileCountry(result.profile.locations.empty() ? std::string()
                                                       : result.profile.locations.front().countryCode);
    SetProfileAwardsInfo(0);
    auto xp = result.currencies.find("XP");
    SetProfileLevel(xp == result.currencies.end() ? 0 : xp->second);
    profileReferrals.clear();
    const auto& data = result.readOnlyData;
    if (auto it = data.find("Referrals"); it != data.end()) {
        auto j = nlohmann::json::parse(it->second, nullptr, false);
        // Text that is not an array counts as no referrals, and entries that are not strings are
        // skipped: ["a",7,"b"] counts 2.
        if (j.is_array())
            for (const auto& id : j)
                if (id.is_string()) profileReferrals.push_back(id.get<std::string>());
    }
    SetProfileReferrals(static_cast<int>(profileReferrals.size()));
    // Another player's friends stay private: their count is not part of the profile.
    setText(profileFriendsCount, "-");
    auto activity = data.find("Activity");
    SetProfileActivityInfo(activity == data.end() ? std::nullopt : ActivityFromString(activity->second));
    auto status = data.find("Status");
    // A missing status and an empty one both show the translated placeholder. A player's own words
    // are shown as written, without translation.
    SetProfileStatusInfo(status != data.end() && !status->second.empty() ? status->second : tr(kEmptyStatus));
    // Must precede UpdateFriendshipButton, which takes the player's id from getResult through
    // shownId.
    getResult = result;
    UpdateFriendshipButton();
    LeftBar& bar = menu_.leftBar();
    if (!bar.nowInProcess) bar.activeMainSubPanel(LeftBar::kProfile);
    return true;
}

// Ends the loading state and goes to the friends panel. LoadOtherProfile has already cleared the
// state by then, and clearing it twice changes nothing.
void ProfileScreen::ErrorOnLoadingProfile() {
    SetLoadingProfile(false);
    menu_.leftBar().activeMainSubPanel(LeftBar::kFriends);
}

// The flag and the indicator change together here. LoadFriendProfile refuses new requests while
// the flag is set, so a path that starts loading must also end it.
void ProfileScreen::SetLoadingProfile(bool loading) {
    nowLoadingProfile = loading;
    show(loadingProfile, loading);
}

// Stores the address first because refreshAvatar looks the picture up by it. The placeholder
// replaces the previous player's picture until the new one is there, and stays if the address is
// empty.
void ProfileScreen::LoadProfileAvatar(const std::string& url) {
    avatarUrl_ = url;
    auto* avatars = world().services().find<AvatarManager>();
    if (profileAvatar) profileAvatar->picture = avatars ? avatars->emptyAvatar : nullptr;
    if (url.empty() || !avatars) return;
    // Addresses of other players go through the avatar cache, which fetches only safe ones.
    avatarLoaded_ = avatars->OnAvatarLoaded.subscribe([this] { refreshAvatar(); });
    avatars->LoadAvatar(url);
    // Called once directly as well, so a picture the manager already has does not depend on the
    // signal.
    refreshAvatar();
}

// The signal's handler receives no address, so this may run for a picture that belongs to someone
// else. It therefore asks for the address now wanted instead of taking what has just been loaded.
void ProfileScreen::refreshAvatar() {
    auto* avatars = world().services().find<AvatarManager>();
    if (avatars && profileAvatar && !avatarUrl_.empty())
        profileAvatar->picture = avatars->GetAvatar(avatarUrl_);
}

void ProfileScreen::SetProfileInfo(const std::string& name, const std::string& lastActivity) {
    setText(profileName, name);
    setText(profileLastActivity, lastActivity);
    // Green says "here now"; a last login date reads as a plain detail.
    if (profileLastActivity)
        profileLastActivity->color =
            ownProfile ? Color{0.44f, 0.86f, 0.55f, 1} : Color{0.72f, 0.76f, 0.85f, 1};
}

void ProfileScreen::SetProfileRegisterDate(int64_t unixSeconds) {
    // Zero or a negative time stands for no known date and shows "-" in place of a day around
    // 1970.
    setText(profileRegisterDate, unixSeconds > 0 ? dayText(texts(), unixSeconds) : "-");
}

// Two letters are translated as a key, so "US" is looked up, while "USA", "U1" and an empty code
// show "-". The casts matter because isalpha is undefined for negative char values.
void ProfileScreen::SetProfileCountry(const std::string& code) {
    // Only a country code names a country; the account's origination may hold other values.
    bool country = code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                   std::isalpha(static_cast<unsigned char>(code[1]));
    setText(profileCountry, country ? tr(code) : "-");
}

void ProfileScreen::SetProfileLevel(int64_t xp) {
    setText(profileLevel, std::to_string(ConvertXPtoLevel(xp)));
}

void ProfileScreen::SetProfileStatusInfo(const std::string& status) {
    setText(profileStatus, status);
}

void ProfileScreen::SetProfileReferrals(int count) {
    setText(profileReferralsCount, std::to_string(count));
}

void ProfileScreen::SetProfileAwardsInfo(int count) {
    setText(profileAwardsCount, std::to_string(count));
    show(profileAwardsEmpty, count == 0);
}

void ProfileScreen::SetProfileFriends(int count) {
    setText(profileFriendsCount, std::to_string(count));
}

// Writes the three mode counters and their sum. With {"MD":3,"DM":5} they read 3, 5 and 0, and the
// total is 8. Other keys in the map are not added to the total, and nullopt shows zeros
// throughout.
void ProfileScreen::SetProfileActivityInfo(const std::optional<std::map<std::string, int>>& activity) {
    int total = 0;
    auto one = [&](const char* key, const Handle<Text>& text) {
        int value = 0;
        if (activity)
            if (auto it = activity->find(key); it != activity->end()) value = it->second;
        total += value;
        setText(text, std::to_string(value));
    };
    one("MD", profilePlayerMD);
    one("DM", profilePlayerDM);
    one("HG", profilePlayerHG);
    setText(profileTotalPlayed, std::to_string(total));
}

// Keeps the items that the database accepts and can serialize. The grid, the count and the empty
// note come from this filtered list, so the count can be lower than the number of items passed in.
void ProfileScreen::SetProfileInventory(const std::vector<wire::ItemInstance>& items) {
    profileItems.clear();
    for (const auto& i : items)
        if (ItemDatabase::ValidateItem(i.itemId))
            if (auto item = menu_.itemsDatabase.SerializeItem(i.itemId, i.instanceId, false))
                profileItems.push_back(*item);
    DrawProfileItemsList();
    setText(profileItemsCount, std::to_string(profileItems.size()));
    show(profileInventoryEmpty, profileItems.empty());
}

void ProfileScreen::DrawProfileItemsList() {
    // Cells are hidden and reused, not destroyed. After a profile with 5 items, one with 3 shows
    // cells 0 to 2 again and leaves 3 and 4 hidden.
    for (auto& cell : profileInventoryElements) show(cell, false);
    // The previous choice referred to the old list, so its description gives way to the hint, or
    // to nothing when there are no items.
    setText(profileItemInfo, profileItems.empty() ? std::string() : tr("Choose an item to see it"));
    if (!profileInventoryRoot || profileInventoryElement.empty()) return;
    for (size_t i = 0; i < profileItems.size(); ++i) {
        // A cell is made when the list is too short or when the handle at this place is empty. The
        // latter is replaced in place, which keeps cell i matched to item i.
        if (i >= profileInventoryElements.size() || !profileInventoryElements[i]) {
            Object* made = world().instantiate(profileInventoryElement, Vec3(0), Quat(1, 0, 0, 0),
                                               profileInventoryRoot.get());
            if (!made) return;
            if (i < profileInventoryElements.size())
                profileInventoryElements[i] = made;
            else
                profileInventoryElements.emplace_back(made);
        }
        Object* cell = profileInventoryElements[i].get();
        cell->setActive(true);
        const SerializedItem& item = profileItems[i];
        if (auto* c = cell->get<ProfileItemCell>())
            c->Setup(static_cast<int>(i), tr(menu_.itemsDatabase.GetItemName(item).value_or("?")),
                     menu_.itemsDatabase.GetItemQualityColor(item), menu_.itemIcons().icon(item));
    }
}

void ProfileScreen::SelectProfileItem(int id) {
    // Rejects an id outside the current list, including the -1 of a cell that was not set up.
    if (id < 0 || id >= static_cast<int>(profileItems.size())) return;
    const SerializedItem& item = profileItems[id];
    const ItemDatabase& db = menu_.itemsDatabase;
    std::string quality = db.GetItemQuality(item).value_or(std::string());
    Color c = db.GetItemQualityColor(item);
    char hex[16];
    // Turns components from 0 to 1 into two hex digits each, dropping fractions: 0.5 becomes 127,
    // written 7f. The result has seven characters and fits the buffer with its terminator.
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                  static_cast<int>(c.b * 255));
    std::string text = "<b>" + tr(db.GetItemName(item).value_or("?")) + "</b>";
    // Quality and kind are optional parts: an empty one is left out together with its leading
    // spaces.
    if (!quality.empty()) text += "   <color=" + std::string(hex) + ">" + tr(quality) + "</color>";
    std::string kind = db.GetItemClass(item);
    if (!kind.empty()) text += "   " + tr(kind);
    setText(profileItemInfo, text);
}

// Sets the button to match the relation with the shown player. It needs getResult and ownProfile
// to be current, and does nothing for the own profile, where shownId is empty.
void ProfileScreen::UpdateFriendshipButton() {
    auto* friends = world().services().find<Friends>();
    std::string id = shownId();
    if (!profileFriendshipButton || !friends || id.empty()) return;
    auto* button = profileFriendshipButton->get<Button>();
    // The button may still be disabled or hidden from the previous player, so it is reset before
    // the cases below change it.
    if (button) button->interactable = true;
    show(profileFriendshipButton, true);
    if (friends->IsFriend(id)) {
        show(profileFriendshipButton, false);
    } else if (friends->IsRequestReceived(id)) {
        setCaption(profileFriendshipText, "ACCEPT", tr("ACCEPT"));
    } else if (friends->IsRequestSent(id)) {
        setCaption(profileFriendshipText, "REQUESTED", tr("REQUESTED"));
        if (button) button->interactable = false;
    } else {
        setCaption(profileFriendshipText, "ADD", tr("ADD"));
    }
}

// Accepts a received request or sends a new one. The relation is asked for again instead of read
// from the caption, as it may have changed since the button was drawn.
void ProfileScreen::ProfileFriendshipButton() {
    auto* friends = world().services().find<Friends>();
    std::string id = shownId();
    if (!friends || id.empty()) return;
    if (friends->IsFriend(id) || friends->IsRequestSent(id)) return;
    if (friends->IsRequestReceived(id)) {
        friends->SendFriendshipResponse(id, true);
        show(profileFriendshipButton, false);
        return;
    }
    setCaption(profileFriendshipText, "REQUESTED", tr("REQUESTED"));
    // Disabled before the request is sent, so a second press cannot send another.
    if (profileFriendshipButton)
        if (auto* button = profileFriendshipButton->get<Button>()) button->interactable = false;
    friends->SendFriendshipRequest(id);
}

}  // namespace hb
