#include "online/store/store_client.h"

#include <cctype>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hb::online {

namespace {
constexpr int kDialogOrder = 9000;  // over the menu; adverts stay above it
constexpr Vec2 kDialogSize{1100, 620};
constexpr Vec2 kButtonSize{400, 110};
constexpr int kMaxPriceHundredths = 1'000'000;
const Color kShade{0.04f, 0.05f, 0.08f, 0.7f};
const Color kPanel{0.13f, 0.15f, 0.22f, 0.98f};
const Color kSandbox{1.0f, 0.78f, 0.25f, 1};
const Color kConfirm{0.18f, 0.56f, 1, 1};
const Color kCancel{0.22f, 0.25f, 0.34f, 1};

Object& text(World& world, Object& parent, const std::string& name, const std::string& value, bool localised,
             float size, Color colour, Vec2 anchor, Vec2 boxSize) {
    Object& o = world.createObject(name, &parent);
    o.add<RectTransform>().place(anchor, {0, 0}, boxSize);
    auto& t = o.add<Text>();
    t.fontSize = size;
    t.bold = true;
    t.color = colour;
    t.align = HAlign::Center;
    if (localised)
        o.add<LocalizedText>().key = value;
    else
        t.text = value;
    return o;
}
}  // namespace

std::optional<int> parsePriceHundredths(const std::string& s) {
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot), cents = dot == std::string::npos ? "" : s.substr(dot + 1);
    auto digits = [](const std::string& d) {
        for (char c : d)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (whole.empty() || whole.size() > 5 || cents.size() > 2 || !digits(whole) || !digits(cents)) return {};
    while (cents.size() < 2) cents += '0';
    int value = std::stoi(whole) * 100 + std::stoi(cents);
    if (value > kMaxPriceHundredths) return {};
    return value;
}

std::vector<StoreProduct> readStoreProducts(const Data& file) {
    file.requireKeys({"products"});
    std::vector<StoreProduct> out;
    for (const Data& d : file.at("products").items()) {
        d.requireKeys({"id", "storeSpecificId", "title", "price", "currency"});
        StoreProduct p;
        p.id = d.at("id").text();
        p.storeSpecificId = d.has("storeSpecificId") ? d.at("storeSpecificId").text() : "sandbox." + p.id;
        p.title = d.at("title").text();
        p.localizedPriceText = d.at("price").text();
        auto price = parsePriceHundredths(p.localizedPriceText);
        if (!price) d.at("price").fail("a price is digits with up to two decimals, as text: \"4.99\"");
        p.priceHundredths = *price;
        p.isoCurrencyCode = d.at("currency").text();
        if (p.isoCurrencyCode.size() != 3) d.at("currency").fail("an ISO currency code has three letters");
        for (const auto& q : out)
            if (q.id == p.id) d.at("id").fail("product " + p.id + " is listed twice");
        out.push_back(std::move(p));
    }
    return out;
}

std::optional<ReceiptPayload> readStoreReceipt(const std::string& receipt) {
    auto outer = nlohmann::json::parse(receipt, nullptr, false);
    if (!outer.is_object() || !outer.contains("Payload") || !outer["Payload"].is_string()) return {};
    auto payload = nlohmann::json::parse(outer["Payload"].get<std::string>(), nullptr, false);
    if (!payload.is_object() || !payload.contains("json") || !payload["json"].is_string() ||
        !payload.contains("signature") || !payload["signature"].is_string())
        return {};
    return ReceiptPayload{payload["json"].get<std::string>(), payload["signature"].get<std::string>()};
}

const char* purchaseFailureName(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailure::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailure::UserCancelled:
            return "UserCancelled";
        case PurchaseFailure::ExistingPurchasePending:
            return "ExistingPurchasePending";
        default:
            return "Unknown";
    }
}

SandboxStore::SandboxStore(World& world, BackendClient& backend, std::vector<StoreProduct> products)
    : world_(world), backend_(backend), products_(std::move(products)) {}

SandboxStore::~SandboxStore() {
    closeDialog();
}

const StoreProduct* SandboxStore::product(const std::string& id) const {
    for (const auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

void SandboxStore::initialize(const std::vector<std::string>& productIds, StoreListener& listener) {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    listener_ = &listener;
    registered_.clear();
    for (const auto& id : productIds)
        if (const auto* p = product(id)) registered_.push_back(p);
    std::weak_ptr<int> alive = alive_;
    world_.post([this, alive] {
        if (alive.expired()) return;
        initializing_ = false;
        if (registered_.empty()) return listener_->onInitializeFailed("NoProductsAvailable");
        initialized_ = true;
        listener_->onInitialized();
    });
}

void SandboxStore::fail(const StoreProduct* product, PurchaseFailure reason) {
    if (listener_) listener_->onPurchaseFailed(product, reason);
}

void SandboxStore::purchase(const std::string& productId) {
    const StoreProduct* p = product(productId);
    bool listed = false;
    for (const auto* r : registered_) listed |= r == p;
    if (!initialized_) return fail(p, PurchaseFailure::PurchasingUnavailable);
    if (!p || !listed) return fail(p, PurchaseFailure::ProductUnavailable);
    if (buying_) return fail(p, PurchaseFailure::ExistingPurchasePending);
    buying_ = p;
    openDialog(*p);
}

void SandboxStore::cancel() {
    if (!buying_ || signing_) return;
    const StoreProduct* p = std::exchange(buying_, nullptr);
    closeDialog();
    fail(p, PurchaseFailure::UserCancelled);
}

void SandboxStore::confirm() {
    if (!buying_ || signing_) return;
    signing_ = true;
    closeDialog();
    const StoreProduct* p = buying_;
    std::weak_ptr<int> alive = alive_;
    wire::SandboxReceiptRequest request{p->id, p->isoCurrencyCode, p->priceHundredths};
    backend_.signSandboxReceipt(
        nullptr, request, [this, alive, p](const BackendResult<wire::SandboxReceipt>& r) {
            if (alive.expired()) return;
            signing_ = false;
            buying_ = nullptr;
            if (!r.ok()) {
                world_.log().warning("sandbox purchase of {} refused: {} {}", p->id,
                                     backendErrorName(r.error), r.message);
                return fail(p, PurchaseFailure::PurchasingUnavailable);
            }
            nlohmann::json payload = {{"json", r.value.receipt}, {"signature", r.value.signature}};
            nlohmann::json receipt = {
                {"Store", "Sandbox"}, {"TransactionID", r.value.transactionId}, {"Payload", payload.dump()}};
            PurchaseReport report{p, r.value.transactionId, receipt.dump()};
            if (listener_->processPurchase(report) == ProcessingResult::Pending)
                pending_.push_back(r.value.transactionId);
        });
}

void SandboxStore::confirmPendingPurchase(const std::string& transactionId) {
    std::erase(pending_, transactionId);
}

void SandboxStore::closeDialog() {
    if (Object* d = dialog_.get()) world_.destroy(*d);
    dialog_ = nullptr;
}

void SandboxStore::openDialog(const StoreProduct& product) {
    Object& root = world_.createObject("Sandbox Purchase");
    world_.keepAcrossScenes(root);
    root.add<RectTransform>().stretch();
    root.add<Canvas>().sortingOrder = kDialogOrder;
    root.add<UiImage>().color = kShade;
    root.add<Button>().pressedScale = 1;  // takes the taps meant for what lies behind

    Object& panel = world_.createObject("Panel", &root);
    panel.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, kDialogSize);
    auto& bg = panel.add<UiImage>();
    bg.color = kPanel;
    bg.cornerRadius = 32;
    text(world_, panel, "Sandbox", "Sandbox purchase — no money is taken", true, 40, kSandbox, {0.5f, 0.14f},
         {kDialogSize.x - 80, 70});
    text(world_, panel, "Product", product.title, true, 56, {1, 1, 1, 1}, {0.5f, 0.36f},
         {kDialogSize.x - 80, 90});
    text(world_, panel, "Price", product.localizedPriceText + " " + product.isoCurrencyCode, false, 48,
         {1, 1, 1, 1}, {0.5f, 0.55f}, {kDialogSize.x - 80, 80});

    // The notice on top, the product and its price, the choice at the bottom (y grows downwards).
    std::weak_ptr<int> alive = alive_;
    auto button = [&](const char* name, const char* key, Color colour, float x, void (SandboxStore::*act)()) {
        Object& b = world_.createObject(name, &panel);
        b.add<RectTransform>().place({x, 0.82f}, {0, 0}, kButtonSize);
        auto& img = b.add<UiImage>();
        img.color = colour;
        img.cornerRadius = 24;
        b.add<Button>().onClickFn = [this, alive, act] {
            if (!alive.expired()) (this->*act)();
        };
        Object& label = text(world_, b, "Label", key, true, 40, {1, 1, 1, 1}, {0.5f, 0.5f}, kButtonSize);
        label.get<RectTransform>()->stretch();
    };
    button("Cancel", "CANCEL", kCancel, 0.28f, &SandboxStore::cancel);
    button("Buy", "BUY", kConfirm, 0.72f, &SandboxStore::confirm);
    dialog_ = &root;
}

}  // namespace hb::online
