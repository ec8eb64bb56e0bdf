/*
 * Turns named events into JSON lines, with every event, the session start and purchases included,
 * passing through event(). The count goes up first; the write follows only while there is a path
 * and no earlier write has failed.
 */
#include "engine/device/analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/device/date_text.h"

namespace hb {

AnalyticsClient::AnalyticsClient(const std::string& folder, const Clock& clock, Log& log)
    : path_(folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string()),
      clock_(clock),
      log_(log) {}

void AnalyticsClient::initialize() {
    if (initialized_) return;
    // Set before the call below, because event() drops everything while this flag is false and the
    // session start would be lost.
    initialized_ = true;
    event("session start");
}

void AnalyticsClient::event(const std::string& name, const std::map<std::string, Field>& fields) {
    if (!initialized_) return;
    // Counted ahead of the path and failure checks, so sent() includes events that reach no file.
    sent_++;
    if (path_.empty() || failed_) return;
    nlohmann::json line = {{"time", isoDate(clock_.unixSeconds())}, {"event", name}};
    for (const auto& [key, value] : fields) {
        // Created inside the loop, so an event without fields has no "fields" member at all.
        auto& slot = line["fields"][key];
        std::visit([&slot](const auto& v) { slot = v; }, value);
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    if (!out) {
        failed_ = true;
        log_.warning("analytics: cannot write {}; events are dropped for this run", path_);
    }
}

void AnalyticsClient::businessEvent(const std::string& currency, int amount, const std::string& itemType,
                                    const std::string& itemId, const std::string& cartType) {
    event("business", {{"currency", currency},
                       {"amount", amount},
                       {"itemType", itemType},
                       {"itemId", itemId},
                       {"cartType", cartType}});
}

}  // namespace hb
