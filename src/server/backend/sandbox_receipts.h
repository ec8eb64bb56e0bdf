// Receipts of the game's sandbox store: no money is taken, so the server itself signs the receipt
// with its receipt key, and only when its operator has switched sandbox purchases on. The receipt
// then goes through ValidateReceipt like any other and is credited once.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "server/backend/backend_context.h"

namespace hb {

// The HMAC-SHA256 of `text` under `key`, in lower-case hexadecimal.
std::string receiptSignature(const std::string& key, const std::string& text);

nlohmann::json signSandboxReceipt(BackendContext& c, bool allowed, int64_t user, const nlohmann::json& body);

}  // namespace hb
