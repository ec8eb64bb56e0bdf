// The player's own profile, filled from the account that the backend holds, and other players'
// profiles, fetched by backend id, with the button that asks for, or accepts, a friendship. Both
// show the name, the last activity, the status, the country, the registration date, the level, the
// played rounds by mode, the counts and the owned items; choosing an item shows what it is.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"
#include "game/services/item_database.h"
#include "protocol/backend/backend_wire.h"

namespace hb {

class Localization;

// One cell of a profile's item grid: the item's picture over its quality's colour.
class ProfileItemCell : public Component {
    HB_COMPONENT(ProfileItemCell)
  public:
    Handle<UiImage> background, icon;
    Handle<Text> name;
    int id = -1;
    void Setup(int cellId, const std::string& itemName, Color quality, std::shared_ptr<const Image> picture);
    void Select();
};

class ProfileScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Text> profileName, profileLastActivity, profileStatus, profileCountry, profileRegisterDate,
        profileLevel;
    Handle<Text> profileTotalPlayed, profilePlayerMD, profilePlayerDM, profilePlayerHG;
    Handle<Text> profileItemsCount, profileFriendsCount, profileReferralsCount, profileAwardsCount;
    Handle<UiImage> profileAvatar;
    Handle<Object> profileInventoryEmpty, profileAwardsEmpty;
    Handle<Object> profileInventoryRoot;
    std::string profileInventoryElement;  // the template of a cell
    Handle<Object> myProfilePanel, otherProfilePanel, changeStatus, loadingProfile;
    Handle<Object> profileFriendshipButton;
    Handle<Text> profileFriendshipText;
    // What the chosen item of the grid is: its name, quality and kind.
    Handle<Text> profileItemInfo;
    static void fields(RecordBuilder<ProfileScreen>& b);

    static constexpr float kLevelPerXp = 0.001f;
    static constexpr const char* kEmptyStatus = "Status is empty...";

    std::vector<Handle<Object>> profileInventoryElements;
    std::vector<SerializedItem> profileItems;
    bool nowLoadingProfile = false;
    // The last other profile loaded; the message screens address its player by its user name.
    std::optional<wire::CombinedPlayerInfo> getResult;
    std::vector<std::string> profileReferrals;
    // Whose profile is shown: true for the player's own.
    bool ownProfile = true;

    void LoadPlayerProfile();
    void SetPlayerProfile();
    void LoadFriendProfile(const std::string& backendId);
    void LoadOtherProfile(const std::string& backendId);
    // False when the result lacks a part that the profile shows.
    bool OnGetProfileCallback(const wire::CombinedPlayerInfo& result);
    void ErrorOnLoadingProfile();
    void SetLoadingProfile(bool loading);
    void LoadProfileAvatar(const std::string& url);

    void SetProfileInfo(const std::string& name, const std::string& lastActivity);
    void SetProfileRegisterDate(int64_t unixSeconds);
    void SetProfileCountry(const std::string& code);
    void SetProfileLevel(int64_t xp);
    void SetProfileStatusInfo(const std::string& status);
    void SetProfileReferrals(int count);
    void SetProfileAwardsInfo(int count);
    void SetProfileFriends(int count);
    void SetProfileActivityInfo(const std::optional<std::map<std::string, int>>& activity);
    void SetProfileInventory(const std::vector<wire::ItemInstance>& items);
    void DrawProfileItemsList();
    // Shows what the item of that cell is.
    void SelectProfileItem(int id);

    void UpdateFriendshipButton();
    void ProfileFriendshipButton();

    static int ConvertXPtoLevel(int64_t xp);
    // A calendar day in the language's own order, without the time of day.
    static std::string dayText(const Localization& texts, int64_t unixSeconds);
    // A JSON object of whole numbers as a map; none for any other text.
    static std::optional<std::map<std::string, int>> ActivityFromString(const std::string& text);

    // The backend id and the user name of the profile shown; empty for the own profile.
    std::string shownId() const;
    std::string shownUserName() const;
    std::string shownName() const;

  private:
    void refreshAvatar();
    std::string avatarUrl_;
    Subscription avatarLoaded_;
    Subscription referralsLoaded_;
    int activityRequest_ = 0;  // only the latest reading of the own counters is shown
};

}  // namespace hb
