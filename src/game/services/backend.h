// The game's face of the backend: the account, played time, inventory and balances, the store,
// deals, the leaderboard and the reward calls. One per running client, a service of its World over
// the world's BackendClient. Requests return at once; every result is kept here and announced by a
// parameterless event that the menu listens to. A failed request is logged and leaves the kept
// state as it was; nothing here retries. The friendship half lives in Friends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/draw2d.h"
#include "game/foundation/guarded.h"
#include "game/services/item_database.h"
#include "protocol/backend/backend_wire.h"

namespace hb {

class World;
class Component;
namespace online {
class BackendClient;
}

// One deal of the deals panel. Its title-data text is six fields joined by ",":
// id, currency by name, award, link, type, description ("7,GC,50,channel,2,4").
struct Deal {
    enum class Type { community, friendsPage, video, photos, chatServer, channel, all };
    enum class Currency { SC, GC };
    enum class Description { subscribe, like, repost, add, watch, post };

    int id = 0;
    int award = 0;
    std::string link;
    Type type = Type::all;
    Currency currency = Currency::SC;
    Description description = Description::subscribe;

    int GetId() const { return id; }
    int GetAward() const { return award; }
    const std::string& GetLink() const { return link; }
    Type GetDealType() const { return type; }
    Currency GetAwardType() const { return currency; }
    Description GetDescription() const { return description; }
    void Setup(int newId) { id = newId; }

    std::string ToText() const;
    // None when the text is not six readable fields.
    static std::optional<Deal> FromText(const std::string& text);
};

class Backend {
  public:
    Backend(World& world, online::BackendClient& client);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The played-time records, in the order they are asked for.
    static const std::vector<std::string>& PlayedTimeKeys();
    static constexpr const char* kMainShop = "Main Shop";
    static constexpr const char* kDealsKey = "Deals";

    // --- Account ---
    void LoadAccountInfo();
    void SetPlayerAccountInfo(const wire::AccountInfo& info);
    const std::optional<std::string>& GetPlayerDisplayName() const { return displayName; }
    const std::optional<std::string>& GetUserName() const { return username; }
    const std::optional<std::string>& GetPlayerId() const { return backendId; }
    // These need the account info; empty or 0 before it.
    std::string GetPlayerAvatarURL() const;
    int64_t GetPlayerRegistrationDate() const;
    std::string GetPlayerLocation() const;
    std::string GetPlayerLastActivity() const;
    void SetNewName(const std::string& name);
    void SetNewAvatarURL(const std::string& url);

    // --- Played time ---
    void LoadPlayedTime();
    int GetPlayedTime(const std::string& game) const;
    void AddPlayedTimeLocal(const std::string& game);
    void AddPlayedTime(const std::string& game);

    // --- Inventory, balances, store ---
    void LoadInventory();
    void LoadStoreItems();
    const wire::StoreItem* GetStoreItem(const std::string& id) const;
    int64_t GetSC() const { return balance("SC"); }
    int64_t GetGC() const { return balance("GC"); }
    int64_t GetDL() const { return balance("DL"); }
    int64_t GetXP() const { return balance("XP"); }
    // A cached balance was changed from outside the game.
    bool tampered() const;
    int GetLevel() const;
    float GetNextLevel() const;

    // --- Rewards and results ---
    void FinishGame(const std::string& game, const std::string& status);
    void WatchAdd(bool typee);
    void FinishRewardedVideo(int id);
    const std::string& AdReward() const { return adReward; }

    // --- Deals and leaderboard ---
    void LoadDealsList();
    void LoadLeaderboard(const std::string& statistic);

    // --- Other players, for the profile and friends screens ---
    // Answers are delivered only while `owner` lives (the menu that asked).
    // Another player's combined information, by the server-side function "GetPlayerProfile".
    void GetPlayerProfile(Component* owner, const std::string& backendId,
                          std::function<void(std::optional<wire::CombinedPlayerInfo>)> done);
    // The account of that shown name; none when there is no such player or the request failed.
    void FindAccountByDisplayName(Component* owner, const std::string& displayName,
                                  std::function<void(std::optional<wire::AccountInfo>)> done);

    online::BackendClient& client() { return client_; }

    // Events for the menu.
    Signal<> OnCompletePlayerInfoUpdate;
    Signal<> OnPlayedTimeLoaded;
    Signal<> OnWatchedAdd;
    Signal<> OnCompleteLoadInventory;
    Signal<> OnCompleteLoadDeals;
    Signal<> OnCompleteLoadLeaderboard;
    Signal<> OnErrorLoadLeaderboard;
    // The answer to SetNewName: whether the backend took the name.
    Signal<bool> OnSetNewName;

    // Kept results.
    std::optional<std::string> displayName, username, backendId;
    std::optional<wire::AccountInfo> playerAccountInfo;
    std::shared_ptr<const Image> playerAvatar;  // set and read by the menu
    std::optional<std::map<std::string, std::string>> playedTime;
    std::vector<wire::ItemInstance> inventory;
    // The owned catalogue items decoded from `inventory`, kept by the menu; it outlives the menu scene,
    // so the return from a match finds the owned list without asking the backend.
    std::vector<SerializedItem> serializedInventory;
    std::map<std::string, Guarded<int64_t>> currencies;  // noticed when changed from outside
    std::string adReward;
    std::optional<std::vector<wire::StoreItem>> storeItems;
    std::vector<Deal> deals;
    std::optional<wire::LeaderboardResult> getLeaderboardResult;

  private:
    int64_t balance(const std::string& code) const;
    void rewardGranted(const nlohmann::json& result, bool reloadInventory);

    World& world_;
    online::BackendClient& client_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb
