/*
 * Turns a player's economy requests into reads and writes of the backend database, using prices,
 * drop tables and products from the loaded content. Each operation that changes something parses
 * its arguments, opens a WriteScope, checks ownership inside it, and commits once the removals and
 * grants are done. Failures leave as ApiError before that commit, so a new check belongs ahead of
 * it. Balances in an answer are read after the commit and thus show the finished change.
 */
#include "server/backend/economy_operations.h"

#include <sodium.h>

#include <set>

namespace hb {

namespace {
using nlohmann::json;
constexpr size_t kMaxReceiptBytes = 16 * 1024;
// Two hex digits for each MAC byte: 32 bytes make a signature of 64 characters.
constexpr size_t kHmacHexBytes = crypto_auth_hmacsha256_BYTES * 2;

// Uses the multi-part API because its init call takes a key of any length, while libsodium's
// one-shot call expects a fixed key size. The buffer at out must hold crypto_auth_hmacsha256_BYTES
// bytes.
void receiptMac(const std::string& key, const std::string& receipt, unsigned char* out) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(receipt.data()),
                                  receipt.size());
    crypto_auth_hmacsha256_final(&state, out);
}
}  // namespace

// Turns a missing catalogue entry into a NotFound answer, so callers can use the reference without
// a null check. It refers to the entry held by the content and isn't a copy.
const CatalogueItem& EconomyOperations::catalogueItem(const std::string& id) {
    const CatalogueItem* item = c_.content.item(id);
    if (!item) throw ApiError(BackendError::NotFound, "no such item " + id);
    return *item;
}

json EconomyOperations::inventory(int64_t user) {
    wire::InventoryResult result{c_.db.items(user), c_.db.balances(user)};
    return result;
}

json EconomyOperations::storeItems(const json& body) {
    auto request = readArgs<wire::StoreRequest>(body);
    const Store* store = c_.content.store(request.storeId);
    if (!store) throw ApiError(BackendError::NotFound, "no such store");
    wire::StoreResult result{store->id, {}};
    for (const auto& i : store->items) result.items.push_back({i.itemId, i.prices});
    return result;
}

// The caller's price is only a confirmation of what the player saw; the amount charged comes from
// the store entry.
json EconomyOperations::purchase(int64_t user, const json& body) {
    auto request = readArgs<wire::PurchaseRequest>(body);
    const Store* store = c_.content.store(request.storeId);
    if (!store) throw ApiError(BackendError::NotFound, "no such store");
    const StorePrice* entry = store->find(request.itemId);
    if (!entry) throw ApiError(BackendError::NotFound, "the store does not sell this item");
    auto price = entry->prices.find(request.currency);
    // The currency must be one the entry lists, and the price must match exactly. If the store
    // asks 100, a request with 90 or 110 is refused, so a client with an outdated store never pays
    // an unexpected amount.
    if (price == entry->prices.end() || price->second != request.price)
        throw ApiError(BackendError::WrongPrice, "the price differs from the store's");
    const CatalogueItem& item = catalogueItem(request.itemId);

    // Opened before the ownership check so that the check, the debit and the grants belong to one
    // transaction.
    WriteScope tx(c_.db);
    // A bundle (the special offer) is sold once to each player.
    if (item.bundle && c_.db.ownsItemId(user, item.id))
        throw ApiError(BackendError::AlreadyDone, "already bought");
    c_.db.addBalance(user, request.currency, -price->second);
    wire::GrantResult result;
    // The bundle item itself is granted along with its contents. Its id in the inventory is what
    // the ownsItemId check above finds on a second attempt, so granting only the contents would
    // let the offer be bought again.
    result.items.push_back(c_.db.grantItem(user, item.id, "", price->second, request.currency, c_.now()));
    if (item.bundle)
        for (auto& i : c_.applyGrant(user, *item.bundle)) result.items.push_back(std::move(i));
    tx.commit();
    result.currencies = c_.db.balances(user);
    return result;
}

// Swaps one owned container for one random item from its drop table. The box is removed and the
// prize granted in the same transaction, so neither change is stored without the other.
json EconomyOperations::unlockContainer(int64_t user, const json& body) {
    auto request = readArgs<wire::UnlockContainerRequest>(body);
    checkText(request.instanceId, wire::kMaxTextBytes, "instanceId");
    WriteScope tx(c_.db);
    auto owned = c_.db.ownedItem(user, request.instanceId);
    if (!owned) throw ApiError(BackendError::NotOwned, "no such item instance in the inventory");
    const CatalogueItem& box = catalogueItem(owned->itemId);
    // An item counts as a container only if it names a drop table that the content has; an empty
    // name and an unknown one both end in NotAllowed.
    const CatalogueDropTable* table = box.container.empty() ? nullptr : c_.content.dropTable(box.container);
    if (!table) throw ApiError(BackendError::NotAllowed, "this item is not a container");
    // Weights stand in the same order as table->items, because the index picked from them selects
    // the prize. With weights 9 and 1, index 0 stands for the first item and index 1 for the
    // second.
    std::vector<int> weights;
    for (const auto& id : table->items)
        weights.push_back(c_.content.qualityWeight(catalogueItem(id).quality));
    const std::string& prize = table->items[c_.pickWeighted(weights)];
    c_.db.removeItem(owned->instanceId);
    wire::GrantResult result;
    result.items.push_back(c_.db.grantItem(user, prize, "", 0, "", c_.now()));
    tx.commit();
    result.currencies = c_.db.balances(user);
    return result;
}

// Trades craftCount matching items for one new item. All the inputs are checked before the first
// is removed, and the prize is chosen before the removals too.
json EconomyOperations::craftItems(int64_t user, const json& args) {
    auto request = readArgs<wire::CraftItemsArgs>(args);
    checkList(request.items, wire::kMaxListItems, "items");
    if (static_cast<int>(request.items.size()) != c_.content.craftCount)
        throw ApiError(BackendError::InvalidRequest,
                       "a contract takes " + std::to_string(c_.content.craftCount) + " items");
    // A set drops repeats, so the ids a, a, b give 2 against 3 and are refused. Otherwise one
    // instance could fill two places in the contract.
    if (std::set<std::string>(request.items.begin(), request.items.end()).size() != request.items.size())
        throw ApiError(BackendError::InvalidRequest, "an item is given twice");

    WriteScope tx(c_.db);
    const CatalogueItem* first = nullptr;
    for (const auto& instanceId : request.items) {
        auto owned = c_.db.ownedItem(user, instanceId);
        if (!owned) throw ApiError(BackendError::NotOwned, "an item of the contract is not in the inventory");
        const CatalogueItem& item = catalogueItem(owned->itemId);
        if (item.itemClass() != 1 && item.itemClass() != 2)
            throw ApiError(BackendError::NotAllowed, "only weapon and clothing skins go into a contract");
        // Each later item is compared with the first, which is enough to make them all equal in
        // class, type and quality.
        if (first && (item.itemClass() != first->itemClass() || item.itemType() != first->itemType() ||
                      item.quality != first->quality))
            throw ApiError(BackendError::NotAllowed, "contract items differ in class, type or quality");
        if (!first) first = &item;
    }
    // The result is one item of the same class and type, one quality higher where the catalogue
    // has one; a contract of the top quality returns an item of that quality.
    std::vector<const CatalogueItem*> candidates;
    // Step 1 looks one quality up, and step 0 runs only if that found nothing. For inputs of
    // quality 3, candidates have quality 4, or quality 3 when the catalogue has no 4 of that class
    // and type.
    for (int step : {1, 0}) {
        for (const auto& i : c_.content.items)
            // The catalogue's craftCount is at least one, so the loop above set `first`.
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
            if (i.itemClass() == first->itemClass() && i.itemType() == first->itemType() &&
                i.quality == first->quality + step)
                candidates.push_back(&i);
        if (!candidates.empty()) break;
    }
    // Equal weights give every candidate the same chance; quality weights would add nothing, since
    // all candidates share one quality.
    std::vector<int> weights(candidates.size(), 1);
    const CatalogueItem* prize = candidates[c_.pickWeighted(weights)];
    for (const auto& instanceId : request.items) c_.db.removeItem(instanceId);
    auto granted = c_.db.grantItem(user, prize->id, "", 0, "", c_.now());
    tx.commit();
    wire::CraftResult result;
    result.ItemGrantResults.push_back({granted.itemId, granted.instanceId});
    return result;
}

// Credits a signed store receipt once. The signature is checked over the exact text received,
// before that text is parsed, because parsing and writing the JSON again could change its bytes.
json EconomyOperations::validateReceipt(int64_t user, const json& body) {
    auto request = readArgs<wire::ReceiptRequest>(body);
    // Anyone can make the MAC of an empty key: without a key the server takes no receipts.
    if (c_.content.receiptKey.empty())
        throw ApiError(BackendError::NotAllowed, "this server takes no receipts");
    checkText(request.receipt, kMaxReceiptBytes, "receipt");
    // With the length fixed at 64, a successful decode fills the whole of mac; a shorter string
    // would leave its last bytes unset.
    if (request.signature.size() != kHmacHexBytes) throw ApiError(BackendError::NotAllowed, "bad signature");
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    if (sodium_hex2bin(mac, sizeof mac, request.signature.data(), request.signature.size(), nullptr, nullptr,
                       nullptr) != 0)
        throw ApiError(BackendError::NotAllowed, "bad signature");
    unsigned char expected[crypto_auth_hmacsha256_BYTES];
    receiptMac(c_.content.receiptKey, request.receipt, expected);
    // sodium_memcmp takes the same time wherever the bytes differ, which memcmp doesn't promise.
    if (sodium_memcmp(mac, expected, sizeof mac) != 0)
        throw ApiError(BackendError::NotAllowed, "bad signature");

    // With exceptions off, unreadable text yields a discarded value, which fails the is_object
    // test and becomes InvalidRequest. The contains tests come first because operator[] on a
    // mutable object would insert a missing key.
    auto receipt = json::parse(request.receipt, nullptr, false);
    if (!receipt.is_object() || !receipt.contains("productId") || !receipt["productId"].is_string() ||
        !receipt.contains("transactionId") || !receipt["transactionId"].is_string())
        throw ApiError(BackendError::InvalidRequest, "the receipt names no product or transaction");
    std::string product = receipt["productId"];
    std::string transaction = receipt["transactionId"];
    checkText(transaction, wire::kMaxTextBytes, "transactionId");
    auto grant = c_.content.products.find(product);
    if (grant == c_.content.products.end()) throw ApiError(BackendError::NotFound, "no such product");
    // A receipt that carries its price (the sandbox store's do) must be reported at that price.
    if ((receipt.contains("price") && receipt["price"] != request.price) ||
        (receipt.contains("currency") && receipt["currency"] != request.currency))
        throw ApiError(BackendError::WrongPrice, "the reported price differs from the receipt's");

    // The receipt's row and its grants share this transaction, so a receipt isn't recorded as used
    // unless what it paid for is stored as well.
    WriteScope tx(c_.db);
    auto& q =
        c_.db.query("INSERT OR IGNORE INTO receipts(transaction_id, user, product, at) VALUES(?, ?, ?, ?)");
    q.bind(1, transaction);
    q.bind(2, user);
    q.bind(3, product);
    q.bind(4, c_.now());
    // OR IGNORE turns a conflict with a stored transaction into zero changed rows instead of an
    // SQL error, so zero here means a repeat.
    if (q.exec() == 0) throw ApiError(BackendError::AlreadyDone, "this receipt was already credited");
    // A bundle bought for real money is opened as a bought one is, and, like it, sold once.
    for (const auto& id : grant->second.items)
        if (const CatalogueItem* item = c_.content.item(id);
            item && item->bundle && c_.db.ownsItemId(user, id))
            throw ApiError(BackendError::AlreadyDone, "already bought");
    wire::GrantResult result;
    result.items = c_.applyGrant(user, grant->second);
    // The product's own grant comes first, then the contents of each bundle among its items; both
    // go into the one answer.
    for (const auto& id : grant->second.items)
        if (const CatalogueItem* item = c_.content.item(id); item && item->bundle)
            for (auto& i : c_.applyGrant(user, *item->bundle)) result.items.push_back(std::move(i));
    tx.commit();
    result.currencies = c_.db.balances(user);
    return result;
}

}  // namespace hb
