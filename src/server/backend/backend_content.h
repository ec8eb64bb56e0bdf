// The server's authored data: catalogue, stores and prices, drop tables, deals, promotion codes,
// rewards, title data and limits, read from the YAML files of one folder. Loading fails with the
// file and line of a faulty value, so a bad edit stops the server at start and never mid-game.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// A grant of currencies and catalogue items.
struct Grant {
    std::map<std::string, int64_t> currencies;
    std::vector<std::string> items;
    bool empty() const { return currencies.empty() && items.empty(); }
};

struct CatalogueItem {
    std::string id;
    int quality = 0;
    std::string container;  // drop table opened by this item, empty when it is no container
    std::optional<Grant> bundle;
    // Class and type of a five-digit id: its first two digits; -1 for a named item.
    int itemClass() const;
    int itemType() const;
};

struct StorePrice {
    std::string itemId;
    std::map<std::string, int> prices;
};

struct Store {
    std::string id;
    std::vector<StorePrice> items;
    const StorePrice* find(const std::string& itemId) const;
};

struct CatalogueDropTable {
    std::string name;
    std::vector<std::string> items;
};

struct DealDefinition {
    int id = 0;
    std::string currency;  // "SC" or "GC"
    int award = 0;
    std::string link;
    int type = 0, description = 0;
    // The six-field text of title data: id,currency,award,link,type,description.
    std::string text() const;
};

struct PromoCode {
    std::string code;  // upper case
    std::string currency;
    int amount = 0;
    int uses = 0;
    int64_t until = 0;  // unix seconds of the end of the last valid day
};

struct WeightedReward {
    std::string key;
    int weight = 1;
    Grant grant;
};

struct RewardLimit {
    int minSecondsApart = 0;
    int perDay = 0;
};

struct BackendLimits {
    int sessionHours = 24;
    double sessionBurst = 400, sessionPerSecond = 200;
    double loginBurstPerUser = 8, loginPerMinutePerUser = 4;
    double loginBurstPerAddress = 60, loginPerMinutePerAddress = 30;
    double accountBurstPerAddress = 30, accountPerMinutePerAddress = 10;
    int friendsMax = 300;
    int maxConnections = 2048;
    int idleSeconds = 60;
    int recoveryLinkMinutes = 60;
    int hashPasses = 3;
    int hashMemoryKiB = 65536;
};

class BackendContent {
  public:
    // Reads store.yaml, title.yaml, rewards.yaml and limits.yaml from `folder`, and the game's item
    // catalogue (the file the game's menu and match read too; by default the one beside `folder`,
    // items/catalogue.yaml); throws DataError on a faulty file.
    static BackendContent load(const std::string& folder, const std::string& catalogue = {});
    static std::string defaultCatalogue(const std::string& folder);

    const CatalogueItem* item(const std::string& id) const;
    const Store* store(const std::string& id) const;
    const CatalogueDropTable* dropTable(const std::string& name) const;
    const DealDefinition* deal(int id) const;  // the listed deals and the rating deal
    const PromoCode* promoCode(const std::string& code) const;
    int qualityWeight(int quality) const;
    bool isGame(const std::string& name) const;

    std::vector<CatalogueItem> items;
    std::vector<std::string> qualityNames;
    std::vector<int> qualityWeights;
    int craftCount = 5;
    std::vector<CatalogueDropTable> dropTables;
    std::vector<Store> stores;
    std::map<std::string, int64_t> startingBalances;
    // Not content: the server fills these from its data folder and its operator's settings.
    std::string receiptKey;             // HMAC-SHA256 key of store receipts
    bool allowSandboxReceipts = false;  // whether SignSandboxReceipt signs test purchases
    std::map<std::string, Grant> products;

    std::string version;
    std::vector<DealDefinition> deals;
    DealDefinition ratingDeal;
    std::map<std::string, std::string> extraTitleData;

    std::vector<std::string> games;
    std::map<std::string, int64_t> wonPays, lostPays;
    RewardLimit results, playedTime, giftAdverts;
    std::string statPlayed, statWon, statExperience;
    std::map<std::string, std::string> activityKeys;
    int specialGiftEvery = 40;
    WeightedReward giftReward, specialGift;
    int videosPerHour = 5;
    std::vector<WeightedReward> videoRewards;
    Grant referredGrant, referrerGrant;
    std::vector<PromoCode> promoCodes;

    BackendLimits limits;
};

}  // namespace hb
