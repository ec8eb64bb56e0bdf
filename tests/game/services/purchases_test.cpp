// Purchases against the real backend: a bought product is validated at its exact price and
// credited; one whose validation is cut off, before or after the backend acted on it, is kept on the
// device, sent again at the next initialisation and credited exactly once.
#include <gtest/gtest.h>

#include "game/services/iap.h"
#include "services_rig.h"

namespace hb::test {
namespace {

// The store and the purchase service of one player, as the game would hold them, with counters for
// the two outcomes. Nothing is for sale until InitializePurchasing has been called and settled.
struct Shop {
    std::unique_ptr<online::SandboxStore> store;
    std::unique_ptr<IAP> iap;
    int succeeded = 0, denied = 0;
    std::vector<Subscription> subs;

    explicit Shop(Player& p) {
        store = std::make_unique<online::SandboxStore>(
            *p.world, backend(*p.world),
            online::readStoreProducts(
                Data::parseFile(std::string(HB_SOURCE_DIR) + "/data/store/products.yaml")));
        iap = std::make_unique<IAP>(*p.world, *store, backend(*p.world), *p.save,
                                    p.world->service<Statistics>());
        subs.push_back(iap->OnPurchaseSucces.subscribe([this] { ++succeeded; }));
        subs.push_back(iap->OnPurchaseDenied.subscribe([this] { ++denied; }));
    }
    // Plays a whole purchase: PurchaseItem returns an error text or nothing, and nothing means the
    // store's dialog is open. Confirming it leads to the validation, which settle waits for.
    void buy(ServicesRig& rig, const std::string& product) {
        EXPECT_FALSE(iap->PurchaseItem(product, "gold", "Shop"));
        ASSERT_TRUE(store->dialogOpen());
        store->confirm();
        rig.settle();
    }
};

// GetGC answers from the inventory loaded last, so it is loaded again to get the backend's present
// figure.
int64_t gold(ServicesRig& rig, Player& p) {
    p.backend->LoadInventory();
    rig.settle();
    return p.backend->GetGC();
}

TEST(Purchases, AProductIsValidatedAtItsExactPriceAndCredited) {
    ServicesRig rig;
    Player& p = rig.login("buyer");
    Shop shop(p);
    // Before initialisation the call returns a text and opens no dialog.
    EXPECT_EQ(shop.iap->PurchaseItem("gold_550", "gold", "Shop"),
              std::string("IAP Service is not initialized!"));
    shop.iap->InitializePurchasing({"gold_100", "gold_550"});
    rig.settle();
    ASSERT_TRUE(shop.iap->IsInitialized());
    shop.iap->InitializePurchasing({"gold_100"});
    rig.settle();
    EXPECT_EQ(shop.store->registered().size(), 2u) << "a second initialisation does nothing";

    // The checks compare with this starting amount, so they do not depend on what a new account is
    // given.
    int64_t before = gold(rig, p);
    int sentBefore = p.world->service<AnalyticsClient>().sent();
    shop.buy(rig, "gold_550");  // 4.99: validated as 499, which the signed receipt insists on
    EXPECT_EQ(shop.succeeded, 1);
    EXPECT_EQ(shop.denied, 0);
    EXPECT_EQ(gold(rig, p), before + 550);
    EXPECT_TRUE(shop.iap->PendingReceipts().empty());
    EXPECT_EQ(shop.store->pendingTransactions(), 0u);
    EXPECT_EQ(p.world->service<AnalyticsClient>().sent(), sentBefore + 1) << "the purchase reached analytics";
}

TEST(Purchases, AReportWithoutProductOrReceiptIsDeniedAlone) {
    ServicesRig rig;
    Player& p = rig.login("buyer");
    Shop shop(p);
    shop.iap->InitializePurchasing({"gold_100"});
    rig.settle();
    const auto* product = shop.store->product("gold_100");
    // The reports go straight to processPurchase, one without a product, one without a receipt and
    // one with an unreadable receipt. Complete tells the store to close the transaction, as there
    // is nothing to send again later.
    for (const online::PurchaseReport& report :
         {online::PurchaseReport{nullptr, "t1", "{}"}, online::PurchaseReport{product, "t2", ""},
          online::PurchaseReport{product, "t3", "not a receipt"}})
        EXPECT_EQ(shop.iap->processPurchase(report), online::ProcessingResult::Complete);
    // No settle comes between the reports and this check, so a call to the backend could not have
    // finished unnoticed.
    EXPECT_EQ(backend(*p.world).pending(), 0u);
    EXPECT_EQ(shop.denied, 3);
    EXPECT_TRUE(shop.iap->PendingReceipts().empty());
}

TEST(Purchases, AValidationCutOffIsCreditedExactlyOnceLater) {
    // In the second round the backend has already credited the gold when its answer is lost.
    // Sending the receipt again must then lead to success without a second credit: before + 550,
    // not before + 1100.
    for (bool afterServer : {false, true}) {
        SCOPED_TRACE(afterServer ? "the answer was lost" : "the call was lost");
        ServicesRig rig;
        int64_t before = 0;
        {
            Player& p = rig.login("buyer");
            before = gold(rig, p);
            Shop shop(p);
            shop.iap->InitializePurchasing({"gold_550"});
            rig.settle();
            // Only the validation is cut off; login, inventory and other calls still pass. The
            // empty filter further down ends this.
            rig.rig().cutOff([](const BackendCall& c) { return c.operation == wire::op::ValidateReceipt; },
                             afterServer);
            shop.buy(rig, "gold_550");
            // Denied is not final here: the player is told of a failure while the receipt waits
            // for another try.
            EXPECT_EQ(shop.denied, 1);
            ASSERT_EQ(shop.iap->PendingReceipts().size(), 1u) << "kept until the backend answers";
            EXPECT_EQ(shop.iap->PendingReceipts()[0].price, 499) << "4.99 in exact hundredths";
            EXPECT_EQ(shop.store->pendingTransactions(), 1u) << "the store transaction stays open";
            rig.rig().cutOff({});
            // Both were built on the player's world, so they are released before restart closes
            // it.
            shop.store.reset();
            shop.iap.reset();
            rig.restart(p);
        }
        {
            Player& p = rig.login("buyer");
            Shop shop(p);
            // The receipt is already there before purchasing is initialised, so it was read from
            // the device and not from the store.
            EXPECT_EQ(shop.iap->PendingReceipts().size(), 1u);
            shop.iap->InitializePurchasing({"gold_550"});
            rig.settle();
            // The success event comes in this later session, though nobody bought anything in it.
            EXPECT_EQ(shop.succeeded, 1);
            EXPECT_TRUE(shop.iap->PendingReceipts().empty());
            EXPECT_EQ(gold(rig, p), before + 550);
            shop.store.reset();
            shop.iap.reset();
            rig.restart(p);
        }
        Player& p = rig.login("buyer");
        Shop shop(p);
        shop.iap->InitializePurchasing({"gold_550"});
        rig.settle();
        // A third session proves that the finished receipt was also removed from the device;
        // otherwise it would be sent once more here.
        EXPECT_EQ(shop.succeeded + shop.denied, 0) << "nothing is left to send";
        EXPECT_EQ(gold(rig, p), before + 550);
    }
}

}  // namespace
}  // namespace hb::test
