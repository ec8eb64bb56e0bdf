/*
 * Carries a purchase from the store to the backend and keeps its receipt in the save until a
 * decision is known. PurchaseItem notes the item and cart type and starts the store's purchase;
 * the store reports back to processPurchase, which saves the receipt and passes it to validate.
 * The backend's answer either leaves the receipt for another attempt or removes it and confirms
 * the transaction. onInitialized feeds saved receipts into the same validate step, so new and
 * resent receipts share one path.
 */
#include "game/services/iap.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/foundation/json_helper.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/statistics.h"

namespace hb {

// The member names become the keys of the saved JSON, so renaming one loses its value in receipts
// already on the device. A key absent from the save takes the member's default, for example a
// price of 0.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IAP::PendingReceipt, transactionId, productId, currency,
                                                receipt, signature, price, itemType, cartType)

IAP::IAP(World& world, online::SandboxStore& store, online::BackendClient& backend, SaveManager& save,
         Statistics& statistics)
    : world_(world), store_(store), backend_(backend), save_(save), statistics_(statistics) {}

IAP::~IAP() = default;

// Decides the fate of a saved receipt: true keeps it for another attempt, false lets validate
// delete it and close the transaction. An error code not listed here counts as a decision, so a
// new temporary error has to be added to the list.
bool IAP::WorthRetrying(BackendError error) {
    switch (error) {
        case BackendError::Unreachable:
        case BackendError::BadAnswer:
        case BackendError::Internal:
        case BackendError::TooManyRequests:
        case BackendError::NotLoggedIn:
            return true;
        default:
            return false;
    }
}

void IAP::InitializePurchasing(const std::vector<std::string>& items) {
    // Once the store has reported success, further calls do nothing; after a failed attempt the
    // flag is still false and a new call tries again.
    if (IsInitialized()) return;
    store_.initialize(items, *this);
}

void IAP::onInitialized() {
    // Set before the receipts go out, since processPurchase and PurchaseItem refuse to work
    // without it. The loop runs over a copy of the saved list, so an answer that removes a receipt
    // does not disturb it.
    m_StoreController = true;
    // Receipts that were paid for but never answered for go out again.
    for (const auto& pending : PendingReceipts()) validate(pending);
}

void IAP::onInitializeFailed(const std::string& reason) {
    world_.log().warning("purchases could not be initialised: {}", reason);
}

std::optional<std::string> IAP::PurchaseItem(const std::string& productId, const std::string& currentItemType,
                                             const std::string& currentCartType) {
    if (!IsInitialized()) return std::string(kNotInitialized);
    // Stored before the store is called, because processPurchase copies both into the receipt and
    // the store's report is not where it reads them from.
    itemType = currentItemType;
    cartType = currentCartType;
    store_.purchase(productId);
    return {};
}

online::ProcessingResult IAP::processPurchase(const online::PurchaseReport& report) {
    if (!IsInitialized()) {
        OnPurchaseDenied.raise();
        return online::ProcessingResult::Complete;
    }
    if (!report.product) {
        world_.log().warning("Attempted to process purchasewith unknown product. Ignoring");
        OnPurchaseDenied.raise();
        return online::ProcessingResult::Complete;
    }
    if (report.receipt.empty()) {
        world_.log().warning("Attempted to process purchase with no receipt: ignoring");
        OnPurchaseDenied.raise();
        return online::ProcessingResult::Complete;
    }
    world_.log().info("Processing transaction: {}", report.transactionId);
    // Unpacks the store's receipt into the JSON and the signature, which the backend request
    // carries as separate fields.
    auto payload = online::readStoreReceipt(report.receipt);
    if (!payload) {
        world_.log().warning("the receipt of {} cannot be read", report.transactionId);
        OnPurchaseDenied.raise();
        return online::ProcessingResult::Complete;
    }
    // The price stays a whole number of hundredths, so 4.99 is held as 499. The types are copied
    // in because the statistics need them when the answer arrives, possibly after a restart.
    PendingReceipt pending{report.transactionId,
                           report.product->id,
                           report.product->isoCurrencyCode,
                           payload->json,
                           payload->signature,
                           report.product->priceHundredths,
                           itemType,
                           cartType};
    keep(pending);  // before anything can fail on the way
    validate(pending);
    // The transaction stays open until the backend has answered for it.
    return online::ProcessingResult::Pending;
}

void IAP::validate(const PendingReceipt& pending) {
    // One call per transaction at a time: a receipt already on its way is skipped without raising
    // a signal.
    if (std::find(sending_.begin(), sending_.end(), pending.transactionId) != sending_.end()) return;
    sending_.push_back(pending.transactionId);
    std::weak_ptr<int> alive = alive_;
    wire::ReceiptRequest request{pending.currency, pending.receipt, pending.signature, pending.price};
    // The callback captures the receipt by value, since the caller's reference may be gone when
    // the answer comes.
    backend_.validateReceipt(
        nullptr, request, [this, alive, pending](const online::BackendResult<wire::GrantResult>& r) {
            if (alive.expired()) return;
            // Removed before the result is examined, so that a receipt kept after a failure can be
            // sent again.
            std::erase(sending_, pending.transactionId);
            if (!r.ok() && WorthRetrying(r.error)) {
                // Nothing was decided: keep it for the next initialisation.
                world_.log().warning("Validation failed: {} {}; the receipt is kept to send again",
                                     backendErrorName(r.error), r.message);
                // The buyer's wait ends with a denial although the receipt is kept; the
                // transaction is left unconfirmed.
                return OnPurchaseDenied.raise();
            }
            // Reached by success, by AlreadyDone and by a final refusal: in all three the receipt
            // leaves the save and the transaction is closed.
            forget(pending.transactionId);
            store_.confirmPendingPurchase(pending.transactionId);
            if (r.ok()) {
                // Counted only for a fresh success. AlreadyDone raises the same success signal but
                // adds nothing to the statistics.
                statistics_.PurchaseComplete(pending.currency, pending.price, pending.itemType,
                                             pending.productId, pending.cartType);
                world_.log().info("Validation successful!");
                return OnPurchaseSucces.raise();
            }
            if (r.error == BackendError::AlreadyDone) {
                // An earlier call was credited but its answer never came: the goods are there.
                world_.log().info("the receipt of {} was already credited", pending.transactionId);
                return OnPurchaseSucces.raise();
            }
            world_.log().warning("Validation failed: {} {}", backendErrorName(r.error), r.message);
            OnPurchaseDenied.raise();
        });
}

void IAP::onPurchaseFailed(const online::StoreProduct* product, online::PurchaseFailure reason) {
    OnPurchaseDenied.raise();
    world_.log().info("purchase of {} failed: {}",
                      product ? product->storeSpecificId : std::string("nothing"),
                      online::purchaseFailureName(reason));
}

std::vector<IAP::PendingReceipt> IAP::PendingReceipts() const {
    return JsonHelper::FromJson<PendingReceipt>(save_.GetString(kPendingKey, true));
}

void IAP::savePending(const std::vector<PendingReceipt>& list) {
    // The last receipt's removal deletes the key, so no empty list is stored.
    if (list.empty())
        save_.Delete(kPendingKey);
    else
        save_.SaveString(kPendingKey, JsonHelper::ToJson(list), true);
}

void IAP::keep(const PendingReceipt& pending) {
    auto list = PendingReceipts();
    // A transaction reported again keeps its first saved entry, including the item and cart type
    // noted then.
    for (const auto& p : list)
        if (p.transactionId == pending.transactionId) return;
    list.push_back(pending);
    savePending(list);
}

void IAP::forget(const std::string& transactionId) {
    auto list = PendingReceipts();
    std::erase_if(list, [&](const PendingReceipt& p) { return p.transactionId == transactionId; });
    savePending(list);
}

}  // namespace hb
