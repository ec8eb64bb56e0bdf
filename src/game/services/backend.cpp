/*
 * Holds the game's local copy of the player's backend data and the calls that refresh or change
 * it. A load method sends a request and returns; its answer replaces the cached value and in most
 * cases raises a signal, after which the plain getters read the new value. Until the first answer
 * the getters return empty or zero values. Requests that touch this object's caches go through
 * `guarded`, and a failed answer leaves the cached data as it was. Server functions grant rewards
 * and count minutes, and the local copy follows their success.
 */
#include "game/services/backend.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/device/date_text.h"
#include "engine/scene/world.h"
#include "online/backend/backend_client.h"

namespace hb {

namespace {

using nlohmann::json;
constexpr int kLeaderboardMax = 20;  // the top shown
// The inverse of `kXpPerLevel`: `GetLevel` uses one and `GetNextLevel` both, so the two must
// change together.
constexpr float kLevelPerXp = 0.001f;
constexpr int kXpPerLevel = 1000;
constexpr size_t kDealFields = 6;

// Accepts the text only if the whole of it is a number that fits an int: "12" and "-3" pass, while
// "", "12a", "+5" and an overflowing value give nothing.
std::optional<int> readInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return value;
}

// A function's result as the text the menu keys its panels by.
std::string resultText(const json& value) {
    // A JSON string is returned without its quotes, since `dump` would keep them; other values
    // become their JSON text, so the number 5 gives "5".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Answers run only while the facade lives.
template <class F>
auto guarded(const std::shared_ptr<int>& alive, F f) {
    // The lambda holds a weak reference, so a request in flight does not keep the token alive.
    // Once the facade is gone the token has expired and the answer is dropped before `f` can use
    // its captured `this`.
    return [weak = std::weak_ptr<int>(alive), f = std::move(f)](const auto& result) {
        if (!weak.expired()) f(result);
    };
}

}  // namespace

// --- Deal ---

std::string Deal::ToText() const {
    // The field order here is the one `FromText` reads by position. Nothing is escaped, so the
    // link must not contain a comma.
    return std::to_string(id) + "," + (currency == Currency::GC ? "GC" : "SC") + "," + std::to_string(award) +
           "," + link + "," + std::to_string(static_cast<int>(type)) + "," +
           std::to_string(static_cast<int>(description));
}

// Reads back what `ToText` writes, for example "7,GC,50,abc,0,0": id 7, currency GC, award 50,
// link "abc", then type and description as numbers. One bad field refuses the whole deal, so a
// caller does not get a half-filled one.
std::optional<Deal> Deal::FromText(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // The loop cuts at commas and the push after it adds the last field, so n commas give n + 1
    // parts. Empty fields are kept, which lets a deal have an empty link. The parts are views into
    // `text`, so the link is copied into its own string below.
    for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        parts.push_back(rest.substr(0, comma));
    parts.push_back(rest);
    if (parts.size() != kDealFields) return {};
    auto id = readInt(parts[0]), award = readInt(parts[2]), type = readInt(parts[4]),
         description = readInt(parts[5]);
    if (!id || !award || !type || !description) return {};
    // The numbers are checked before they are cast to the enums. `Type::all` and
    // `Description::post` serve as the highest accepted values, so an enumerator added after
    // either of them would be refused until its limit here is changed.
    if (*type < 0 || *type > static_cast<int>(Type::all)) return {};
    if (*description < 0 || *description > static_cast<int>(Description::post)) return {};
    Deal deal;
    if (parts[1] == "SC")
        deal.currency = Currency::SC;
    else if (parts[1] == "GC")
        deal.currency = Currency::GC;
    else
        return {};
    deal.id = *id;
    deal.award = *award;
    deal.link = std::string(parts[3]);
    deal.type = static_cast<Type>(*type);
    deal.description = static_cast<Description>(*description);
    return deal;
}

// --- Backend ---

Backend::Backend(World& world, online::BackendClient& client) : world_(world), client_(client) {}
Backend::~Backend() = default;

// One list serves both the request in `LoadPlayedTime` and the check in `AddPlayedTimeLocal`. A
// key is the game's name followed by "Time"; a mode missing here is neither asked for nor started
// locally.
const std::vector<std::string>& Backend::PlayedTimeKeys() {
    // The first eight as the backend has always been asked; the other offered modes follow, so that
    // their panels show their time too.
    static const std::vector<std::string> keys{"MurderTime",       "HideAndSeekTime",  "DeathMatchTime",
                                               "HungerGamesTime",  "GiftsFarmingTime", "TDMTime",
                                               "JustChattingTime", "JuggernautTime",   "PropHuntTime",
                                               "DeathRunTime",     "TTTTime",          "ImpostorTime"};
    return keys;
}

void Backend::LoadAccountInfo() {
    client_.accountInfo(nullptr, {},
                        guarded(alive_, [this](const online::BackendResult<wire::AccountInfo>& r) {
                            if (!r.ok()) return world_.log().error("Cant load account info");
                            SetPlayerAccountInfo(r.value);
                        }));
}

void Backend::SetPlayerAccountInfo(const wire::AccountInfo& info) {
    // The signal comes last, so that its listeners already see the new record and the names copied
    // from it.
    playerAccountInfo = info;
    displayName = info.title.displayName;
    username = info.username;
    backendId = info.backendId;
    world_.log().info("Set acccount info");
    OnCompletePlayerInfoUpdate.raise();
}

std::string Backend::GetPlayerAvatarURL() const {
    return playerAccountInfo ? playerAccountInfo->title.avatarUrl : std::string();
}
int64_t Backend::GetPlayerRegistrationDate() const {
    // Zero stands for an account whose information has not been loaded yet.
    return playerAccountInfo ? playerAccountInfo->created : 0;
}
std::string Backend::GetPlayerLocation() const {
    return playerAccountInfo ? playerAccountInfo->title.origination : std::string();
}
std::string Backend::GetPlayerLastActivity() const {
    return playerAccountInfo ? isoDate(playerAccountInfo->title.lastLogin) : std::string();
}

void Backend::SetNewName(const std::string& name) {
    client_.setDisplayName(nullptr, name, guarded(alive_, [this](const online::BackendResult<json>& r) {
                               if (!r.ok()) {
                                   world_.log().error("{}", r.message);
                                   return OnSetNewName.raise(false);
                               }
                               // The name kept is the one in the answer, not the one asked for.
                               // The checks run in this order because reading a missing key from a
                               // constant JSON object is undefined, and converting a value that is
                               // not text would throw.
                               std::string stored = r.value.is_object() && r.value.contains("displayName") &&
                                                            r.value["displayName"].is_string()
                                                        ? r.value["displayName"].get<std::string>()
                                                        : std::string();
                               // The name lives in two places, the account record and
                               // `displayName`; both are set before the signal so that they agree
                               // when listeners read them.
                               if (playerAccountInfo) playerAccountInfo->title.displayName = stored;
                               displayName = stored;
                               OnSetNewName.raise(true);
                           }));
}

void Backend::SetNewAvatarURL(const std::string& url) {
    // Compared with the cached address, so setting the same picture again sends nothing. Before
    // the account is loaded the cached address is empty, and an empty `url` is then ignored as
    // well.
    if (url == GetPlayerAvatarURL()) return;
    client_.setAvatarUrl(nullptr, url, guarded(alive_, [this](const online::BackendResult<json>& r) {
                             if (!r.ok()) return world_.log().error("Cant set new avatar url");
                             // The cached address is not changed here. The account is loaded
                             // again, and `OnCompletePlayerInfoUpdate` tells listeners when the
                             // new address is in place.
                             LoadAccountInfo();
                         }));
}

// --- Played time ---

void Backend::LoadPlayedTime() {
    client_.readOnlyData(nullptr, PlayedTimeKeys(),
                         guarded(alive_, [this](const online::BackendResult<wire::DataResult>& r) {
                             if (!r.ok()) return world_.log().info("{}", r.message);
                             // The whole map is replaced, so minutes added locally since the last
                             // load give way to the backend's figures.
                             playedTime = r.value.data;
                             OnPlayedTimeLoaded.raise();
                         }));
}

int Backend::GetPlayedTime(const std::string& game) const {
    if (!playedTime) return 0;
    // The game "Murder" is found under "MurderTime". Times not yet loaded and a missing record
    // both give 0.
    auto it = playedTime->find(game + "Time");
    if (it == playedTime->end()) return 0;
    return readInt(it->second).value_or(0);  // a record that is not a number shows no minutes
}

void Backend::AddPlayedTimeLocal(const std::string& game) {
    // Without a loaded map there is nothing to keep in step; starting one here would make the
    // other games look loaded with no time.
    if (!playedTime) return;
    std::string key = game + "Time";
    auto it = playedTime->find(key);
    if (it != playedTime->end()) {
        // The records are text, so "41" is read, raised and stored as "42". A record that is not a
        // number counts as 0 and becomes "1".
        it->second = std::to_string(readInt(it->second).value_or(0) + 1);
        return;
    }
    // One of the asked-for records that the backend had not written yet: this is its first minute.
    const auto& keys = PlayedTimeKeys();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) (*playedTime)[key] = "1";
}

void Backend::AddPlayedTime(const std::string& game) {
    client_.executeFunction(nullptr, wire::fn::AddPlayedTime, json(wire::AddPlayedTimeArgs{game}),
                            guarded(alive_, [this, game](const online::BackendResult<json>& r) {
                                // The local count follows the backend's success, so the shown
                                // minutes rise without another load and a refused minute is not
                                // shown. `game` is captured by value because the caller's string
                                // may be gone by then.
                                if (r.ok()) AddPlayedTimeLocal(game);
                            }));
}

// --- Inventory, balances, store ---

void Backend::LoadInventory() {
    client_.inventory(nullptr, guarded(alive_, [this](const online::BackendResult<wire::InventoryResult>& r) {
                          if (!r.ok()) return world_.log().error("Cant load inventory");
                          inventory = r.value.items;
                          // Emptied first, so a currency that is missing from the new answer reads
                          // as 0 and not as its old amount.
                          currencies.clear();
                          for (const auto& [code, amount] : r.value.currencies) currencies[code] = amount;
                          // The store request is sent here, but the signal below does not wait for
                          // its answer. A listener may therefore still find the previous
                          // `storeItems`, or none at all.
                          LoadStoreItems();
                          OnCompleteLoadInventory.raise();
                      }));
}

void Backend::LoadStoreItems() {
    client_.storeItems(nullptr, kMainShop,
                       guarded(alive_, [this](const online::BackendResult<wire::StoreResult>& r) {
                           // No signal follows this load; a failure keeps the earlier list without
                           // a log entry.
                           if (r.ok()) storeItems = r.value.items;
                       }));
}

// The pointer refers to an element of `storeItems` and must not be kept, since the next successful
// store load replaces the list. Null means that the store is not loaded or has no such item.
const wire::StoreItem* Backend::GetStoreItem(const std::string& id) const {
    if (!storeItems) return nullptr;
    for (const auto& item : *storeItems)
        if (item.itemId == id) return &item;
    return nullptr;
}

int64_t Backend::balance(const std::string& code) const {
    // Looked up with `find` so that asking for an unknown code does not add an empty entry to
    // `currencies`.
    auto it = currencies.find(code);
    return it == currencies.end() ? 0 : it->second.get();
}

int Backend::GetLevel() const {
    // The cast cuts off the fraction: 2500 XP gives 2.5 and so level 2, and 999 XP is still level
    // 0.
    return static_cast<int>(static_cast<float>(GetXP()) * kLevelPerXp);
}

float Backend::GetNextLevel() const {
    // The share of the current level already earned, as a fraction from 0 towards 1. With 2500 XP,
    // level 2 takes up 2000, the remaining 500 are scaled by 0.001, and the result is 0.5.
    return static_cast<float>(GetXP() - static_cast<int64_t>(GetLevel()) * kXpPerLevel) * kLevelPerXp;
}

// --- Rewards and results ---

void Backend::FinishGame(const std::string& game, const std::string& status) {
    // Sent with an empty callback, so neither success nor failure of this call is reported from
    // here.
    client_.executeFunction(nullptr, wire::fn::FinishGame, json(wire::FinishGameArgs{game, status}), {});
}

// The shared end of `WatchAdd` and `FinishRewardedVideo`. `adReward` is set before the signal so
// that listeners can read what was granted; the inventory load comes after it, so balances at the
// time of the signal are still the old ones.
void Backend::rewardGranted(const json& result, bool reloadInventory) {
    adReward = resultText(result);
    if (reloadInventory) world_.log().error("Granted {}", adReward);
    OnWatchedAdd.raise();
    if (reloadInventory) LoadInventory();
}

void Backend::WatchAdd(bool typee) {
    client_.executeFunction(nullptr, wire::fn::WatchAdd, json(wire::WatchAddArgs{typee}),
                            guarded(alive_, [this](const online::BackendResult<json>& r) {
                                if (!r.ok()) return world_.log().error("Error. Nothing to give");
                                // False leaves the inventory and balances as they are;
                                // `FinishRewardedVideo` passes true and has them loaded again.
                                rewardGranted(r.value, false);
                            }));
}

void Backend::FinishRewardedVideo(int id) {
    client_.executeFunction(nullptr, wire::fn::FinishVideo, json(wire::FinishVideoArgs{id}),
                            guarded(alive_, [this](const online::BackendResult<json>& r) {
                                if (!r.ok()) return world_.log().error("Error. Nothing to give");
                                rewardGranted(r.value, true);
                            }));
}

// --- Deals and leaderboard ---

void Backend::LoadDealsList() {
    client_.titleData(
        nullptr, {kDealsKey}, guarded(alive_, [this](const online::BackendResult<wire::DataResult>& r) {
            if (!r.ok()) return world_.log().error("Cant load deals");
            // The old deals go as soon as an answer succeeds. If the key is absent or its text is
            // no array, the list stays empty and the signal at the end is still raised, so
            // listeners can stop waiting.
            deals.clear();
            auto it = r.value.data.find(kDealsKey);
            if (it != r.value.data.end()) {
                // With exceptions turned off, malformed text gives a discarded value. That is not
                // an array, so it takes the same warning path as JSON of the wrong shape.
                json list = json::parse(it->second, nullptr, false);
                if (!list.is_array()) {
                    world_.log().warning("the deal list is not a JSON array");
                } else {
                    for (const json& text : list) {
                        // An entry that is not text leaves `deal` empty and is skipped just like
                        // text that `FromText` refuses; the remaining entries are still read.
                        std::optional<Deal> deal;
                        if (text.is_string()) deal = Deal::FromText(text.get<std::string>());
                        if (deal)
                            deals.push_back(std::move(*deal));
                        else
                            world_.log().warning("skipped an unreadable deal {}", text.dump().substr(0, 80));
                    }
                }
            }
            OnCompleteLoadDeals.raise();
        }));
}

void Backend::LoadLeaderboard(const std::string& statistic) {
    // Asks for at most `kLeaderboardMax` places, starting from position 0, the top. On an error
    // the previous result stays in `getLeaderboardResult` and listeners get the error signal
    // instead.
    client_.leaderboard(nullptr, {statistic, 0, kLeaderboardMax},
                        guarded(alive_, [this](const online::BackendResult<wire::LeaderboardResult>& r) {
                            if (!r.ok()) {
                                world_.log().error("Get leaderboard error");
                                return OnErrorLoadLeaderboard.raise();
                            }
                            getLeaderboardResult = r.value;
                            OnCompleteLoadLeaderboard.raise();
                            world_.log().info("Get leaderboard");
                        }));
}

// Looks up another player's record through a server function and hands it to `done` without
// storing it here. A failed call and an unreadable result both reach the caller as an empty
// optional, with the cause in the log.
void Backend::GetPlayerProfile(Component* owner, const std::string& backendId,
                               std::function<void(std::optional<wire::CombinedPlayerInfo>)> done) {
    wire::GetPlayerProfileArgs args;
    args.request.backendId = backendId;
    args.request.infoRequestParameters = {{"getUserVirtualCurrency", true},
                                          {"getPlayerProfile", true},
                                          {"getUserReadOnlyData", true},
                                          {"getUserInventory", true},
                                          {"titleDataKeys", {"ConsumedDeals", "Referrals"}},
                                          {"profileConstraints",
                                           {{"showCreated", true},
                                            {"showAvatarUrl", true},
                                            {"showBannedUntil", true},
                                            {"showDisplayName", true},
                                            {"showLastLogin", true},
                                            {"showLocations", true}}}};
    client_.executeFunction(owner, wire::fn::GetPlayerProfile, json(args),
                            [this, done = std::move(done)](const online::BackendResult<json>& r) {
                                if (!r.ok()) {
                                    world_.log().error("Get player profile error: {}", r.message);
                                    return done(std::nullopt);
                                }
                                // The result may come as the record or as its JSON text.
                                try {
                                    // Parsing the text and converting it to the record can both
                                    // throw a JSON exception, so both steps sit inside the `try`.
                                    json value = r.value.is_string() ? json::parse(r.value.get<std::string>())
                                                                     : r.value;
                                    done(value.get<wire::CombinedPlayerInfo>());
                                } catch (const json::exception& e) {
                                    world_.log().error("Get player profile: unreadable result: {}", e.what());
                                    done(std::nullopt);
                                }
                            });
}

// The answer goes straight to `done` and leaves `playerAccountInfo` alone, so looking up someone
// else does not disturb the player's own data. An empty optional stands for a failed request.
void Backend::FindAccountByDisplayName(Component* owner, const std::string& displayName,
                                       std::function<void(std::optional<wire::AccountInfo>)> done) {
    wire::AccountInfoRequest request;
    request.displayName = displayName;
    client_.accountInfo(owner, request,
                        [done = std::move(done)](const online::BackendResult<wire::AccountInfo>& r) {
                            if (!r.ok()) return done(std::nullopt);
                            done(r.value);
                        });
}

}  // namespace hb

namespace hb {

// Asks each cached currency amount in turn and stops at the first that reports a change. With no
// currencies loaded the answer is false.
bool Backend::tampered() const {
    for (const auto& [code, amount] : currencies)
        if (amount.tampered()) return true;
    return false;
}

}  // namespace hb
