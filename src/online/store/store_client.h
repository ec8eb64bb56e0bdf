// The in-app purchase client: consumable products from data/store, initialisation with a listener,
// purchase start, and a purchase report with the receipt, transaction id, store-specific id,
// localised price and ISO currency code, which the listener answers as processed. This is a sandbox
// store: no money is taken, which its confirm dialog says in the player's language; on confirmation
// it asks the backend to sign a receipt (refused unless the server's operator allows sandbox
// purchases), and the listener sends that receipt for validation like any other.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/scene/handle.h"
#include "online/backend/backend_client.h"

namespace hb::online {

struct StoreProduct {
    std::string id;                  // the product id, as the backend lists it
    std::string storeSpecificId;     // the store's own name for it
    std::string title;               // a locale key
    std::string localizedPriceText;  // "4.99"
    int priceHundredths = 0;         // 499, read from the text so no rounding creeps in
    std::string isoCurrencyCode;     // "USD"
};

std::vector<StoreProduct> readStoreProducts(const Data& file);
// "4.99" -> 499; nullopt for anything but digits with up to two decimals.
std::optional<int> parsePriceHundredths(const std::string& text);

struct PurchaseReport {
    const StoreProduct* product = nullptr;
    std::string transactionId;
    std::string receipt;  // the store's receipt text: {"Store", "TransactionID", "Payload"}
};

// The signed purchase data and its signature, read out of a store receipt text (its Payload is a
// JSON text holding "json" and "signature"); nullopt when the text is not such a receipt.
struct ReceiptPayload {
    std::string json, signature;
};
std::optional<ReceiptPayload> readStoreReceipt(const std::string& receipt);

enum class PurchaseFailure {
    PurchasingUnavailable,
    ProductUnavailable,
    UserCancelled,
    ExistingPurchasePending,
    Unknown
};
const char* purchaseFailureName(PurchaseFailure reason);
enum class ProcessingResult { Complete, Pending };

class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void onInitialized() = 0;
    virtual void onInitializeFailed(const std::string& reason) = 0;
    virtual ProcessingResult processPurchase(const PurchaseReport& report) = 0;
    virtual void onPurchaseFailed(const StoreProduct* product, PurchaseFailure reason) = 0;
};

class SandboxStore {
  public:
    SandboxStore(World& world, BackendClient& backend, std::vector<StoreProduct> products);
    ~SandboxStore();

    // Registers the consumable products by id; answers the listener on a later frame. Ids the store
    // does not list are left out; none at all fails.
    void initialize(const std::vector<std::string>& productIds, StoreListener& listener);
    bool initialized() const { return initialized_; }
    const StoreProduct* product(const std::string& id) const;
    const std::vector<const StoreProduct*>& registered() const { return registered_; }

    // Opens the confirm dialog; the answer comes through the listener.
    void purchase(const std::string& productId);
    bool dialogOpen() const { return static_cast<bool>(dialog_); }
    // The dialog's two buttons.
    void confirm();
    void cancel();
    // Transactions the listener has not answered as complete yet.
    size_t pendingTransactions() const { return pending_.size(); }
    void confirmPendingPurchase(const std::string& transactionId);

  private:
    void fail(const StoreProduct* product, PurchaseFailure reason);
    void closeDialog();
    void openDialog(const StoreProduct& product);

    World& world_;
    BackendClient& backend_;
    std::vector<StoreProduct> products_;
    std::vector<const StoreProduct*> registered_;
    StoreListener* listener_ = nullptr;
    bool initialized_ = false, initializing_ = false;
    const StoreProduct* buying_ = nullptr;  // between purchase() and its report
    bool signing_ = false;
    Handle<Object> dialog_;
    std::vector<std::string> pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb::online
