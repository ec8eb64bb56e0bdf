// The controller of the menu scene. It runs the menu's start-up (the login on a first entry, the
// games page again on the return from a match), keeps the authored tables of game modes and maps,
// and owns one part per screen; each part holds its own widgets and operations, and the controls of
// a screen name the part's operations through this component. One per menu scene: it is made anew
// each time the menu loads, while the session, the backend facade and the settings live on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "game/services/item_database.h"

namespace hb {

class Graphic;
class Object;
class Text;
class Backend;
class OnlineSession;
class Settings;
class UpperBar;
class SettingsScreen;
class ConnectionScreen;
class LoginScreen;
class AccountScreen;
class GamesScreen;
class RoomBrowser;
class RoomCreation;
class ParentControl;
class LauncherSkins;
class LeftBar;
class ItemIcons;
namespace wire {
struct ItemInstance;
}
class InventoryScreen;
class CasesScreen;
class CustomizationScreen;
class EquipmentScreen;
class ShopScreen;
class DealsScreen;
class ReferralsScreen;
class ProfileScreen;
class LeaderboardScreen;
class FriendsScreen;
class MessagesScreen;
class ItemPanel;

class MainInterface : public Component {
    HB_COMPONENT(MainInterface)
  public:
    // A rule page of a mode: the tab's caption and the page's text, both translation keys.
    struct Rule {
        std::string header, contentKey;
        static void fields(RecordBuilder<Rule>& b);
    };
    struct GameMode {
        std::string tag;       // the mode's key: "GameMode" of its rooms and its title's translation key
        std::string gameName;  // shown where no translation exists
        std::string picture;   // the tile's picture: an icon ("<icon=...>")
        Color tint{0.18f, 0.56f, 1, 1};
        bool active = true;  // offered in the control-layout editor
        std::vector<Rule> rules;
        std::vector<int> availableButtonsId;
        // From the last room list.
        int playersCount = 0, serversCount = 0;
        static void fields(RecordBuilder<GameMode>& b);
    };
    struct Map {
        std::string name;     // its scene's name, also shown
        std::string type;     // a translation key shown under the name
        std::string preview;  // the preview's icon
        Color tint{0.3f, 0.6f, 0.4f, 1};
        std::vector<int> availableInGames;
        static void fields(RecordBuilder<Map>& b);
    };
    struct Flag {
        std::string name;  // shown in the room's language choice
        std::string sprite;
        static void fields(RecordBuilder<Flag>& b);
    };
    // The widgets shared by the screens.
    struct UIPanels {
        Handle<Object> loadingMenu;  // the short cover shown while the menu is entered again
        Handle<Object> mainPanel;    // everything of the menu past the login
        Handle<Object> gamesListPanel;
        Handle<Object> quitPopup;
        static void fields(RecordBuilder<UIPanels>& b);
    };

    MainInterface();
    ~MainInterface() override;

    // The menu of this client, when the menu scene is loaded.
    static MainInterface* instance(World& world);

    std::vector<GameMode> gameModes;
    std::vector<Map> maps, comingSoonMaps;
    std::vector<Flag> flags;
    std::vector<std::string> gameSubModes;
    UIPanels mainUI;
    int currentGameMode = 1;
    // The accepted client versions; the last is this client's own.
    std::vector<std::string> currentVersions;
    bool registrationTest = false;

    // --- Items, shared by the item screens ---
    // This menu's copy of the item database: the skins it marks owned are marked until the menu
    // scene loads again.
    ItemDatabase itemsDatabase;
    // The owned catalogue items, decoded from the backend's inventory in its order.
    std::vector<SerializedItem> myItems;
    // Asks the backend for the inventory again.
    void GetInventory();
    // Decodes the backend's inventory into `myItems` (and the backend's shared copy of it).
    void LoadItems();
    // The return from a match: the owned list from the backend's shared copy, its skins marked.
    void LoadAvailableItems();
    // A new copy at the head of the inventory (a case's prize, a referral reward).
    void AddItem(const wire::ItemInstance& instance);
    void RemoveItem(const std::string& instanceId);
    int GetItemsCount() const { return static_cast<int>(myItems.size()); }
    // The pictures of the items, rendered from their models.
    ItemIcons& itemIcons() { return *icons_; }

    UpperBar& upperBar() { return *upperBar_; }
    SettingsScreen& settingsScreen() { return *settings_; }
    ConnectionScreen& connection() { return *connection_; }
    LoginScreen& login() { return *login_; }
    AccountScreen& account() { return *account_; }
    GamesScreen& games() { return *games_; }
    RoomBrowser& roomBrowser() { return *browser_; }
    RoomCreation& roomCreation() { return *creation_; }
    ParentControl& parentControl() { return *parent_; }
    LauncherSkins& skins() { return *skins_; }
    LeftBar& leftBar() { return *leftBar_; }
    InventoryScreen& inventory() { return *inventory_; }
    CasesScreen& cases() { return *cases_; }
    ItemPanel& itemPanel() { return *itemPanel_; }
    CustomizationScreen& customization() { return *customization_; }
    EquipmentScreen& equipment() { return *equipment_; }
    ShopScreen& shop() { return *shop_; }
    DealsScreen& deals() { return *deals_; }
    ReferralsScreen& referrals() { return *referrals_; }
    ProfileScreen& profile() { return *profile_; }
    LeaderboardScreen& leaderboard() { return *leaderboard_; }
    FriendsScreen& friends() { return *friends_; }
    MessagesScreen& messages() { return *messages_; }

    // The game list opens; then the upper bar is brought up to date.
    void UpdateUI();
    void UpdateUpperPanel();
    // The translation of a key in the current language.
    std::string GetTranslate(const std::string& key) const;
    void PlaySound(const std::string& name);
    void PlayMusic(const std::string& name);
    // Shows the short cover while the menu opens again (the return from a match).
    void LoadLauncherInterface();
    // Asks the platform for the microphone before voice is ever used; the menu goes on whatever the
    // answer, and the match's talk button shows a refusal.
    void AskPermissions();
    // The account's view: shown name, messenger, inventory, avatar. After each account info and on
    // the return from a match.
    void SetupAccountInfo();
    void Quit();
    void OpenQuitPopup();
    void CloseQuitPopup();

    // The index of the mode of that tag, or -1.
    int modeIndex(const std::string& tag) const;
    // The chosen mode's record; null when the authored table is empty.
    GameMode* currentMode();
    // The authored map of that name; null for any other name.
    const Map* findMap(const std::string& name) const;
    // The name of the language flag `id`, the first flag's for an id past the table.
    std::string flagName(int id) const;
    // The lobby's room list arrived: the games page recounts its modes.
    void roomListArrived();

    // Whether the client has its session and backend facade; the menu needs both to run.
    bool online() const;
    OnlineSession& session() const;
    Backend& backend() const;
    Settings& settings() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    static constexpr float kCoverSeconds = 2;

  private:
    void startLauncher();
    void returnFromMatch();
    void sessionStateChanged();
    // The outside addresses that the operator of the deployment sets.
    void loadDeployment();
    static void show(const Handle<Object>& o, bool on);
    bool loginBegun_ = false;

    std::unique_ptr<ItemIcons> icons_;
    std::unique_ptr<UpperBar> upperBar_;
    std::unique_ptr<SettingsScreen> settings_;
    std::unique_ptr<ConnectionScreen> connection_;
    std::unique_ptr<LoginScreen> login_;
    std::unique_ptr<AccountScreen> account_;
    std::unique_ptr<GamesScreen> games_;
    std::unique_ptr<RoomBrowser> browser_;
    std::unique_ptr<RoomCreation> creation_;
    std::unique_ptr<ParentControl> parent_;
    std::unique_ptr<LauncherSkins> skins_;
    std::unique_ptr<LeftBar> leftBar_;
    std::unique_ptr<InventoryScreen> inventory_;
    std::unique_ptr<CasesScreen> cases_;
    std::unique_ptr<ItemPanel> itemPanel_;
    std::unique_ptr<CustomizationScreen> customization_;
    std::unique_ptr<EquipmentScreen> equipment_;
    std::unique_ptr<ShopScreen> shop_;
    std::unique_ptr<DealsScreen> deals_;
    std::unique_ptr<ReferralsScreen> referrals_;
    std::unique_ptr<ProfileScreen> profile_;
    std::unique_ptr<LeaderboardScreen> leaderboard_;
    std::unique_ptr<FriendsScreen> friends_;
    std::unique_ptr<MessagesScreen> messages_;
    std::vector<Subscription> subscriptions_;  // made when enabled, dropped when disabled
};

}  // namespace hb
