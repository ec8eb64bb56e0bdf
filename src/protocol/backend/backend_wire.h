// Wire forms of the backend: one JSON record for each request and answer, shared by the client and
// the server. A call is `POST /api/<Operation>` with the record as its body and the session ticket
// in the `Authorization: Session <ticket>` header. A success answers 200 with {"data": answer}; a
// failure answers 4xx or 5xx with {"error": {"code", "name", "message"}}.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/backend/backend_errors.h"

namespace hb::wire {

// Bounds that both sides hold to; the server refuses anything larger.
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr size_t kMaxListItems = 50;    // keys, item ids, referral ids in one request
constexpr size_t kMaxTextBytes = 1024;  // any single text field
constexpr int kMaxLeaderboardEntries = 100;

constexpr const char* kApiPrefix = "/api/";
constexpr const char* kSessionScheme = "Session ";

// Operation names (the path after kApiPrefix).
namespace op {
constexpr const char* Login = "LoginWithUsername";
constexpr const char* Register = "RegisterUser";
constexpr const char* SendRecoveryEmail = "SendAccountRecoveryEmail";
constexpr const char* ResetPassword = "ResetPassword";
constexpr const char* GetAccountInfo = "GetAccountInfo";
constexpr const char* UpdateDisplayName = "UpdateUserTitleDisplayName";
constexpr const char* UpdateAvatarUrl = "UpdateAvatarUrl";
constexpr const char* GetReadOnlyData = "GetUserReadOnlyData";
constexpr const char* GetTitleData = "GetTitleData";
constexpr const char* GetInventory = "GetUserInventory";
constexpr const char* GetStoreItems = "GetStoreItems";
constexpr const char* PurchaseItem = "PurchaseItem";
constexpr const char* UnlockContainer = "UnlockContainerInstance";
constexpr const char* GetLeaderboard = "GetLeaderboard";
constexpr const char* GetFriendsList = "GetFriendsList";
constexpr const char* AddFriend = "AddFriend";
constexpr const char* ValidateReceipt = "ValidateReceipt";
// The game's sandbox store asks the server to sign a receipt; refused unless the operator allows it.
constexpr const char* SignSandboxReceipt = "SignSandboxReceipt";
constexpr const char* ExecuteFunction = "ExecuteFunction";
}  // namespace op

// Names of the server-side functions called through op::ExecuteFunction.
namespace fn {
constexpr const char* SetFriendStatus = "SetFriendStatus";
constexpr const char* RemoveFriend = "RemoveFriend";
constexpr const char* FinishGame = "FinishGame";
constexpr const char* AddPlayedTime = "AddPlayedTime";
constexpr const char* WatchAdd = "WatchAdd";
constexpr const char* FinishVideo = "FinishVideo";
constexpr const char* GetPlayerProfile = "GetPlayerProfile";
constexpr const char* RedeemPromoCode = "RedeemPromoCode";
constexpr const char* ConsumeDeal = "ConsumeDeal";
constexpr const char* RedeemReferral = "RedeemReferral";
constexpr const char* LoadReferrals = "LoadReferrals";
constexpr const char* CraftItems = "craftItems";
}  // namespace fn

struct ErrorBody {
    int code = 0;
    std::string name;
    std::string message;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ErrorBody, code, name, message)

// Accounts.
struct LoginRequest {
    std::string username, password, titleId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginRequest, username, password, titleId)

struct RegisterRequest {
    std::string titleId, username, displayName, email, password;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RegisterRequest, titleId, username, displayName, email,
                                                password)

// `username` is the account's own spelling, which may differ in letter case from what was typed:
// the room and chat services know the player by it.
struct LoginResult {
    std::string backendId, session;
    bool newlyCreated = false;
    std::string username;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginResult, backendId, session, newlyCreated, username)

struct RecoveryRequest {
    std::string email, titleId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RecoveryRequest, email, titleId)

struct ResetPasswordRequest {
    std::string token, password;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ResetPasswordRequest, token, password)

// Both empty: the caller's own account.
struct AccountInfoRequest {
    std::string backendId, displayName;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AccountInfoRequest, backendId, displayName)

struct TitleInfo {
    std::string displayName, avatarUrl, origination;
    int64_t created = 0, lastLogin = 0;  // seconds since 1970
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TitleInfo, displayName, avatarUrl, origination, created,
                                                lastLogin)

// Never carries an e-mail address: account records are shown to other players.
struct AccountInfo {
    std::string username, backendId;
    int64_t created = 0;
    TitleInfo title;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AccountInfo, username, backendId, created, title)

struct DisplayNameRequest {
    std::string displayName;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DisplayNameRequest, displayName)

struct AvatarUrlRequest {
    std::string url;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AvatarUrlRequest, url)

// Player data and title data: values are texts (JSON inside a text where the key holds a list).
struct KeysRequest {
    std::vector<std::string> keys;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(KeysRequest, keys)

struct DataResult {
    std::map<std::string, std::string> data;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DataResult, data)

// Economy.
struct ItemInstance {
    std::string itemId, instanceId, annotation, currency;
    int64_t acquired = 0;
    int unitPrice = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ItemInstance, itemId, instanceId, annotation, currency,
                                                acquired, unitPrice)

struct InventoryResult {
    std::vector<ItemInstance> items;
    std::map<std::string, int64_t> currencies;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InventoryResult, items, currencies)

struct StoreRequest {
    std::string storeId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoreRequest, storeId)

struct StoreItem {
    std::string itemId;
    std::map<std::string, int> prices;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoreItem, itemId, prices)

struct StoreResult {
    std::string storeId;
    std::vector<StoreItem> items;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoreResult, storeId, items)

struct PurchaseRequest {
    std::string storeId, itemId, currency;
    int price = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PurchaseRequest, storeId, itemId, currency, price)

// Purchases and opened containers: the granted instances and the balances after the change.
struct GrantResult {
    std::vector<ItemInstance> items;
    std::map<std::string, int64_t> currencies;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GrantResult, items, currencies)

struct UnlockContainerRequest {
    std::string instanceId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UnlockContainerRequest, instanceId)

struct ReceiptRequest {
    std::string currency, receipt, signature;
    int price = 0;  // hundredths
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ReceiptRequest, currency, receipt, signature, price)

// A sandbox purchase: the product, and the price and currency the player saw (hundredths).
struct SandboxReceiptRequest {
    std::string productId, currency;
    int price = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SandboxReceiptRequest, productId, currency, price)

// `receipt` is the signed JSON text {"productId", "transactionId", "currency", "price", "store",
// "purchaseTime"}; `signature` its HMAC-SHA256 in hexadecimal, as ValidateReceipt expects.
struct SandboxReceipt {
    std::string receipt, signature, transactionId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SandboxReceipt, receipt, signature, transactionId)

// Social.
struct Location {
    std::string countryCode;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Location, countryCode)

struct PlayerProfile {
    std::string backendId, displayName, avatarUrl;
    int64_t created = 0, lastLogin = 0, bannedUntil = 0;
    std::vector<Location> locations;
    std::map<std::string, int64_t> statistics;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerProfile, backendId, displayName, avatarUrl, created,
                                                lastLogin, bannedUntil, locations, statistics)

struct LeaderboardRequest {
    std::string statistic;
    int start = 0, max = 20;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardRequest, statistic, start, max)

struct LeaderboardEntry {
    int position = 0;
    std::string backendId, displayName;
    int64_t value = 0;
    PlayerProfile profile;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardEntry, position, backendId, displayName, value,
                                                profile)

struct LeaderboardResult {
    std::vector<LeaderboardEntry> entries;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardResult, entries)

struct FriendEntry {
    std::string backendId, username, displayName;
    std::vector<std::string> tags;
    PlayerProfile profile;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FriendEntry, backendId, username, displayName, tags, profile)

struct FriendsResult {
    std::vector<FriendEntry> friends;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FriendsResult, friends)

struct AddFriendRequest {
    std::string friendUsername;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AddFriendRequest, friendUsername)

// Server-side functions: {"name", "args", "generatePlayerEvent"} answered by {"result": value}.
struct FunctionRequest {
    std::string name;
    nlohmann::json args = nlohmann::json::object();
    bool generatePlayerEvent = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FunctionRequest, name, args, generatePlayerEvent)

struct FunctionResult {
    nlohmann::json result;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FunctionResult, result)

// Argument records of the server-side functions.
struct SetFriendStatusArgs {
    std::string id, friendId, tag;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SetFriendStatusArgs, id, friendId, tag)

struct RemoveFriendArgs {
    std::string friendId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RemoveFriendArgs, friendId)

struct FinishGameArgs {
    std::string game, status;  // status "Won" or "Lose"
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FinishGameArgs, game, status)

struct AddPlayedTimeArgs {
    std::string game;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AddPlayedTimeArgs, game)

struct WatchAddArgs {
    bool type = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WatchAddArgs, type)

struct FinishVideoArgs {
    int id = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FinishVideoArgs, id)

struct ProfileInfoRequest {
    std::string backendId;
    nlohmann::json infoRequestParameters = nlohmann::json::object();
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ProfileInfoRequest, backendId, infoRequestParameters)

struct GetPlayerProfileArgs {
    ProfileInfoRequest request;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetPlayerProfileArgs, request)

// The combined player information that "GetPlayerProfile" returns.
struct CombinedPlayerInfo {
    PlayerProfile profile;
    std::string username;  // the account's user name, which the chat service knows the player by
    std::vector<ItemInstance> inventory;
    std::map<std::string, int64_t> currencies;  // only "XP" of another player
    std::map<std::string, std::string> readOnlyData;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CombinedPlayerInfo, profile, username, inventory, currencies,
                                                readOnlyData)

struct RedeemPromoCodeArgs {
    std::string promoCode;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RedeemPromoCodeArgs, promoCode)

// The rating deal sends `rateId` in place of `id`.
struct ConsumeDealArgs {
    int id = -1, rateId = -1;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ConsumeDealArgs, id, rateId)

struct CurrencyChange {
    std::string VirtualCurrency;
    int64_t BalanceChange = 0, Balance = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CurrencyChange, VirtualCurrency, BalanceChange, Balance)

struct RedeemReferralArgs {
    std::string referralCode;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RedeemReferralArgs, referralCode)

struct LoadReferralsArgs {
    std::vector<std::string> referrals;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoadReferralsArgs, referrals)

struct CraftItemsArgs {
    std::vector<std::string> items, bundle;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CraftItemsArgs, items, bundle)

struct GrantedItem {
    std::string ItemId, ItemInstanceId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GrantedItem, ItemId, ItemInstanceId)

struct CraftResult {
    std::vector<GrantedItem> ItemGrantResults;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CraftResult, ItemGrantResults)

}  // namespace hb::wire
