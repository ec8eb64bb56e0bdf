/*
 * Starts the menu scene and connects its screens to the online session and the backend. The
 * component owns one part per screen and publishes their operations by name, so a control reaches
 * a screen through this one component. start() prepares the parts, then either follows the
 * session's state towards a login or, when the settings say the player is already logged in,
 * rebuilds the menu after a match. From then on backend signals drive the content: an account
 * update requests the inventory, and the loaded inventory refreshes the item list, the worn
 * equipment and the upper bar. The decoded item list is also kept in the backend, which outlives
 * the menu, so the next menu can show owned items before a new answer arrives. Code that uses the
 * session or the backend has to run behind online(), because their accessors return plain
 * references.
 */
#include "game/menu/main_interface.h"

#include <filesystem>

#include "engine/core/data.h"
#include "engine/device/localization.h"
#include "engine/device/permissions.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/settings.h"
#include "game/foundation/statistics.h"
#include "game/menu/item_icons.h"
#include "game/menu/screens/account_screen.h"
#include "game/menu/screens/cases_screen.h"
#include "game/menu/screens/connection_screen.h"
#include "game/menu/screens/customization_screen.h"
#include "game/menu/screens/deals_screen.h"
#include "game/menu/screens/equipment_screen.h"
#include "game/menu/screens/friends_screen.h"
#include "game/menu/screens/games_screen.h"
#include "game/menu/screens/inventory_screen.h"
#include "game/menu/screens/item_panel.h"
#include "game/menu/screens/launcher_skins.h"
#include "game/menu/screens/leaderboard_screen.h"
#include "game/menu/screens/left_bar.h"
#include "game/menu/screens/login_screen.h"
#include "game/menu/screens/messages_screen.h"
#include "game/menu/screens/parent_control.h"
#include "game/menu/screens/profile_screen.h"
#include "game/menu/screens/referrals_screen.h"
#include "game/menu/screens/room_browser.h"
#include "game/menu/screens/room_creation.h"
#include "game/menu/screens/settings_screen.h"
#include "game/menu/screens/shop_screen.h"
#include "game/menu/screens/upper_bar.h"
#include "game/services/backend.h"
#include "game/session/online_session.h"
#include "online/rooms/room_client.h"

namespace hb {

// The quoted names are the keys under which authored data is matched to the members. Renaming a
// member is harmless as long as its string stays, while changing a string cuts off data already
// written under the old key. The other fields() functions here work the same way.
void MainInterface::Rule::fields(RecordBuilder<Rule>& b) {
    b.field("header", &Rule::header).field("contentKey", &Rule::contentKey);
}

// playersCount and serversCount are deliberately absent from the record: they are run-time counts
// taken from the room list, not authored values.
void MainInterface::GameMode::fields(RecordBuilder<GameMode>& b) {
    b.field("tag", &GameMode::tag)
        .field("gameName", &GameMode::gameName)
        .field("picture", &GameMode::picture)
        .field("tint", &GameMode::tint)
        .field("active", &GameMode::active)
        .field("rules", &GameMode::rules)
        .field("availableButtonsId", &GameMode::availableButtonsId);
}

void MainInterface::Map::fields(RecordBuilder<Map>& b) {
    b.field("name", &Map::name)
        .field("type", &Map::type)
        .field("preview", &Map::preview)
        .field("tint", &Map::tint)
        .field("availableInGames", &Map::availableInGames);
}

void MainInterface::Flag::fields(RecordBuilder<Flag>& b) {
    b.field("name", &Flag::name).field("sprite", &Flag::sprite);
}

void MainInterface::UIPanels::fields(RecordBuilder<UIPanels>& b) {
    b.field("loadingMenu", &UIPanels::loadingMenu)
        .field("mainPanel", &UIPanels::mainPanel)
        .field("gamesListPanel", &UIPanels::gamesListPanel)
        .field("quitPopup", &UIPanels::quitPopup);
}

// Three kinds of entry are registered here: fields hold authored data, parts expose a screen
// object through its accessor, and ops are operations called by name. An op of a part is given as
// an accessor plus a member function, so the part is looked up on the MainInterface instance in
// question and the function then runs on that part.
HB_DEFINE_COMPONENT(MainInterface, "MainInterface") {
    using M = MainInterface;
    // Op names share one flat list across all the screens, so a new name must not repeat an
    // existing one. Where two screens have a function of the same name, the string differs from
    // the function: "OpenLeaderboard" belongs to the left bar, and the leaderboard screen's own
    // OpenLeaderboard is published as "OpenLeaderboardTab". "ConfirmDeleteFriend" likewise runs
    // FriendsScreen::DeleteFriend. ActiveFilter is overloaded, and the cast picks the version
    // taking an int.
    t.field("gameModes", &M::gameModes)
        .field("maps", &M::maps)
        .field("comingSoonMaps", &M::comingSoonMaps)
        .field("flags", &M::flags)
        .field("gameSubModes", &M::gameSubModes)
        .field("mainUI", &M::mainUI)
        .field("currentVersions", &M::currentVersions)
        .field("registrationTest", &M::registrationTest)
        .part("upperBar", &M::upperBar)
        .part("settings", &M::settingsScreen)
        .part("connection", &M::connection)
        .part("login", &M::login)
        .part("account", &M::account)
        .part("games", &M::games)
        .part("roomBrowser", &M::roomBrowser)
        .part("roomCreation", &M::roomCreation)
        .part("parentControl", &M::parentControl)
        .part("skins", &M::skins)
        .part("leftBar", &M::leftBar)
        .part("inventory", &M::inventory)
        .part("cases", &M::cases)
        .part("itemPanel", &M::itemPanel)
        .part("customization", &M::customization)
        .part("equipment", &M::equipment)
        .part("shop", &M::shop)
        .part("deals", &M::deals)
        .part("referrals", &M::referrals)
        .part("profile", &M::profile)
        .part("leaderboard", &M::leaderboard)
        .part("friends", &M::friends)
        .part("messages", &M::messages)
        .op("UpdateUI", &M::UpdateUI)
        .op("LoadLauncherInterface", &M::LoadLauncherInterface)
        .op("Quit", &M::Quit)
        .op("OpenQuitPopup", &M::OpenQuitPopup)
        .op("CloseQuitPopup", &M::CloseQuitPopup)
        // Settings.
        .op("OpenSettingsPopup", &M::settingsScreen, &SettingsScreen::OpenSettingsPopup)
        .op("CloseSettingsPopup", &M::settingsScreen, &SettingsScreen::CloseSettingsPopup)
        .op("SetQuality", &M::settingsScreen, &SettingsScreen::SetQuality)
        .op("SetScreenResolution", &M::settingsScreen, &SettingsScreen::SetScreenResolution)
        .op("SetTargetFPS", &M::settingsScreen, &SettingsScreen::SetTargetFPS)
        .op("SetLanguage", &M::settingsScreen, &SettingsScreen::SetLanguage)
        .op("SetVoiceChatVolume", &M::settingsScreen, &SettingsScreen::SetVoiceChatVolume)
        .op("SetMusicVolume", &M::settingsScreen, &SettingsScreen::SetMusicVolume)
        .op("SetSoundsVolume", &M::settingsScreen, &SettingsScreen::SetSoundsVolume)
        // The connection panel and the loading screen.
        .op("RetryConnection", &M::connection, &ConnectionScreen::RetryConnection)
        .op("RetryDataLoading", &M::connection, &ConnectionScreen::RetryDataLoading)
        .op("LeaveDataLoading", &M::connection, &ConnectionScreen::LeaveDataLoading)
        // Login, registration, recovery.
        .op("OpenLoginPanel", &M::login, &LoginScreen::OpenLoginPanel)
        .op("OpenRegisterPanel", &M::login, &LoginScreen::OpenRegisterPanel)
        .op("OpenResetPasswordPanel", &M::login, &LoginScreen::OpenResetPasswordPanel)
        .op("Login", &M::login, &LoginScreen::Login)
        .op("Register", &M::login, &LoginScreen::Register)
        .op("SetRememberToggle", &M::login, &LoginScreen::SetRememberToggle)
        .op("SendResetEmail", &M::login, &LoginScreen::SendResetEmail)
        // The own account.
        .op("ActiveChangeNamePanel", &M::account, &AccountScreen::ActiveChangeNamePanel)
        .op("SetNewName", &M::account, &AccountScreen::SetNewName)
        .op("OpenChangeAvatarPanel", &M::account, &AccountScreen::OpenChangeAvatarPanel)
        .op("CloseChangeAvatarPanel", &M::account, &AccountScreen::CloseChangeAvatarPanel)
        .op("LoadNewAvatar", &M::account, &AccountScreen::LoadNewAvatar)
        .op("ApplyNewAvatar", &M::account, &AccountScreen::ApplyNewAvatar)
        .op("UpdateApp", &M::account, &AccountScreen::UpdateApp)
        .op("CloseUpdatePanel", &M::account, &AccountScreen::CloseUpdatePanel)
        // The games page.
        .op("LoadGamePanel", &M::games, &GamesScreen::LoadGamePanel)
        .op("OpenGamesListPanel", &M::games, &GamesScreen::OpenGamesListPanel)
        .op("OpenServerList", &M::games, &GamesScreen::OpenServerList)
        .op("OpenHowToPlay", &M::games, &GamesScreen::OpenHowToPlay)
        .op("SetRule", &M::games, &GamesScreen::SetRule)
        // The room browser and the room creation.
        .op("UpdateServerListButton", &M::roomBrowser, &RoomBrowser::UpdateServerListButton)
        .op("SelectServer", &M::roomBrowser, &RoomBrowser::SelectServer)
        .op("ConnectToServer", &M::roomBrowser, &RoomBrowser::ConnectToServer)
        .op("CheckServerPassword", &M::roomBrowser, &RoomBrowser::CheckServerPassword)
        .op("CloseServerPasswordPanel", &M::roomBrowser, &RoomBrowser::CloseServerPasswordPanel)
        .op("CloseErrorPanel", &M::roomBrowser, &RoomBrowser::CloseErrorPanel)
        .op("OpenCreateServerPanel", &M::roomCreation, &RoomCreation::OpenCreateServerPanel)
        .op("CloseCreateServerPanel", &M::roomCreation, &RoomCreation::CloseCreateServerPanel)
        .op("SetServerName", &M::roomCreation, &RoomCreation::SetServerName)
        .op("SetMaxPlayers", &M::roomCreation, &RoomCreation::SetMaxPlayers)
        .op("SetRoundDuration", &M::roomCreation, &RoomCreation::SetRoundDuration)
        .op("SetSubMode", &M::roomCreation, &RoomCreation::SetSubMode)
        .op("SelectMap", &M::roomCreation, &RoomCreation::SelectMap)
        .op("CreateRoom", &M::roomCreation, &RoomCreation::CreateRoom)
        // The parental lock.
        .op("SetParentControlAnswer", &M::parentControl, &ParentControl::SetParentControlAnswer)
        .op("OpenParentControl", &M::parentControl, &ParentControl::OpenParentControl)
        .op("CloseParentControl", &M::parentControl, &ParentControl::CloseParentControl)
        .op("EnableParentControl", &M::parentControl, &ParentControl::EnableParentControl)
        .op("DisableParentControl", &M::parentControl, &ParentControl::DisableParentControl)
        .op("DeactivateParentControl", &M::parentControl, &ParentControl::DeactivateParentControl)
        .op("ClosePinPanel", &M::parentControl, &ParentControl::ClosePinPanel)
        // Themes.
        .op("SetSkin", &M::skins, &LauncherSkins::SetSkin)
        // The left bar and its panels.
        .op("activatePanel", &M::leftBar, &LeftBar::activatePanel)
        .op("FirstPanel", &M::leftBar, &LeftBar::FirstPanel)
        .op("SecondPanel", &M::leftBar, &LeftBar::SecondPanel)
        .op("FourthPanel", &M::leftBar, &LeftBar::FourthPanel)
        .op("SixPanel", &M::leftBar, &LeftBar::SixPanel)
        .op("SevenPanel", &M::leftBar, &LeftBar::SevenPanel)
        .op("OpenDealsPanel", &M::leftBar, &LeftBar::OpenDealsPanel)
        .op("OpenGamesList", &M::leftBar, &LeftBar::OpenGamesList)
        .op("CurrentPanel", &M::leftBar, &LeftBar::CurrentPanel)
        .op("OpenSettings", &M::leftBar, &LeftBar::OpenSettings)
        .op("OpenQuit", &M::leftBar, &LeftBar::OpenQuit)
        .op("ClosePanel", &M::leftBar, &LeftBar::ClosePanel)
        .op("OpenMainLeftMenu", &M::leftBar, &LeftBar::OpenMainLeftMenu)
        .op("CloseMainLeftMenu", &M::leftBar, &LeftBar::CloseMainLeftMenu)
        .op("OpenMissionsList", &M::leftBar, &LeftBar::OpenMissionsList)
        .op("OpenAwards", &M::leftBar, &LeftBar::OpenAwards)
        .op("OpenProfileButton", &M::leftBar, &LeftBar::OpenProfileButton)
        .op("ThirdPanel", &M::leftBar, &LeftBar::ThirdPanel)
        .op("OpenFriendsList", &M::leftBar, &LeftBar::OpenFriendsList)
        .op("OpenExternalInventory", &M::leftBar, &LeftBar::OpenExternalInventory)
        .op("FivePanel", &M::leftBar, &LeftBar::FivePanel)
        .op("OpenShop", &M::leftBar, &LeftBar::OpenShop)
        .op("OpenGoldShop", &M::leftBar, &LeftBar::OpenGoldShop)
        .op("OpenSilverShop", &M::leftBar, &LeftBar::OpenSilverShop)
        .op("OpenDealsList", &M::leftBar, &LeftBar::OpenDealsList)
        .op("OpenReferrals", &M::leftBar, &LeftBar::OpenReferrals)
        .op("OpenMessages", &M::leftBar, &LeftBar::OpenMessages)
        .op("OpenLeaderboard", &M::leftBar, &LeftBar::OpenLeaderboard)
        .op("OpenPerson", &M::leftBar, &LeftBar::OpenPerson)
        .op("OpenEquipment", &M::leftBar, &LeftBar::OpenEquipment)
        .op("OpenSocials", &M::leftBar, &LeftBar::OpenSocials)
        .op("OpenTutorial", &M::leftBar, &LeftBar::OpenTutorial)
        .op("OpenChangeButtonsMenu", &M::leftBar, &LeftBar::OpenChangeButtonsMenu)
        .op("CloseChangeButtonsMenu", &M::leftBar, &LeftBar::CloseChangeButtonsMenu)
        .op("SaveChangedButtons", &M::leftBar, &LeftBar::SaveChangedButtons)
        // The inventory, cases and contracts.
        .op("OpenInventory", &M::inventory, &InventoryScreen::OpenInventory)
        .op("OpenInventoryFilters", &M::inventory, &InventoryScreen::OpenInventoryFilters)
        .op("CloseInventoryFilters", &M::inventory, &InventoryScreen::CloseInventoryFilters)
        .op("GetMyItemsList", &M::inventory, &InventoryScreen::GetMyItemsList)
        .op("ActiveFilter", &M::inventory,
            static_cast<void (InventoryScreen::*)(int)>(&InventoryScreen::ActiveFilter))
        .op("ActiveFilterOther", &M::inventory, &InventoryScreen::ActiveFilterOther)
        .op("ActiveFilterWeapons", &M::inventory, &InventoryScreen::ActiveFilterWeapons)
        .op("AciveFilterCloathes", &M::inventory, &InventoryScreen::AciveFilterCloathes)
        .op("SelectInventoryItem", &M::inventory, &InventoryScreen::SelectInventoryItem)
        .op("InvetoryActionButton", &M::cases, &CasesScreen::InvetoryActionButton)
        .op("CloseItemPanel", &M::itemPanel, &ItemPanel::CloseItemPanel)
        .op("OpenNextCase", &M::cases, &CasesScreen::OpenNextCase)
        .op("CloseContractPanel", &M::cases, &CasesScreen::CloseContractPanel)
        .op("CraftItems", &M::cases, &CasesScreen::CraftItems)
        .op("CloseCraftedItem", &M::cases, &CasesScreen::CloseCraftedItem)
        // The customisation and equipment screens.
        .op("SelectCategory", &M::customization, &CustomizationScreen::SelectCategory)
        .op("SetWeaponsType", &M::equipment, &EquipmentScreen::SetWeaponsType)
        .op("LoadWeapons", &M::equipment, &EquipmentScreen::LoadWeapons)
        .op("LoadSkins", &M::equipment, &EquipmentScreen::LoadSkins)
        .op("SelectKnifeButton", &M::equipment, &EquipmentScreen::SelectKnifeButton)
        .op("ClearSkinData", &M::equipment, &EquipmentScreen::ClearSkinData)
        // The shop, the deals and the referrals.
        .op("LoadShop", &M::shop, &ShopScreen::LoadShop)
        .op("SelectShopButton", &M::shop, &ShopScreen::SelectShopButton)
        .op("SnapTo", &M::shop, &ShopScreen::SnapTo)
        .op("BuyItemForVC", &M::shop, &ShopScreen::BuyItemForVC)
        .op("BuyItem", &M::shop, &ShopScreen::BuyItem)
        .op("RedeemPromoCode", &M::shop, &ShopScreen::RedeemPromoCode)
        .op("ClosePurchasedItem", &M::shop, &ShopScreen::ClosePurchasedItem)
        .op("ClosePurchaseError", &M::shop, &ShopScreen::ClosePurchaseError)
        .op("ClosePromoCodeAward", &M::shop, &ShopScreen::ClosePromoCodeAward)
        .op("CloseAdReward", &M::shop, &ShopScreen::CloseAdReward)
        .op("SetContest", &M::shop, &ShopScreen::SetContest)
        .op("LearnMoreButton", &M::shop, &ShopScreen::LearnMoreButton)
        .op("WatchAddButton", &M::shop, &ShopScreen::WatchAddButton)
        .op("SetupDealsType", &M::deals, &DealsScreen::SetupDealsType)
        .op("StartDeal", &M::deals, &DealsScreen::StartDeal)
        .op("CloseConsumeDeal", &M::deals, &DealsScreen::CloseConsumeDeal)
        .op("LoadDealsPopup", &M::deals, &DealsScreen::LoadDealsPopup)
        .op("CloseDealsPopup", &M::deals, &DealsScreen::CloseDealsPopup)
        .op("SetDealsAtStart", &M::deals, &DealsScreen::SetDealsAtStart)
        .op("OpenRate", &M::deals, &DealsScreen::OpenRate)
        .op("CloseRate", &M::deals, &DealsScreen::CloseRate)
        .op("SetStarCount", &M::deals, &DealsScreen::SetStarCount)
        .op("RateApp", &M::deals, &DealsScreen::RateApp)
        .op("OpenStoreRate", &M::deals, &DealsScreen::OpenStoreRate)
        .op("SelectPromotion", &M::deals, &DealsScreen::SelectPromotion)
        .op("LoadReferral", &M::referrals, &ReferralsScreen::LoadReferral)
        .op("RedeemReferralCode", &M::referrals, &ReferralsScreen::RedeemReferralCode)
        .op("ShareReferralCode", &M::referrals, &ReferralsScreen::ShareReferralCode)
        .op("LoadReferralsProfiles", &M::referrals, &ReferralsScreen::LoadReferralsProfiles)
        .op("LoadMyReferralProfile", &M::referrals, &ReferralsScreen::LoadMyReferralProfile)
        .op("OpenProfile", &M::referrals, &ReferralsScreen::OpenProfile)
        // The profile, leaderboard, friends and messages screens.
        .op("LoadFriendProfile", &M::profile, &ProfileScreen::LoadFriendProfile)
        .op("ProfileFriendshipButton", &M::profile, &ProfileScreen::ProfileFriendshipButton)
        .op("SelectProfileItem", &M::profile, &ProfileScreen::SelectProfileItem)
        .op("OpenLeaderboardTab", &M::leaderboard, &LeaderboardScreen::OpenLeaderboard)
        .op("ReloadLeaderboard", &M::leaderboard, &LeaderboardScreen::ReloadLeaderboard)
        .op("DrawFriendsList", &M::friends, &FriendsScreen::DrawFriendsList)
        .op("OpenFriendsListButton", &M::friends, &FriendsScreen::OpenFriendsListButton)
        .op("OpenRequestsListButton", &M::friends, &FriendsScreen::OpenRequestsListButton)
        .op("OpenAddFriendPanel", &M::friends, &FriendsScreen::OpenAddFriendPanel)
        .op("CloseAddFriendPanel", &M::friends, &FriendsScreen::CloseAddFriendPanel)
        .op("SearchFriendButton", &M::friends, &FriendsScreen::SearchFriendButton)
        .op("OpenAddFriendProfile", &M::friends, &FriendsScreen::OpenAddFriendProfile)
        .op("SendAddFriendRequest", &M::friends, &FriendsScreen::SendAddFriendRequest)
        .op("ConfirmDeleteFriend", &M::friends, &FriendsScreen::DeleteFriend)
        .op("CloseDeleteFriendPopup", &M::friends, &FriendsScreen::CloseDeleteFriendPopup)
        .op("SendPrivateMessage", &M::messages, &MessagesScreen::SendPrivateMessage)
        .op("SendSticker", &M::messages, &MessagesScreen::SendSticker)
        .op("SendPM", &M::messages, &MessagesScreen::SendPM)
        .op("ClosePMPanel", &M::messages, &MessagesScreen::ClosePMPanel)
        .op("OpenProfileSendMessage", &M::messages, &MessagesScreen::OpenProfileSendMessage)
        .op("OpenDialogProfile", &M::messages, &MessagesScreen::OpenDialogProfile)
        .op("LoadOldMessages", &M::messages, &MessagesScreen::LoadOldMessages)
        .op("StickerButton", &M::messages, &MessagesScreen::StickerButton)
        .op("DialogSettings", &M::messages, &MessagesScreen::DialogSettings)
        .op("DialogCloseFader", &M::messages, &MessagesScreen::DialogCloseFader)
        .op("ClearDialog", &M::messages, &MessagesScreen::ClearDialog)
        .op("DeleteDialog", &M::messages, &MessagesScreen::DeleteDialog)
        .op("SetFavoriteDialog", &M::messages, &MessagesScreen::SetFavoriteDialog)
        .op("CloseMessagesPanel", &M::messages, &MessagesScreen::CloseMessagesPanel);
}

// Each part receives a reference to an interface that is still being built. Members are created in
// the order of their declaration in the class, icons_ first and messages_ last, so a part's
// constructor may keep the reference but must not reach for a part declared after it: that pointer
// is still null. Work that needs other parts belongs in start() or later.
MainInterface::MainInterface()
    : icons_(std::make_unique<ItemIcons>(*this)),
      upperBar_(std::make_unique<UpperBar>(*this)),
      settings_(std::make_unique<SettingsScreen>(*this)),
      connection_(std::make_unique<ConnectionScreen>(*this)),
      login_(std::make_unique<LoginScreen>(*this)),
      account_(std::make_unique<AccountScreen>(*this)),
      games_(std::make_unique<GamesScreen>(*this)),
      browser_(std::make_unique<RoomBrowser>(*this)),
      creation_(std::make_unique<RoomCreation>(*this)),
      parent_(std::make_unique<ParentControl>(*this)),
      skins_(std::make_unique<LauncherSkins>(*this)),
      leftBar_(std::make_unique<LeftBar>(*this)),
      inventory_(std::make_unique<InventoryScreen>(*this)),
      cases_(std::make_unique<CasesScreen>(*this)),
      itemPanel_(std::make_unique<ItemPanel>(*this)),
      customization_(std::make_unique<CustomizationScreen>(*this)),
      equipment_(std::make_unique<EquipmentScreen>(*this)),
      shop_(std::make_unique<ShopScreen>(*this)),
      deals_(std::make_unique<DealsScreen>(*this)),
      referrals_(std::make_unique<ReferralsScreen>(*this)),
      profile_(std::make_unique<ProfileScreen>(*this)),
      leaderboard_(std::make_unique<LeaderboardScreen>(*this)),
      friends_(std::make_unique<FriendsScreen>(*this)),
      messages_(std::make_unique<MessagesScreen>(*this)) {}

// Defined here rather than in the header because the header only forward-declares the screen
// classes, and unique_ptr needs the complete type to delete its object.
MainInterface::~MainInterface() = default;

MainInterface* MainInterface::instance(World& world) {
    return world.findComponent<MainInterface>();
}

// These accessors return references and so cannot report a missing service. Callers establish
// online() first; the settings are used without that check, so start() relies on them being
// present in every client.
OnlineSession& MainInterface::session() const {
    return world().service<OnlineSession>();
}
Backend& MainInterface::backend() const {
    return world().service<Backend>();
}
Settings& MainInterface::settings() const {
    return world().service<Settings>();
}

// The database is assigned into a member of this component, so marking a skin as available here
// leaves the catalogue's own data alone. Without a catalogue service itemsDatabase stays as
// default-constructed.
void MainInterface::awake() {
    if (auto* catalogue = world().services().find<ItemCatalogue>()) itemsDatabase = catalogue->database();
}

// Only sends the request. The result is taken up by the OnCompleteLoadInventory handler set in
// onEnable(), which calls LoadItems(), so myItems still holds the old list when this returns.
void MainInterface::GetInventory() {
    if (online()) backend().LoadInventory();
}

// Rebuilds the list from nothing. It is cleared before the online check, so an offline client ends
// with an empty list rather than a stale one.
void MainInterface::LoadItems() {
    myItems.clear();
    if (!online()) return;
    // An instance is left out when its id fails validation or when it cannot be decoded, so
    // positions in myItems and in the backend's inventory need not agree. With five instances of
    // which the third is rejected, myItems has four entries and myItems[2] comes from
    // inventory[3]. Match items by instance id, not by index.
    for (const wire::ItemInstance& i : backend().inventory)
        if (ItemDatabase::ValidateItem(i.itemId))
            if (auto item = itemsDatabase.SerializeItem(i.itemId, i.instanceId, true))
                myItems.push_back(*item);
    // The backend keeps this copy when the menu scene goes away; LoadAvailableItems() reads it
    // back in the next menu.
    backend().serializedInventory = myItems;
}

// Takes the list already decoded by an earlier menu instead of decoding it again. This menu's
// database is a new copy without those earlier marks, so each owned skin has to be marked once
// more.
void MainInterface::LoadAvailableItems() {
    if (!online()) return;
    myItems = backend().serializedInventory;
    // Entries with class 0 are passed over, and so is an item whose skin the database does not
    // find. The loop only ever sets the mark and never clears one, so it depends on starting from
    // an unmarked database.
    for (const SerializedItem& i : myItems)
        if (i._class != 0)
            if (ItemSkin* s = itemsDatabase.skin(i._class, i.type, i.item, i.skin)) s->available = true;
}

// Puts one new instance into both lists without decoding the whole inventory again. Inserting at
// the front of each keeps the order that a later LoadItems() would produce.
void MainInterface::AddItem(const wire::ItemInstance& instance) {
    if (!online()) return;
    Backend& b = backend();
    // The raw instance is stored even if its id is not a valid catalogue item. In that case the
    // backend's inventory grows by one while myItems stays as it was, the same outcome LoadItems()
    // would give.
    b.inventory.insert(b.inventory.begin(), instance);
    if (ItemDatabase::ValidateItem(instance.itemId))
        if (auto item = itemsDatabase.SerializeItem(instance.itemId, instance.instanceId, true))
            myItems.insert(myItems.begin(), *item);
    // The shared copy has to follow every change to myItems, or the menu after the next match
    // would start from an outdated list.
    b.serializedInventory = myItems;
}

void MainInterface::RemoveItem(const std::string& instanceId) {
    if (!online()) return;
    auto& inv = backend().inventory;
    // Erases every instance carrying this id; an unknown id leaves the inventory unchanged. This
    // edits only the client's list and sends nothing to the backend's server from here.
    inv.erase(std::remove_if(inv.begin(), inv.end(),
                             [&](const wire::ItemInstance& i) { return i.instanceId == instanceId; }),
              inv.end());
    // A full decode brings myItems and the shared copy back in line with the shortened inventory.
    // Skins marked as available in itemsDatabase keep their mark.
    LoadItems();
}

// Uses find(), whose result can be tested, instead of the reference accessors. Both services are
// required: with only one of them the menu behaves as offline.
bool MainInterface::online() const {
    return world().services().find<OnlineSession>() && world().services().find<Backend>();
}

void MainInterface::onEnable() {
    // A client built without the online half (a scene check) shows the menu as authored.
    if (!online()) return;
    OnlineSession& s = session();
    Backend& b = backend();
    // The state passed by the signal is ignored because sessionStateChanged() reads the current
    // one itself. That lets startLauncher() call the same function without a signal.
    subscriptions_.push_back(s.StateChanged.subscribe([this](SessionState) { sessionStateChanged(); }));
    subscriptions_.push_back(
        s.LoginFinished.subscribe([this](bool ok, const std::string&) { login().loginFinished(ok); }));
    // This is the first link of a chain: SetupAccountInfo() requests the inventory, and its
    // arrival sets off the next handler.
    subscriptions_.push_back(b.OnCompletePlayerInfoUpdate.subscribe([this] { SetupAccountInfo(); }));
    // LoadItems() must come first, since the steps after it work from the owned items it decodes.
    // The loading screen is hidden last, when the character, the knife and the upper bar are
    // already up to date.
    subscriptions_.push_back(b.OnCompleteLoadInventory.subscribe([this] {
        LoadItems();
        // The character wears, and the match carries, only what is owned now.
        customization().LoadPlayerCustomization();
        equipment().LoadKnife();
        UpdateUpperPanel();
        connection().HideDataLoading();
    }));
    subscriptions_.push_back(b.OnSetNewName.subscribe([this](bool ok) { account().ResponseSetNewName(ok); }));
}

void MainInterface::onDisable() {
    // The counterpart of ServeLayoutEditor(true) in start(). It stands outside any online check,
    // because start() switches the editor on for offline clients too.
    leftBar().ServeLayoutEditor(false);
    // The handlers capture this component, while the session and the backend live on after the
    // menu. Dropping the subscriptions keeps later signals from calling into a menu that is gone.
    subscriptions_.clear();
    // Detaches the browser from the session's room client, which update() had bound and which
    // stays alive past this scene.
    roomBrowser().bind(nullptr);
}

// Reads optional settings from deployment.yaml in the scene library's data root. Without a library
// or a file it returns quietly, and the parts keep the values they already had. Each key is
// independent, so a file may set just one of them.
void MainInterface::loadDeployment() {
    SceneLibrary* library = world().sceneLibrary();
    if (!library) return;
    std::string path = library->dataRoot() + "/deployment.yaml";
    if (!std::filesystem::exists(path)) return;
    try {
        // Parsing finishes before the first value is assigned, so a file that does not parse
        // changes none of the parts.
        Data d = Data::parseFile(path);
        // A list in the file replaces the existing links instead of adding to them, and an empty
        // list therefore removes them all. A value that is not a list is ignored and the existing
        // links stay. The deal services below follow the same rule.
        if (const Data* links = d.find("communityLinks"); links && links->isList()) {
            leftBar().socialLinks.clear();
            for (const Data& link : links->items()) leftBar().socialLinks.push_back(link.text());
        }
        // One address feeds two screens, each holding its own copy, so both have to be set
        // together.
        if (const Data* store = d.find("storeLink")) {
            account().storeLink = store->text();
            deals().storePage = store->text();
        }
        if (const Data* list = d.find("dealServices"); list && list->isList()) {
            deals().serviceAddresses.clear();
            for (const Data& a : list->items()) deals().serviceAddresses.push_back(a.text());
        }
        if (const Data* privacy = d.find("privacyPolicyLink")) shop().privacyPolicyLink = privacy->text();
    } catch (const DataError& e) {
        // A faulty file leaves the links unset: their buttons stay hidden.
        world().log().warning("menu: {}", e.what());
    }
}

// The order matters. The language is loaded before any part is set up, so text looked up during
// setup is in the chosen language. loadDeployment() runs before the social buttons, the update
// button, the shop and the deals are prepared, because it supplies their addresses. The launcher
// starts last, when the parts it opens are ready; offline it does not start at all.
void MainInterface::start() {
    settings().LoadLanguage();
    if (auto* statistics = world().services().find<Statistics>()) statistics->Initialize();
    games().buildTiles();
    loadDeployment();
    leftBar().SetupSocials();
    leftBar().ServeLayoutEditor(true);
    account().SetupUpdateButton();
    shop().start();
    deals().start();
    if (online()) startLauncher();
}

// Decides between a first entry and a return from a match by the logged flag in the settings,
// which outlive the menu scene.
void MainInterface::startLauncher() {
    if (!settings().logged) {
        show(mainUI.mainPanel, false);
        // Called directly because the session may have reached its present state before onEnable()
        // subscribed, and then no further signal would announce it.
        sessionStateChanged();
    } else {
        returnFromMatch();
    }
    AskPermissions();
}

void MainInterface::AskPermissions() {
    auto* permissions = world().services().find<Permissions>();
    // Nothing is requested once the microphone is granted. The null callback means that the menu
    // does not wait for the answer or react to it.
    if (permissions && !permissions->granted(Permission::Microphone))
        permissions->request(Permission::Microphone, nullptr);
}

// An empty handle is skipped, so a scene that leaves one of the shared panels unassigned still
// works.
void MainInterface::show(const Handle<Object>& o, bool on) {
    if (o) o->setActive(on);
}

// Turns the session's state into the panel to show before login. A typical run is Locating, which
// opens the connection panel with true, then LoggedOut, which begins the login. If the state then
// goes to Unreachable the panel opens with false, and the next LoggedOut brings the login screen
// back.
void MainInterface::sessionStateChanged() {
    // Only the first entry follows the session; once logged in the menu stays as it is.
    if (settings().logged) return;
    switch (session().state()) {
        case SessionState::Locating:
            if (!login().visible()) connection().OpenConnectionPanel(true);
            break;
        case SessionState::Unreachable:
            // A login on its way reports the failure on the login screens.
            if (!login().visible() && !login().waiting()) connection().OpenConnectionPanel(false);
            break;
        case SessionState::LoggedOut:
            // The automatic login check runs once per menu. The flag is set before CheckLogin(),
            // so a state change caused by that call cannot begin a second check. A later LoggedOut
            // only shows the login screen, and only if the connection panel is up and no login is
            // pending; otherwise the player's current screen is left alone.
            if (!loginBegun_) {
                loginBegun_ = true;
                login().CheckLogin();
            } else if (connection().connectionShown() && !login().waiting()) {
                login().ShowLogin();
            }
            break;
        // Nothing to do here: the outcome of a login arrives through the LoginFinished handler.
        case SessionState::LoggingIn:
        case SessionState::Online:
            break;
    }
}

void MainInterface::returnFromMatch() {
    // The account, the session and its room connection are still there: no login, no new
    // connection, the mode of the last match chosen.
    Settings& s = settings();
    // The settings are read again before lastGame is used, and the mode is set before the game
    // screens open, since they show the chosen mode. lastGame is not checked against the table
    // here; currentMode() returns null for an index outside it.
    s.Load();
    currentGameMode = s.lastGame;
    LoadLauncherInterface();
    // Restores the items from the shared copy first, so the menu has an owned list at once.
    // SetupAccountInfo() then requests the inventory, and LoadItems() replaces this list when the
    // answer comes.
    LoadAvailableItems();
    SetupAccountInfo();
    games().OpenGameMenu();
    parentControl().CheckParentControl();
    skins().CheckLauncherSkin();
}

void MainInterface::update() {
    if (!online()) return;
    // Bound every frame rather than once, because the session's room client can be absent, appear
    // later or change while the menu is open. The pointer may be null.
    roomBrowser().bind(session().rooms());
    // The friends badge and the unread badge follow the room service and the messenger from the start.
    friends().bind(session().rooms());
    messages().bind();
    messages().layoutRows();
}

// Also makes the main panel visible, which startLauncher() hides on a first entry. The games page
// is activated before the list inside it is opened.
void MainInterface::UpdateUI() {
    show(mainUI.mainPanel, true);
    leftBar().activatePanel(LeftBar::kGames);
    games().OpenGamesListPanel();
    UpdateUpperPanel();
}

void MainInterface::UpdateUpperPanel() {
    upperBar().UpdateUpperPanel();
}

void MainInterface::LoadLauncherInterface() {
    Handle<Object> cover = mainUI.loadingMenu;
    show(cover, true);
    show(mainUI.mainPanel, true);
    UpdateUI();
    // The cover stays for kCoverSeconds, 2 seconds, and then either fades with a duration of 0.3,
    // about 2.3 seconds in all, or is switched off at once if it has no CanvasGroup. The handle is
    // captured by value and tested again, because the object may have been destroyed in the
    // meantime.
    after(kCoverSeconds, [cover] {
        if (!cover) return;
        if (auto* fader = cover->get<CanvasGroup>())
            fader->fade(0, 0.3f, true);
        else
            cover->setActive(false);
    });
}

// Uses the backend without a check, so it may be called only when online() holds. Both callers in
// this class meet that: the account signal is subscribed only online, and returnFromMatch() is
// reached through startLauncher().
void MainInterface::SetupAccountInfo() {
    upperBar().UpdatePlayerName();
    backend().LoadInventory();
    account().LoadPlayerAvatar();
}

void MainInterface::Quit() {
    world().quit();
}

void MainInterface::OpenQuitPopup() {
    show(mainUI.quitPopup, true);
}

void MainInterface::CloseQuitPopup() {
    show(mainUI.quitPopup, false);
}

std::string MainInterface::GetTranslate(const std::string& key) const {
    return world().service<Localization>().text(key);
}

// Sound is optional: in a world without an audio manager the call does nothing, so screens can
// call it freely. PlayMusic() behaves the same.
void MainInterface::PlaySound(const std::string& name) {
    if (auto* audio = AudioManager::instance(world())) audio->Play(name);
}

void MainInterface::PlayMusic(const std::string& name) {
    if (auto* audio = AudioManager::instance(world())) audio->PlayMusic(name);
}

// The comparison is exact and case-sensitive, and the first match wins if two modes carry the same
// tag. Check for -1 before using the result as an index.
int MainInterface::modeIndex(const std::string& tag) const {
    for (size_t i = 0; i < gameModes.size(); ++i)
        if (gameModes[i].tag == tag) return static_cast<int>(i);
    return -1;
}

// Null for any index outside the table, not only for an empty one. With three modes 0 to 2 are
// valid, while -1 and 3 give null; the initial index 1 is already out of range if just one mode is
// authored. The pointer refers into gameModes and must not be kept across a change to that vector.
MainInterface::GameMode* MainInterface::currentMode() {
    if (currentGameMode < 0 || currentGameMode >= static_cast<int>(gameModes.size())) return nullptr;
    return &gameModes[currentGameMode];
}

// Searches only the playable maps, so the name of an entry in comingSoonMaps gives null. The
// pointer is valid as long as maps is not changed.
const MainInterface::Map* MainInterface::findMap(const std::string& name) const {
    for (const auto& m : maps)
        if (m.name == name) return &m;
    return nullptr;
}

// With four flags, id 3 gives the last name, while 4 and -1 both fall back to the first. The empty
// table is handled beforehand because that fallback to index 0 needs at least one entry.
std::string MainInterface::flagName(int id) const {
    if (flags.empty()) return {};
    if (id < 0 || id >= static_cast<int>(flags.size())) id = 0;
    return flags[id].name;
}

// Needs a session, since session() has no empty result. The room client may be missing, in which
// case the counts on the games page stay as they were.
void MainInterface::roomListArrived() {
    if (auto* rooms = session().rooms()) games().UpdatePlayersCount(*rooms);
}

}  // namespace hb
