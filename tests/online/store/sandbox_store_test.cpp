// The sandbox store against the real backend in-process: a confirmed purchase is signed by the
// server, validated and credited once; a replayed receipt, a cancelled dialog, a server that takes
// no sandbox purchases and a tampered price are all refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "../backend/backend_client_rig.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "online/store/store_client.h"

namespace hb::test {
namespace {

using online::PurchaseFailure;

// Plays the shop's part: validates every reported purchase with the backend, as the game does.
struct Shop : online::StoreListener {
    online::BackendClient& backend;
    std::vector<std::string> events;
    std::vector<online::PurchaseReport> reports;
    explicit Shop(online::BackendClient& b) : backend(b) {}

    void onInitialized() override { events.emplace_back("initialised"); }
    void onInitializeFailed(const std::string& r) override { events.push_back("init failed " + r); }
    void onPurchaseFailed(const online::StoreProduct*, PurchaseFailure r) override {
        events.push_back(std::string("failed ") + online::purchaseFailureName(r));
    }
    online::ProcessingResult processPurchase(const online::PurchaseReport& report) override {
        reports.push_back(report);
        validate(report, report.product->priceHundredths);
        return online::ProcessingResult::Complete;
    }
    void validate(const online::PurchaseReport& report, int price) {
        auto payload = online::readStoreReceipt(report.receipt);
        ASSERT_TRUE(payload);
        wire::ReceiptRequest request{report.product->isoCurrencyCode, payload->json, payload->signature,
                                     price};
        backend.validateReceipt(nullptr, request, [this](const auto& r) {
            events.push_back(r.ok() ? "credited GC " + std::to_string(r.value.currencies.at("GC"))
                                    : "refused " + std::string(backendErrorName(r.error)));
        });
    }
};

struct StoreRig {
    explicit StoreRig(bool sandbox = true) : rig(Link::InProcess, sandbox) {
        world = &rig.client("buyer");
        backend(*world).registerUser(nullptr, {"", "buyer1", "", "buyer@example.org", "password1"}, {});
        rig.settle();
        shopPtr = std::make_unique<Shop>(backend(*world));
        store = std::make_unique<online::SandboxStore>(
            *world, backend(*world),
            online::readStoreProducts(
                Data::parseFile(std::string(HB_SOURCE_DIR) + "/data/store/products.yaml")));
        store->initialize({"gold_100", "gold_550", "not_listed"}, *shopPtr);
        rig.settle();
    }
    BackendClientRig rig;
    World* world = nullptr;
    std::unique_ptr<Shop> shopPtr;
    std::unique_ptr<online::SandboxStore> store;
    Shop& shop() { return *shopPtr; }
};

TEST(SandboxStore, PurchaseIsSignedValidatedAndCreditedOnce) {
    StoreRig s;
    ASSERT_TRUE(s.store->initialized());
    EXPECT_EQ(s.store->registered().size(), 2u);  // the unlisted id is left out
    const auto* gold = s.store->product("gold_100");
    EXPECT_EQ(gold->priceHundredths, 99);
    EXPECT_EQ(gold->isoCurrencyCode, "USD");

    s.store->purchase("gold_100");
    ASSERT_TRUE(s.store->dialogOpen());
    Object* dialog = s.world->find("Sandbox Purchase");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->find("Panel/Sandbox"), nullptr);  // the sandbox notice is on the dialog
    // Read from the top (y grows downwards): the notice, the product, its price, then the buttons.
    std::vector<float> heights;
    for (const char* part : {"Panel/Sandbox", "Panel/Product", "Panel/Price", "Panel/Buy", "Panel/Cancel"}) {
        Object* o = dialog->find(part);
        ASSERT_NE(o, nullptr) << part;
        heights.push_back(o->get<RectTransform>()->anchorMin.y);
    }
    EXPECT_TRUE(std::is_sorted(heights.begin(), heights.begin() + 4));
    EXPECT_EQ(heights[3], heights[4]);  // the two buttons side by side
    s.store->purchase("gold_550");      // one purchase at a time
    s.store->confirm();
    EXPECT_FALSE(s.store->dialogOpen());
    s.rig.settle();
    ASSERT_EQ(s.shop().reports.size(), 1u);
    EXPECT_EQ(s.shop().reports[0].transactionId.rfind("sandbox.", 0), 0u);
    // Starting gold is 20; the product grants 100.
    EXPECT_EQ(s.shop().events,
              (std::vector<std::string>{"initialised", "failed ExistingPurchasePending", "credited GC 120"}));

    // The same receipt again, and a second report of it at another price: neither pays.
    s.shop().validate(s.shop().reports[0], 99);
    s.shop().validate(s.shop().reports[0], 1);
    s.rig.settle();
    EXPECT_EQ(s.shop().events.back(), "refused WrongPrice");
    EXPECT_EQ(s.shop().events[s.shop().events.size() - 2], "refused AlreadyDone");
}

TEST(SandboxStore, CancelAndRefusals) {
    StoreRig s;
    s.store->purchase("gold_550");
    s.store->cancel();
    s.store->purchase("no_such_product");
    s.rig.settle();
    EXPECT_EQ(s.world->find("Sandbox Purchase"), nullptr);
    EXPECT_TRUE(s.shop().reports.empty());
    EXPECT_EQ(s.shop().events,
              (std::vector<std::string>{"initialised", "failed UserCancelled", "failed ProductUnavailable"}));

    StoreRig closed(false);  // a server whose operator takes no sandbox purchases
    closed.store->purchase("gold_100");
    closed.store->confirm();
    closed.rig.settle();
    EXPECT_TRUE(closed.shop().reports.empty());
    EXPECT_EQ(closed.shop().events.back(), "failed PurchasingUnavailable");
}

TEST(SandboxStore, PricesAndReceiptsAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<int> hundredths;
    };
    for (const Case& c : {Case{"4.99", 499}, Case{"0.99", 99}, Case{"3", 300}, Case{"2.5", 250},
                          Case{"1.999", {}}, Case{"-1", {}}, Case{"", {}}, Case{"1e3", {}}})
        EXPECT_EQ(online::parsePriceHundredths(c.text), c.hundredths) << c.text;
    EXPECT_FALSE(online::readStoreReceipt("not json"));
    EXPECT_FALSE(online::readStoreReceipt(R"({"Payload": "{\"json\": 1}"})"));
    auto ok =
        online::readStoreReceipt(R"({"Store":"Sandbox","Payload":"{\"json\":\"{}\",\"signature\":\"ab\"}"})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->signature, "ab");
}

}  // namespace
}  // namespace hb::test
