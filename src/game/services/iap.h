// In-app purchases: registers the shop's products with the phone store, starts a purchase, sends
// the store's receipt to the backend for validation (the backend grants the goods) and reports
// success or refusal. A receipt is kept on the device, and its store transaction left open, until
// the backend has answered for it: when the call fails on the way (no connection, the app killed)
// it is sent again at the next initialisation, and the backend credits a receipt only once.
// One per client, over its store client.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "online/store/store_client.h"
#include "protocol/backend/backend_errors.h"

namespace hb {

class World;
class SaveManager;
class Statistics;

class IAP final : public online::StoreListener {
  public:
    static constexpr const char* kNotInitialized = "IAP Service is not initialized!";
    static constexpr const char* kPendingKey = "PendingReceipts";

    // A receipt on its way to the backend.
    struct PendingReceipt {
        std::string transactionId, productId, currency, receipt, signature;
        int price = 0;  // hundredths
        std::string itemType, cartType;
    };

    IAP(World& world, online::SandboxStore& store, online::BackendClient& backend, SaveManager& save,
        Statistics& statistics);
    ~IAP() override;
    IAP(const IAP&) = delete;
    IAP& operator=(const IAP&) = delete;

    void InitializePurchasing(const std::vector<std::string>& items);
    bool IsInitialized() const { return m_StoreController; }
    // The error text when the store is not initialised; none when the purchase started.
    std::optional<std::string> PurchaseItem(const std::string& productId, const std::string& currentItemType,
                                            const std::string& currentCartType);

    // Receipts kept until the backend answers for them.
    std::vector<PendingReceipt> PendingReceipts() const;
    // Whether a failed validation may succeed when sent again: nothing was decided about it.
    static bool WorthRetrying(BackendError error);

    Signal<> OnPurchaseSucces;
    Signal<> OnPurchaseDenied;

    std::string itemType, cartType;

    // The store's listener.
    void onInitialized() override;
    void onInitializeFailed(const std::string& reason) override;
    online::ProcessingResult processPurchase(const online::PurchaseReport& report) override;
    void onPurchaseFailed(const online::StoreProduct* product, online::PurchaseFailure reason) override;

  private:
    void validate(const PendingReceipt& pending);
    void keep(const PendingReceipt& pending);
    void forget(const std::string& transactionId);
    void savePending(const std::vector<PendingReceipt>& list);

    World& world_;
    online::SandboxStore& store_;
    online::BackendClient& backend_;
    SaveManager& save_;
    Statistics& statistics_;
    bool m_StoreController = false;
    std::vector<std::string> sending_;  // transactions with a validation call on its way
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace hb
