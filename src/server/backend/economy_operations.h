// Inventory, store, purchases, containers, contracts and store receipts. Every change is one
// SQLite transaction, priced from the server's own store and checked against the caller's own
// items and balances, so a forged price or a foreign instance id changes nothing.
#pragma once

#include <nlohmann/json.hpp>

#include "server/backend/backend_context.h"

namespace hb {

class EconomyOperations {
  public:
    explicit EconomyOperations(BackendContext& context) : c_(context) {}

    nlohmann::json inventory(int64_t user);
    nlohmann::json storeItems(const nlohmann::json& body);
    nlohmann::json purchase(int64_t user, const nlohmann::json& body);
    nlohmann::json unlockContainer(int64_t user, const nlohmann::json& body);
    nlohmann::json craftItems(int64_t user, const nlohmann::json& args);
    nlohmann::json validateReceipt(int64_t user, const nlohmann::json& body);

  private:
    const CatalogueItem& catalogueItem(const std::string& id);
    BackendContext& c_;
};

}  // namespace hb
