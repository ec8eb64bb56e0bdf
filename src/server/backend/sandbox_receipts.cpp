/*
 * Issues signed receipts for sandbox purchases. signSandboxReceipt() checks the operator's switch,
 * the product, the price and the currency, gives the purchase a random transaction id, and has
 * receiptSignature() sign the finished JSON text with the receipt key.
 */
#include "server/backend/sandbox_receipts.h"

#include <sodium.h>

namespace hb {

namespace {
constexpr size_t kTransactionBytes = 12;
constexpr int kMaxPriceHundredths = 1'000'000;
}  // namespace

std::string receiptSignature(const std::string& key, const std::string& text) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    // The init, update and final calls take a key of any length, unlike libsodium's one-shot
    // function, which expects a fixed size.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_auth_hmacsha256_final(&state, mac);
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

nlohmann::json signSandboxReceipt(BackendContext& c, bool allowed, int64_t user, const nlohmann::json& body) {
    if (!allowed) throw ApiError(BackendError::NotAllowed, "this server takes no sandbox purchases");
    auto request = readArgs<wire::SandboxReceiptRequest>(body);
    checkText(request.productId, wire::kMaxTextBytes, "productId");
    checkText(request.currency, wire::kMaxTextBytes, "currency");
    if (!c.content.products.contains(request.productId))
        throw ApiError(BackendError::NotFound, "no such product");
    // Prices are whole hundredths, so 499 means 4.99; zero and the upper bound of 1'000'000 are
    // both accepted.
    if (request.price < 0 || request.price > kMaxPriceHundredths || request.currency.size() != 3)
        throw ApiError(BackendError::WrongPrice, "a price in hundredths and a three-letter currency");
    c.requireUser(user);

    uint8_t id[kTransactionBytes];
    c.random.fill(id, sizeof id);
    char hex[sizeof id * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, id, sizeof id);
    wire::SandboxReceipt result;
    // Twelve random bytes give 24 hex digits, so an id has 32 characters with its prefix.
    result.transactionId = std::string("sandbox.") + hex;
    nlohmann::json receipt = {{"productId", request.productId},
                              {"transactionId", result.transactionId},
                              {"currency", request.currency},
                              {"price", request.price},
                              {"store", "sandbox"},
                              {"purchaseTime", c.now()}};
    result.receipt = receipt.dump();
    // The signature covers the exact bytes of the dumped text. Parsing and dumping the receipt
    // again with other spacing or key order would no longer match it.
    result.signature = receiptSignature(c.content.receiptKey, result.receipt);
    return result;
}

}  // namespace hb
