// What every backend operation works with: the store, the authored content, the clock and the
// random source, plus the small helpers the operations share (argument reading, weighted draws,
// grants).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "protocol/backend/backend_wire.h"
#include "server/backend/backend_content.h"
#include "server/backend/backend_database.h"
#include "server/backend/backend_error.h"

namespace hb {

struct BackendContext {
    BackendDatabase& db;
    const BackendContent& content;
    Clock& clock;
    RandomBytes& random;
    Log& log;

    int64_t now() const { return clock.unixSeconds(); }
    // Uniform in [0, bound), without the bias of a plain modulo.
    uint64_t uniform(uint64_t bound);
    // An index drawn with chances proportional to `weights` (all positive).
    size_t pickWeighted(const std::vector<int>& weights);
    // Credits currencies and items inside the caller's transaction; returns the new instances.
    std::vector<wire::ItemInstance> applyGrant(int64_t user, const Grant& grant,
                                               const std::string& annotation = {});
    // Refuses a reward that comes sooner or more often than `limit` allows, then records it.
    void countReward(int64_t user, const std::string& kind, const RewardLimit& limit);
    wire::AccountInfo accountInfo(const UserRow& user);
    wire::PlayerProfile profile(const UserRow& user, bool withStatistics);
    UserRow requireUser(int64_t id);
};

// Reads an argument record; wrong member types become InvalidRequest.
template <class T>
T readArgs(const nlohmann::json& body) {
    if (!body.is_object()) throw ApiError(BackendError::InvalidRequest, "expected a JSON object");
    try {
        return body.get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw ApiError(BackendError::InvalidRequest, e.what());
    }
}

// Refuses texts longer than `maxBytes` and lists longer than `maxItems`.
void checkText(const std::string& text, size_t maxBytes, const char* field);
void checkList(const std::vector<std::string>& list, size_t maxItems, const char* field);

}  // namespace hb
